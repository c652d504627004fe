#include "match3/data/Loader.h"

#include "match3/data/VelmothManager.h"

#include "platform/sys/Log.h"

namespace game {

void Loader::Awake() {
    if (VelmothManager::instance.Get()) return;
    if (!gameManager.Get()) {
        plat::Log::Error("Loader: no level manager template");
        return;
    }
    // A template may be kept inactive; the manager it makes must run.
    if (auto* made = plat::Instantiate(gameManager.Get())) made->SetActive(true);
}

} // namespace game
