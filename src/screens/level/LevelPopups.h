#pragma once
// What the level flow's popups share: the ad facade behind their buttons, the level counter, the goal row, and
// the close through the popup's own animation. Main thread only.

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Goals.h"

#include "platform/engine/Animator.h"

#include <functional>
#include <string>
#include <vector>

namespace game::levelflow {

// An interstitial of `placement`; `then` runs once when it has closed or could not show (at once without an ad
// facade).
void ShowInterstitial(const std::string& placement, std::function<void()> then);
// With `needIns` the interstitial of `placement` first, then `then`; without it `then` at once.
void AfterInterstitial(bool needIns, const std::string& placement, std::function<void()> then);
// A rewarded video of `placement`; `onDone` runs once with true only for an earned reward. Without an ad facade
// no video can show: the toast says so and `onDone` gets false.
void ShowVideo(const std::string& placement, std::function<void(bool rewarded)> onDone);
// The level counter every screen shows and plays (`lastSelectedLevel`, else the stored counter).
int CurrentLevel();
// The user record's cash flag as the level screens read it.
bool IsRewardUser();
// Fills the node bound by `name` with one goal counter per goal; the counters of an earlier showing go.
void FillGoals(const PrefabBinder& binder, const std::string& name, const std::vector<Goal>& goals);
void FillGoals(const PrefabBinder& binder, const std::string& name, const std::vector<CollectBlockGoal>& goals);
// Binds the popup's relay "animTrigger" so that every event of its animation runs `onEvent`.
void BindAnimTrigger(const PrefabBinder& binder, std::function<void(const std::string&)> onEvent);
// Sets the trigger "close" on `animator`; without one hides the panel at once.
void CloseByAnimation(plat::Animator* animator, const std::string& panelName);

} // namespace game::levelflow
