#pragma once
// Ports from the match-3 game to the subsystems built above it: the configuration module texts, the SDK's user
// record, the withdrawal bookkeeping of a won level, the ad facade, and the two end-of-level screens. Each is a
// small interface the higher library implements and the application wires at start-up; recording fakes live in
// ports/fakes/.
//
// Sections: 1. Configuration and user  2. Level end  3. Guides

#include "framework/ports/PortSlot.h"
#include "match3/core/Goals.h"
#include "match3/core/Types.h"

#include "platform/engine/GameObject.h"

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

// The withdrawal bookkeeping a won level runs, in this order: CheckWithdrawItemStatus, SetAllPassLevelSubPeople,
// AddLevel, PassLevelCheckCashTodayStatus.
class WithdrawHooksPort {
public:
    virtual ~WithdrawHooksPort() = default;
    virtual void CheckWithdrawItemStatus() = 0;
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
using AdManagerSlot = PortSlot<AdManagerPort>;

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

// ---- 3. Guides -----------------------------------------------------------------------------------------------

// The completion flags of the prop guides, kept by the guide data of the screens.
class PropGuideFlagsPort {
public:
    virtual ~PropGuideFlagsPort() = default;
    virtual bool CheckPropGuideComplete(PropType type) const = 0;
    // Marks the prop's guide complete and saves the guide data.
    virtual void SetPropGuideComplete(PropType type) = 0;
};
// Install point; with nothing installed every prop guide counts as complete.
using PropGuideFlags = PortSlot<PropGuideFlagsPort>;

// The screens' guide overlay: a tip text, an arrow, a finger and a darkening background.
class GuideTipsUIPort {
public:
    virtual ~GuideTipsUIPort() = default;
    // Makes a guide overlay under `parent` and runs `setup` on it (its children are named "text", "arrow",
    // "finger" and "bg"); null when none can be made. The caller destroys it.
    virtual plat::GameObject* CreateGuideUI(plat::Transform* parent, std::function<void(plat::GameObject*)> setup) = 0;
};
// Install point; with nothing installed no guide is shown.
using GuideTipsUISlot = PortSlot<GuideTipsUIPort>;

} // namespace game
