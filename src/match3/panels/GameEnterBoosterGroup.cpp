/*
 * Gathers the child toggles and gives them one common state.
 */
#include "match3/panels/GameEnterBoosterGroup.h"

#include "platform/engine/GameObject.h"

namespace game {

void GameEnterBoosterGroup::Init(bool on) {
    // Clearing first keeps a repeated Init from listing toggles twice.
    toggles.clear();
    for (plat::Toggle* t : gameObject()->GetComponentsInChildren<plat::Toggle>(true)) {
        toggles.emplace_back(t);
        t->SetIsOn(on);
    }
}

} // namespace game
