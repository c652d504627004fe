#pragma once
// LevelFlowFlags: where the end of a level stands while its star settlement shows: the settlement is showing, and
// the step the level scene left waiting for it (the award boosters, the spin wheel, the loss popup), and whether
// the next level starts with a booster. One per game: the boot makes it with the game's state and hands it to the
// level scene, the level's end and the screens around the board; a test makes its own. Main thread only.

namespace game {

class LevelFlowFlags final {
public:
    bool isStarSettlementShowing = false;
    bool isWaitForSpinSettlementView = false;
    bool isWaitForAwardBoosters = false;
    bool isWaitForLoseView = false;
    bool StartGameWithBooster = false;

    // The step the level scene left waiting while the settlement showed: the first set flag in the order
    // isWaitForAwardBoosters, isWaitForSpinSettlementView, isWaitForLoseView has its event ("AWARDBOOSTERS",
    // "SPINSETTLEMENT", "LOSEVIEW") dispatched with an empty payload, and only that flag is cleared once the
    // dispatch has returned. Answers the event dispatched, or nullptr when no flag was set.
    const char* DispatchWaitingStep();
};

} // namespace game
