#pragma once
// Ports from the match-3 game to the subsystems built above it: the configuration module texts, the SDK's user
// record, the withdrawal bookkeeping of a won level, the ad facade, and the two end-of-level screens. Each is a
// small interface the higher library implements and the application wires at start-up; recording fakes live in
// ports/fakes/.
//
// Sections: 1. Configuration and user  2. Level end

#include "framework/ports/PortSlot.h"
#include "match3/core/Goals.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

// ---- 1. Configuration and user -------------------------------------------------------------------------------

// The extra JSON texts of the backend's configuration modules, by module name.
class ExtraJsonPort {
public:
    virtual ~ExtraJsonPort() = default;
    // The module's JSON text; the empty text for a module the service does not hold (the service logs that).
    virtual std::string GetExtraJson(const std::string& moduleName) = 0;
};

// What the game reads of the SDK's user record.
class UserRecordPort {
public:
    virtual ~UserRecordPort() = default;
    // The `reward` flag: true for a cash user, false for a coin user.
    virtual bool IsReward() const = 0;
};

// ---- 2. Level end --------------------------------------------------------------------------------------------

// The withdrawal bookkeeping a won level runs, in this order: CheckWithdrawItemStatue, SetAllPassLevelSubPeople,
// AddLevel, PassLevelCheckCashTodayStatus.
class WithdrawHooksPort {
public:
    virtual ~WithdrawHooksPort() = default;
    virtual void CheckWithdrawItemStatue() = 0;
    virtual void SetAllPassLevelSubPeople() = 0;
    virtual void AddLevel() = 0;
    virtual void PassLevelCheckCashTodayStatus() = 0;
};

// The ad facade: interstitials and rewarded videos by placement.
class AdManagerPort {
public:
    virtual ~AdManagerPort() = default;
    // Shows an interstitial of `placement`; `onHide` runs when it closes, and also when none can be shown, so the
    // caller always continues.
    virtual void ShowInterstitial(const std::string& placement, std::function<void()> onHide) = 0;
    // Shows a rewarded video of `placement`; `onDone` runs once, with true only when the reward was earned.
    virtual void ShowVideo(const std::string& placement, std::function<void(bool rewarded)> onDone) = 0;
};

// The process-wide ad facade the panels reach (the level end gets its own through LevelEndPorts); none installed
// until the ad placements are.
using AdFacade = PortSlot<AdManagerPort>;

// The win screen: the spin-wheel settlement, which pays the win and closes the in-level screen.
class SpinWheelSettlementPort {
public:
    virtual ~SpinWheelSettlementPort() = default;
    virtual void CreateView(const std::vector<CollectBlockGoal>& goals, int starCount, int curLevel) = 0;
};

// The loss popup with the collected goals and the reward value of the collected pieces.
class GameLoseViewPort {
public:
    virtual ~GameLoseViewPort() = default;
    virtual void CreateView(const std::vector<CollectBlockGoal>& goals, float reward) = 0;
};

} // namespace game
