#pragma once
// SpinWheelSettlement: the panel that pays a won level ("SpinWheelSettlement", resource 16). The pieces collected
// in the level make a base amount; the level's stars fly into a wheel of ten multiplier sectors and raise them;
// one spin (free, or behind a rewarded video) pays base x the multiplier of the sector under the pointer. A close
// button, offered only when the spin costs a video, pays the base amount, possibly behind an interstitial. The
// payout is booked in the value service and the daily-cash model, flies into a balance widget, and "QUIT_GAME"
// ends the level screen. The wheel pays once: both buttons go dead at the press and a paid flag turns away a late
// ad callback. Main thread only.
//
// Sections: 1. Sector  2. Panel  3. Port

#include "framework/BasePanel.h"
#include "framework/PrefabBinder.h"
#include "match3/core/Goals.h"
#include "match3/data/ModuleRecords.h"
#include "match3/ports/GamePorts.h"

#include "framework/CountryExchange.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Random.h"

#include <map>
#include <string>
#include <vector>

namespace plat {
class Animator;
class Button;
class Text;
} // namespace plat

namespace game {

class BezierSpline;
class SpinWheelSettlement;

// ---- 1. Sector ------------------------------------------------------------------------------------------------

// One sector of the wheel: its multiplier label and its animations. "Select" and "3Starfresh" call
// SetDoubleInfoAnim where the label changes; "SelectNum" ends with SettleReward, which pays the spin. The sector's
// animator names each state after the trigger that leads to it.
class SpinWheelSector final : public plat::Behaviour {
public:
    plat::Ref<SpinWheelSettlement> parent;
    plat::Vector3 pos; // the label's world position at Init
    int index = 0;
    int newDoubleNum = 0;
    plat::Ref<plat::Text> text;
    plat::Ref<plat::Animator> animator;

    void Init(int index, int multiplier, SpinWheelSettlement* parent);
    // Label = n + "X".
    void SetDoubleInfo(int n);
    void SetDoubleInfoAnim() { SetDoubleInfo(newDoubleNum); }
    void SelectSector(int n);
    void ThreeStarSelectSector(int n);
    void SelectNumMove();
    void SettleReward();

    // The sector's animation events, by function name.
    void OnAnimationEvent(const plat::AnimationEvent& event) override;

private:
    // Fires the trigger; without an animator the step it stands for runs at once.
    void Fire(const char* trigger, void (SpinWheelSector::*step)());
};

// ---- 2. Panel -------------------------------------------------------------------------------------------------

class SpinWheelSettlement final : public BasePanel {
public:
    static constexpr const char* m_viewName = "SpinWheelSettlement";
    static constexpr int m_reaId = 16;
    static constexpr const char* kSpinPlacement = "video_ad_spinWheelSettlementSpinBtn";
    static constexpr const char* kClosePlacement = "ins_ad_spinWheelSettlementCloseBtn";
    static constexpr const char* kShowCloseTag = "showCloseBtn";
    static constexpr int kSectorDegrees = 36;

    struct Args {
        std::vector<CollectBlockGoal> goals;
        int starCount = 1;
        int curLevel = 1;
    };
    void ReceiveArgs(Args args) {
        collectBlocksList = std::move(args.goals);
        starCount = args.starCount;
        curLevel = args.curLevel;
    }

    // Opens the panel with the values; while it is open only the values are replaced. Null when its template
    // cannot be made.
    static SpinWheelSettlement* CreateView(const std::vector<CollectBlockGoal>& goals, int starCount, int curLevel);

    // The weighted draw: a uniform integer a in [0, sum of the weights], then the first row at which the running
    // a minus the weights reaches 0 or less; 0 for an empty list.
    template <class Row> static int GetRandomIndex(const std::vector<Row>& rows, bool ad);

    // An amount with as few decimals as show it to the fourth, at least 2, so that a win named beside the wheel
    // reads as the multiple of its base even when the base is below a cent (the panel's own label keeps 2).
    static std::string AmountText(bool cash, double amount);

    // The level's goals, its stars and its number.
    std::vector<CollectBlockGoal> collectBlocksList;
    int starCount = 1;
    int curLevel = 1;

    // Tuning.
    float baseValue = 1.0f; // base units
    int numberOfRevolutions = 3;
    float rotationTime = 3.0f;
    float star3RefreshDoubleNumInterval = 0.08f;
    float star2StartMoveTime = 0.5f;
    float star3StartMoveTime = 1.0f;
    int starNumberOfRevolutions = 4;
    float starMoveTime = 1.1f;
    float starRotationTime = 1.1f;
    float startScaleTime = 0.8f;
    float startFadeTime = 1.0f;

    // One opening's state.
    int sortingOrder = 0;
    GameWinConfig gameWinConfig;
    CountryExchange countryExchange;
    bool isReward = false;
    bool spinNeedAD = false;
    std::vector<int> doubleInfos;
    std::vector<plat::Ref<SpinWheelSector>> spinWheelSectors;
    // What the player was paid (in the credited unit) once the payout is booked; the flag guards a second one.
    bool paid = false;
    double paidAmount = 0.0;
    int spinIndex = -1; // the sector the spin drew

    void OnShow(plat::GameObject* obj) override;
    void OnHide() override;

    // The panel animation's events: "CulReward", "StarFly", "CloseView".
    void AnimEvent(const std::string& msg);
    void CulReward();
    void StarFly();
    void OnSpin();
    void Spin();
    void OnSkipBtnClick();
    // Pays the base amount (the close button).
    void SettlementReward();
    // Pays base x the multiplier of sector `index` (the end of the spin).
    void SettlementReward(int index);

    std::vector<plat::Vector3> GetFlyPath(int frequency, int star, int sector);

private:
    void Bind();
    void SetDoubleInfo();
    void StarUpdateDoubleInfo(int count);
    void SetButtonsInteractable(bool on);
    void ShowReady();
    // "Text_Reward" for an amount in base units (converted for a cash user).
    void ShowReward(double baseUnits);
    void CountReward(double from, double to, float delay, std::function<void()> done);
    void StarLand(int star, int sector, int bonus);
    plat::Routine ThreeStarRefresh();
    plat::Sequence MakeStarFlight(int star, float t0, std::vector<plat::Vector3> path);
    void CloseView(bool needIns);
    // Books `credit` of the user's reward type, then the flight and "QUIT_GAME".
    void Pay(double credit);
    plat::RandomSource& random();

    plat::Ref<PrefabBinder> m_binder;
    plat::Ref<plat::Animator> m_animator;
    plat::Ref<plat::Button> m_spin;
    plat::Ref<plat::Button> m_close;
    std::map<std::string, plat::Ref<BezierSpline>> BezierSplinesDic;
    std::vector<plat::Ref<plat::GameObject>> stars;
    plat::Sequence se1, se2, se3;
    bool m_spinning = false;
    bool m_videoPending = false;
    bool m_starsDone = false;
};

template <class Row> int SpinWheelSettlement::GetRandomIndex(const std::vector<Row>& rows, bool ad) {
    int64_t sum = 0;
    for (const Row& r : rows) sum += std::max<int64_t>(0, ad ? r.AdWeight : r.noAdWeight);
    const int top = static_cast<int>(std::min<int64_t>(sum, INT32_MAX - 1));
    int64_t a = plat::Random::Shared().Stream("spinwheel").Range(0, top + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        a -= std::max<int64_t>(0, ad ? rows[i].AdWeight : rows[i].noAdWeight);
        if (a <= 0) return static_cast<int>(i);
    }
    return 0;
}

// ---- 3. Port --------------------------------------------------------------------------------------------------

// What a won level opens: the panel above.
class SpinWheelSettlementView final : public SpinWheelSettlementPort {
public:
    void CreateView(const std::vector<CollectBlockGoal>& goals, int starCount, int curLevel) override;
};

} // namespace game
