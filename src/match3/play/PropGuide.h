#pragma once
// PropGuide: the prop unlock guide. At a prop's unlock level the main view opens the prop unlock panel; the level
// screen then lifts that prop's button, points at it with a tip, and on its press gives one free prop and arms
// it with a finger on the board; the guided use ends the guide and gives the prop's initial stock. The guide
// overlay is the screens' (GuideTipsUI) and the completion flags their guide data (PropGuideFlags). Main thread.

#include "match3/core/Types.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <optional>

namespace game {

class GameScene;
class PropButtons;

class PropGuide {
public:
    PropGuide() = delete;

    // True while the in-level guide of the current game waits for the guided use (prop mode then stays on after
    // a tap).
    static bool GameViewPropGuideActive();

    // The prop introduced at `level`: the first unlock row of that level whose guide is not complete.
    static std::optional<PropType> UnlockedProp(int level);
    // Main view: opens the prop unlock panel of the current level's prop; false when there is none.
    static bool CheckPropUnlock();
    // Level screen: starts the in-level guide of the current level's prop under `screen`; false when there is
    // none (or no guide overlay can be made).
    static bool CheckGameView(plat::Transform* screen, GameScene& scene, PropButtons& buttons);
    // Forgets the current game's guide under way (tests, a closed level).
    static void Reset();

    // The guide's term: "{0}" is the prop type's name.
    static constexpr const char* kTipTerm = "The {0} Booster clears any tile you want without spending a move.";
    // The sorting order of the lifted button.
    static constexpr int kLiftedOrder = 2100;
};

} // namespace game
