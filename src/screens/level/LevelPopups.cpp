/*
 * Gives the level popups one way to run ads, fill goal rows and close. The ad helpers move the
 * caller's callback into a shared holder that the first answer empties; without a facade they
 * answer before returning, so a caller must set its own state before the call. The goal helpers
 * empty the bound row before filling it, and do nothing when the name is not bound.
 */
#include "screens/level/LevelPopups.h"

#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/ports/ToastPort.h"
#include "match3/data/GameData.h"
#include "match3/data/GameUtil.h"
#include "match3/data/VelmothManager.h"
#include "match3/ports/GamePorts.h"
#include "screens/ScreenUtil.h"

#include "platform/sys/Log.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <memory>

namespace game::levelflow {

namespace {
constexpr const char* kNoAd = "No Ad Available. Please check back later.";

// The goal row under the node bound by `name`, emptied first.
plat::Transform* GoalRow(const PrefabBinder& binder, const std::string& name) {
    plat::GameObject* rowObject = screens::BoundObject(binder, name);
    if (rowObject == nullptr) return nullptr;
    plat::Transform* row = rowObject->transform();
    // Counting down keeps the remaining indexes valid even when a destroyed child leaves the row
    // at once.
    for (int i = row->childCount() - 1; i >= 0; --i) plat::Destroy(row->GetChild(i)->gameObject());
    return row;
}
} // namespace

void ShowInterstitial(const std::string& placement, std::function<void()> then) {
    if (AdManagerPort* ads = AdManagerSlot::Get()) {
        // The facade answers exactly once; a second answer would only find `then` spent.
        auto once = std::make_shared<std::function<void()>>(std::move(then));
        ads->ShowInterstitial(placement, [once] {
            if (!*once) return;
            // The holder is emptied before the call, so an answer that arrives while the callback
            // is still running finds nothing to run.
            auto run = std::move(*once);
            *once = nullptr;
            run();
        });
        return;
    }
    if (then) then();
}

void AfterInterstitial(bool needIns, const std::string& placement, std::function<void()> then) {
    if (needIns) {
        ShowInterstitial(placement, std::move(then));
    } else if (then) {
        then();
    }
}

void ShowVideo(const std::string& placement, std::function<void(bool)> onDone) {
    if (AdManagerPort* ads = AdManagerSlot::Get()) {
        auto once = std::make_shared<std::function<void(bool)>>(std::move(onDone));
        ads->ShowVideo(placement, [once](bool rewarded) {
            if (!*once) return;
            auto run = std::move(*once);
            *once = nullptr;
            run(rewarded);
        });
        return;
    }
    if (ToastPort* toast = Toast::Get()) toast->Show(kNoAd);
    plat::Log::Warning("no ad facade: the video \"" + placement + "\" cannot show");
    if (onDone) onDone(false);
}

int CurrentLevel() {
    // An existing manager decides even when its value is 0; the stored counter is read only
    // without a manager.
    if (auto* manager = VelmothManager::instance.Get()) return manager->lastSelectedLevel;
    return GameData::StoredNextLevel();
}

bool IsRewardUser() {
    return screens::IsRewardUser();
}

void FillGoals(const PrefabBinder& binder, const std::string& name, const std::vector<Goal>& goals) {
    if (plat::Transform* row = GoalRow(binder, name)) GameUtil::AddGoalItem(goals, row, IsRewardUser());
}

void FillGoals(const PrefabBinder& binder, const std::string& name, const std::vector<CollectBlockGoal>& goals) {
    if (plat::Transform* row = GoalRow(binder, name)) GameUtil::AddGoalItem(goals, row, IsRewardUser());
}

void BindAnimTrigger(const PrefabBinder& binder, std::function<void(const std::string&)> onEvent) {
    // Without the relay `onEvent` is dropped and no animation event reaches the popup.
    if (auto* relay = binder.GetObj<AnimationEventTrigger>("animTrigger")) relay->aniEvent = std::move(onEvent);
}

void CloseByAnimation(plat::Animator* animator, const std::string& panelName) {
    if (animator != nullptr) {
        // The panel is still showing on return; hiding it is left to the popup's handler of the
        // animation events.
        animator->SetTrigger("close");
        return;
    }
    PanelManager::instance().HidePanel(panelName);
}

} // namespace game::levelflow
