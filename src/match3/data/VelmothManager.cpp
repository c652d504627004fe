/*
 * Sets up the single level manager and the data it needs on waking; a duplicate returns before
 * touching any of it.
 */
#include "match3/data/VelmothManager.h"

#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "platform/engine/GameObject.h"
#include "platform/sys/Prefs.h"

namespace game {

void VelmothManager::Awake() {
    if (instance.Get() && instance.Get() != this) {
        plat::Destroy(gameObject());
        return;
    }
    instance = this;
    plat::DontDestroyOnLoad(gameObject());
    gameConfig = GameContext::Current().data.gameConfiguration;
    GameContext::Current().data.InitLevelsConfigOnLine();
    auto& prefs = plat::Prefs::Current();
    // Only absent keys are written, so a switch the player has turned off stays at 0.
    for (const char* key : {"sound_enabled", "music_enabled", "notifications_enabled"})
        if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
}

void VelmothManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

} // namespace game
