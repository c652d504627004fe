#pragma once
// LevelEnd: what happens around the board when a level ends. On a win it moves the level counter on (only when
// the level won is the newest one), runs the withdrawal bookkeeping in its fixed order, and then lets the scene go
// on or leaves a waiting flag while the star settlement is on screen; the win popup shows the pass-level
// interstitial when its countdown is due and then the spin-wheel settlement. A loss only defers or opens the loss
// popup: it touches no counter and runs no hook. Main thread only.

#include "match3/core/Level.h"
#include "match3/ports/GamePorts.h"
#include "match3/scene/ScenePorts.h"

#include <vector>

namespace plat {
class Prefs;
}

namespace game {

class GameContext;

// The ports a level end reaches; null entries are skipped (no bookkeeping, no ad, no popup).
struct LevelEndPorts {
    WithdrawHooksPort* withdraw = nullptr;
    AdManagerPort* ads = nullptr;
    SpinWheelSettlementPort* spinWheel = nullptr;
    GameLoseViewPort* loseView = nullptr;
};

class LevelEnd final : public EndGamePort {
public:
    // `level` is the level being played; `isReward` the user's cash flag (the pass-level ad is for cash users);
    // `game` the game's data and level-flow flags (outlives the level end).
    LevelEnd(const Level& level, bool isReward, LevelEndPorts ports, GameContext& game);

    EndStep OnWon(bool awardPhase) override;
    EndStep OnLost() override;
    void OpenWinPopup(const std::vector<CollectBlockGoal>& goals, int stars) override;
    void OpenLosePopup(const std::vector<CollectBlockGoal>& goals, float reward) override;

    // The level counter step of a win on its own: true when `levelId` was the newest level (the counter moved on).
    static bool AdvanceLevelCounter(int levelId, plat::Prefs& prefs);

    // What the player saw last (the front ends print it): 0 none, 1 won, 2 lost.
    int outcome() const { return m_outcome; }
    int stars() const { return m_stars; }
    // The game time at which the won level asked for its settlement (-1 before): a front end shows the result
    // from then on, in place of the board.
    double winPopupAt() const { return m_winPopupAt; }

private:
    int m_levelId = 0;
    bool m_isReward = false;
    LevelEndPorts m_ports;
    GameContext* m_game;
    int m_outcome = 0;
    int m_stars = 0;
    double m_winPopupAt = -1.0;
};

} // namespace game
