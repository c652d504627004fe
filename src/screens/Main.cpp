#include "screens/Main.h"

#include "match3/data/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "screens/GameLoader.h"
#include "screens/LoadingPanel.h"

namespace game {

void Main::Start() {
    plat::DontDestroyOnLoad(gameObject());
    plat::Ref<plat::GameObject> boot(gameObject());
    auto addLoader = [boot] {
        if (!boot) return;
        if (boot->GetComponent<GameLoader>() == nullptr) boot->AddComponent<GameLoader>();
        if (boot->GetComponent<SoundManager>() == nullptr) boot->AddComponent<SoundManager>();
    };
    // Without its template the loading panel cannot run the action, so the start-up goes on without it.
    if (LoadingPanel::Create(addLoader) == nullptr) addLoader();
}

} // namespace game
