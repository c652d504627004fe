#include "screens/Main.h"

#include "platform/engine/GameObject.h"
#include "screens/GameLoader.h"
#include "screens/LoadingPanel.h"

namespace game {

void Main::Start() {
    plat::DontDestroyOnLoad(gameObject());
    plat::Ref<plat::GameObject> boot(gameObject());
    auto addLoader = [boot] {
        if (boot && boot->GetComponent<GameLoader>() == nullptr) boot->AddComponent<GameLoader>();
    };
    // Without its template the loading panel cannot run the action, so the start-up goes on without it.
    if (LoadingPanel::Create(addLoader) == nullptr) addLoader();
}

} // namespace game
