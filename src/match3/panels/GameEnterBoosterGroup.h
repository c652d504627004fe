#pragma once
// GameEnterBoosterGroup: the start-booster toggles of the level entry popups; Init collects the toggles below it
// and sets each one on or off. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Toggle.h"

#include <vector>

namespace game {

class GameEnterBoosterGroup final : public plat::Behaviour {
public:
    std::vector<plat::Ref<plat::Toggle>> toggles;

    void Init(bool on);
};

} // namespace game
