/*
 * Carries a won level from its collected goals to one booked credit. Opening the panel binds the
 * template, loads the multipliers and starts an intro, whose events lead to the base amount and
 * then to the star flights. Landing stars raise entries of doubleInfos, and the last landing opens
 * the buttons. A spin draws its sector first, turns the wheel to it and lets that sector's
 * animation call back for the payment, while the close button pays the base directly. The payment
 * reads doubleInfos; the sector labels only show it. Where an animator, a sector or the ad port is
 * missing, the next stage is called directly.
 */
#include "cash/views/SpinWheelSettlement.h"

#include "cash/FlyReward.h"
#include "cash/ShowCurrencyItem.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/CashViews.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/GameLogger.h"
#include "framework/PanelManager.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/fx/BezierSpline.h"
#include "framework/fx/RendererMono.h"
#include "framework/ports/UiSoundPort.h"
#include "framework/util/GameTrackUtil.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/play/GameUi.h"

#include "platform/engine/Animator.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game {

namespace {

// Without a sound port the call does nothing, so no step of the payout depends on sound.
void PlaySound(const char* name) {
    if (auto* sound = UiSound::Get()) sound->PlaySound(name);
}

void StopSound(const char* name) {
    if (auto* sound = UiSound::Get()) sound->StopSound(name);
}

// Null is skipped, so nodes that a template may lack can be passed straight from BoundObject.
void SetActive(plat::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

} // namespace

// ---- 1. Sector ------------------------------------------------------------------------------------------------

void SpinWheelSector::Init(int i, int multiplier, SpinWheelSettlement* owner) {
    // The index is both the row in doubleInfos and what SettleReward hands back to the panel, so
    // it must match the sector's place in spinWheelSectors.
    index = i;
    parent = plat::Ref<SpinWheelSettlement>(owner);
    animator = plat::Ref<plat::Animator>(GetComponent<plat::Animator>());
    text = plat::Ref<plat::Text>(GetComponentInChildren<plat::Text>(true));
    SetDoubleInfo(multiplier);
    // Taken once, before any spin has turned the wheel; GetFlyPath uses it as the landing point
    // when no spline exists. A sector without a label uses its own position.
    pos = text ? text->transform()->position() : transform()->position();
}

void SpinWheelSector::SetDoubleInfo(int n) {
    if (text) text->SetText(std::to_string(n) + "X");
}

void SpinWheelSector::SelectSector(int n) {
    // Stored before the trigger, because the animation event that changes the label carries no
    // number and reads this field later. A second star on the same sector overwrites it with the
    // newer total.
    newDoubleNum = n;
    Fire("Select", &SpinWheelSector::SetDoubleInfoAnim);
}

void SpinWheelSector::ThreeStarSelectSector(int n) {
    newDoubleNum = n;
    Fire("3Starfresh", &SpinWheelSector::SetDoubleInfoAnim);
}

void SpinWheelSector::SelectNumMove() {
    // The payment waits for the end of this animation. If the event came twice, the panel's paid
    // flag would turn the second call away.
    Fire("SelectNum", &SpinWheelSector::SettleReward);
}

void SpinWheelSector::SettleReward() {
    if (SpinWheelSettlement* owner = parent.Get()) owner->SettlementReward(index);
}

void SpinWheelSector::OnAnimationEvent(const plat::AnimationEvent& event) {
    // The step's name is read from the function name, or from the string parameter when the
    // function name is empty, so both ways of authoring the event work. Other names are ignored.
    const std::string& name = event.functionName.empty() ? event.stringParameter : event.functionName;
    if (name == "SetDoubleInfoAnim") {
        SetDoubleInfoAnim();
    } else if (name == "SettleReward") {
        SettleReward();
    }
}

void SpinWheelSector::Fire(const char* trigger, void (SpinWheelSector::*step)()) {
    plat::Animator* a = animator.Get();
    // With an inactive animator or an unknown trigger no event would arrive to run the step, so
    // that case drops to the direct call at the end.
    if (a && a->isActiveAndEnabled() && a->HasParameter(trigger)) {
        // A trigger left pending would fire later and cut in on the next animation (two stars landing on one
        // sector, then the spin's "SelectNum"): only the newest request stands.
        for (const char* other : {"Select", "3Starfresh", "SelectNum"})
            if (a->HasParameter(other)) a->ResetTrigger(other);
        if (a->IsInState(trigger)) {
            a->Play(trigger); // already there: the animation plays again from its start
        } else {
            a->SetTrigger(trigger);
        }
        // The animation event runs the step from here; falling through would change the label or
        // settle the reward too early.
        return;
    }
    (this->*step)();
}

// ---- 2. Panel -------------------------------------------------------------------------------------------------

SpinWheelSettlement* SpinWheelSettlement::CreateView(const std::vector<CollectBlockGoal>& goals, int stars,
                                                     int level) {
    RegisterCashViewComponents();
    auto* panel =
        PanelManager::instance().ShowPanel<SpinWheelSettlement>(m_viewName, m_reaId, 0, {goals, stars, level});
    if (panel == nullptr) plat::Log::Error("SpinWheelSettlement: the panel's template cannot be made");
    return panel;
}

// The same named stream that GetRandomIndex draws from. Rows, path variants and the wheel's jitter
// share one sequence, so adding or moving a draw changes the results of those after it.
plat::RandomSource& SpinWheelSettlement::random() {
    return plat::Random::Shared().Stream("spinwheel");
}

void SpinWheelSettlement::OnShow(plat::GameObject* obj) {
    // A copy for this opening: the star lists, the base multipliers and the ad rules are all read
    // from it until the panel closes.
    gameWinConfig = GameContext::Current().data.gameWinConfig;
    countryExchange = CashCountryExchange();
    sortingOrder = canvas ? canvas->sortingOrder() : 0;
    if (auto* renderers = obj->GetComponent<RendererMono>()) renderers->SetSortingOrder(sortingOrder);
    // Must come before the steps below: it fills m_binder, the buttons, the sectors and the stars
    // that they use.
    Bind();
    // The spin stays dead until ShowReady, so nobody can spin while the multipliers are still
    // being raised.
    if (m_spin) m_spin->SetInteractable(false);
    SetDoubleInfo();
    isReward = CashServices().IsCashUser();
    ShowReward(0.0);
    // Decided once per opening. It selects the ad or the no-ad weight column for the draws, the ad
    // mark on the button, the tracking name and whether a close button appears.
    spinNeedAD = gameWinConfig.adControl.SpinBtnNeedVideo(curLevel, plat::Prefs::Current());
    SetActiveIfBound(*m_binder, "Image_ADSpin", spinNeedAD);
    if (m_close) {
        m_close->SetInteractable(false);
        m_close->gameObject()->SetActive(false);
    }
    if (spinNeedAD) {
        const plat::Ref<SpinWheelSettlement> self(this);
        // The close button becomes visible after 3 seconds but answers only once ShowReady has
        // made it interactable, so an early press during the star flights pays nothing.
        if (auto* delays = DelayCallMgr::instance())
            delays->Call(kShowCloseTag, 3.0f, [self] {
                if (self && self->m_close) self->m_close->gameObject()->SetActive(true);
            });
    }
    // Last, since without an animator this runs CulReward at once, which needs isReward,
    // spinNeedAD and the sectors in place.
    StarUpdateDoubleInfo(starCount);
}

void SpinWheelSettlement::Bind() {
    m_binder = plat::Ref<PrefabBinder>(panelObj ? panelObj->GetComponent<PrefabBinder>() : nullptr);
    // An empty binder stands in for a missing one, because later methods dereference m_binder
    // without a test.
    if (!m_binder) {
        m_binder = plat::Ref<PrefabBinder>(gameObject()->AddComponent<PrefabBinder>());
        plat::Log::Error("SpinWheelSettlement: the template has no PrefabBinder");
    }
    const PrefabBinder& b = *m_binder;
    // The handlers hold a Ref and test it, so a click or event that arrives after the panel is
    // gone does nothing.
    const plat::Ref<SpinWheelSettlement> self(this);
    m_spin = plat::Ref<plat::Button>(b.SetBtnClick("Btn_Spin", [self] {
        if (self) self->OnSpin();
    }));
    m_close = plat::Ref<plat::Button>(b.SetBtnClick("Btn_Close", [self] {
        if (self) self->SettlementReward();
    }));
    b.SetBtnClick("Btn_Skip", [self] {
        if (self) self->OnSkipBtnClick();
    });
    for (const char* hidden : {"Text_skip", "Currency", "Image_finger"}) SetActive(BoundObject(b, hidden), false);
    m_animator = plat::Ref<plat::Animator>(b.GetAnimator("Animator"));
    if (auto* relay = b.GetObj<AnimationEventTrigger>("animEventTrigger")) {
        relay->aniEvent = [self](const std::string& msg) {
            if (self) self->AnimEvent(msg);
        };
    }
    // Splines are keyed by object name in the form star_sector, counted from 1: "1_4" is the path
    // of star 1 to sector index 3.
    BezierSplinesDic.clear();
    if (plat::GameObject* group = BoundObject(b, "SplinesGroup"))
        for (BezierSpline* spline : group->GetComponentsInChildren<BezierSpline>(true))
            BezierSplinesDic[spline->gameObject()->name()] = plat::Ref<BezierSpline>(spline);
    spinWheelSectors.clear();
    for (SpinWheelSector* sector : gameObject()->GetComponentsInChildren<SpinWheelSector>(true))
        spinWheelSectors.emplace_back(sector);
    // Three entries are added even when an object is missing, so the indexes 0 to 2 used elsewhere
    // exist and only the Ref itself needs a test.
    stars.clear();
    for (const char* name : {"Star1", "Star2", "Star3"}) stars.emplace_back(BoundObject(b, name));
}

void SpinWheelSettlement::SetDoubleInfo() {
    doubleInfos.clear();
    // Starts again from the configured values, so bonuses added by stars in an earlier opening do
    // not carry over.
    for (const DoubleInfo& row : gameWinConfig.baseRewardList) doubleInfos.push_back(row.rewardValue);
    // Rows and sectors are paired by position up to the shorter list. The order in which the
    // sectors are found in the hierarchy therefore decides which multiplier each one shows.
    for (size_t i = 0; i < spinWheelSectors.size() && i < doubleInfos.size(); ++i)
        if (SpinWheelSector* s = spinWheelSectors[i].Get()) s->Init(static_cast<int>(i), doubleInfos[i], this);
    if (doubleInfos.size() != spinWheelSectors.size())
        plat::Log::Warning("SpinWheelSettlement: " + std::to_string(doubleInfos.size()) + " reward rows for " +
                           std::to_string(spinWheelSectors.size()) + " sectors");
}

void SpinWheelSettlement::StarUpdateDoubleInfo(int count) {
    // Star counts outside 0 to 3 are clamped: 5 shows three stars and fires "Star3", and -1 shows
    // none and fires "Star0".
    const int clamped = std::clamp(count, 0, 3);
    for (int k = 0; k < 3; ++k) SetActive(stars[static_cast<size_t>(k)].Get(), clamped >= k + 1);
    if (plat::Animator* a = m_animator.Get()) {
        a->SetTrigger("Star" + std::to_string(clamped));
    } else {
        CulReward(); // no intro to wait for
    }
}

void SpinWheelSettlement::OnHide() {
    // A pending delay would otherwise outlive this opening and could show the close button in the
    // next one ahead of its 3 seconds.
    if (auto* delays = DelayCallMgr::instance()) delays->Cancel(kShowCloseTag);
}

// Called by the template's animation relay. "CloseView" is the end of the closing animation that
// the CloseView method starts, and only then is the panel hidden.
void SpinWheelSettlement::AnimEvent(const std::string& msg) {
    if (msg == "CulReward") {
        CulReward();
    } else if (msg == "StarFly") {
        StarFly();
    } else if (msg == "CloseView") {
        PanelManager::instance().HidePanel(m_viewName);
    }
}

void SpinWheelSettlement::ShowReward(double baseUnits) {
    const bool cash = CashServices().IsCashUser();
    // Amounts stay in base units inside the panel and are converted only for display and credit.
    // With a rate of 10, a base of 0.3 reads as 3.00 for a cash user and 0.30 for others.
    const double shown = cash ? baseUnits * static_cast<double>(countryExchange.exchangeRate) : baseUnits;
    m_binder->SetText("Text_Reward", Util::CurrencyFormat(cash, shown, 2));
}

std::string SpinWheelSettlement::AmountText(bool cash, double amount) {
    auto rounded = [amount](int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::round(amount * scale) / scale;
    };
    // Adds decimals until the rounded value equals the one at four places: 0.5 stays at 2, 0.125
    // needs 3 because 0.13 differs from it, and 0.0125 needs 4. The small tolerance absorbs
    // floating-point noise.
    int decimals = 2;
    while (decimals < 4 && std::abs(rounded(decimals) - rounded(4)) > 1e-9) ++decimals;
    return Util::CurrencyFormat(cash, amount, decimals);
}

void SpinWheelSettlement::CountReward(double from, double to, float delay, std::function<void()> done) {
    const plat::Ref<SpinWheelSettlement> self(this);
    // The tween runs from 0 to 1 and the amount is interpolated in double: from 2 to 10, t = 0.25
    // shows 4. The total time is the delay plus 0.6 seconds.
    plat::Tween::Value(self, 0.0f, 1.0f, 0.6f,
                       [self, from, to](float t) {
                           if (self) self->ShowReward(from + (to - from) * static_cast<double>(t));
                       })
        .SetDelay(delay)
        .SetEase(plat::Ease::Linear)
        .OnComplete([self, to, done = std::move(done)] {
            if (!self) return;
            // The exact end value is written before `done` runs, so the label does not depend on
            // where the last tick fell.
            self->ShowReward(to);
            if (done) done();
        });
}

void SpinWheelSettlement::CulReward() {
    if (plat::GameObject* row = BoundObject(*m_binder, "CollectBlocksUI")) {
        GameUi* goals = row->GetComponent<GameUi>();
        if (goals == nullptr) goals = row->AddComponent<GameUi>();
        // The row itself is the node the counters stand under (also when its template carries the display).
        goals->BindGoalGroup(row);
        goals->isReward = isReward;
        goals->LayOutGoals(collectBlocksList);
    }
    // With no goals there is nothing to count, so the base is set to 1 and the stars start at
    // once.
    if (collectBlocksList.empty()) {
        baseValue = 1.0f;
        StarFly();
        return;
    }
    int64_t total = 0;
    for (const CollectBlockGoal& g : collectBlocksList) total += g.amount;
    const auto& ratios = GameContext::Current().data.gameConfiguration.piecesExchangeRatio;
    // Row 1 holds the ratio for a cash user and row 0 the one for others. A ratio of 0.01 with 30
    // collected pieces gives a base of 0.3.
    const size_t row = isReward ? 1 : 0;
    if (row < ratios.size()) {
        baseValue = ratios[row].ratioValue * static_cast<float>(total);
    } else {
        plat::Log::Error("SpinWheelSettlement: piecesExchangeRatio has no row " + std::to_string(row) +
                         "; the base amount stays " + std::to_string(baseValue));
    }
    EventDispatcher::instance().DispatchEvent(EventNameDef::FLYGOALTOSPINWHEEL);
    const plat::Ref<SpinWheelSettlement> self(this);
    // Waits 1.5 seconds after the event and then counts for 0.6, so the stars leave about 2.1
    // seconds after this call.
    CountReward(0.0, baseValue, 1.5f, [self] {
        if (!self) return;
        if (self->starCount <= 0) self->ShowReady();
        self->StarFly();
    });
}

void SpinWheelSettlement::SetButtonsInteractable(bool on) {
    if (m_spin) m_spin->SetInteractable(on);
    if (m_close) m_close->SetInteractable(on);
}

void SpinWheelSettlement::ShowReady() {
    // A late caller, such as the last label refresh or a refused video, must not bring the buttons
    // back to life once a spin or a payment has begun.
    if (paid || m_spinning) return;
    SetActive(BoundObject(*m_binder, "Image_finger"), true);
    SetButtonsInteractable(true);
}

void SpinWheelSettlement::StarFly() {
    // Stops the panel's animation while tweens move the stars. Each way out has to enable it
    // again: the branch without stars here, and the last landing in StarLand.
    if (m_animator) m_animator->SetEnabled(false);
    const int count = std::clamp(starCount, 0, 3);
    if (count == 0) {
        m_starsDone = true;
        if (m_animator) m_animator->SetEnabled(true);
        ShowReady();
        return;
    }
    const float starts[3] = {0.0f, star2StartMoveTime, star3StartMoveTime};
    plat::Sequence* sequences[3] = {&se1, &se2, &se3};
    // Skipping is offered only while stars are in flight; the last landing hides the text again.
    SetActive(BoundObject(*m_binder, "Text_skip"), true);
    for (int k = 1; k <= count; ++k) {
        int sector = 0;
        int bonus = 0;
        std::vector<plat::Vector3> path;
        if (k < 3) {
            const auto& list = k == 1 ? gameWinConfig.star1MultipleList : gameWinConfig.star2MultipleList;
            // Two draws: first the sector by the row's weight, then one of that row's bonus
            // values, for which the no-ad weights are used. Empty lists give index 0, which fails
            // the size tests and leaves the bonus at 0, and the star still flies.
            sector = GetRandomIndex(list, spinNeedAD);
            if (static_cast<size_t>(sector) < list.size()) {
                const auto items = list[static_cast<size_t>(sector)].RewardValueArray();
                const int item = GetRandomIndex(items, false);
                if (static_cast<size_t>(item) < items.size()) bonus = items[static_cast<size_t>(item)].rewardValue;
            }
            path = GetFlyPath(10, k, sector);
        } else {
            // Star 3 has no target sector: its one bonus goes to the whole wheel, and the last
            // argument of the path call only picks a path variant.
            const auto& list = gameWinConfig.star3MultipleList;
            const int row = GetRandomIndex(list, spinNeedAD);
            if (static_cast<size_t>(row) < list.size()) bonus = list[static_cast<size_t>(row)].rewardValue;
            path = GetFlyPath(10, 3, random().Range(0, 2));
        }
        plat::Sequence seq = MakeStarFlight(k, starts[k - 1], std::move(path));
        const plat::Ref<SpinWheelSettlement> self(this);
        // The outcome is drawn before the flight and captured here, so skipping changes when the
        // bonus arrives but not what it is.
        seq.OnComplete([self, k, sector, bonus] {
            // With the default timings and an image on star 1, the landings come at 1.3, 1.6 and
            // 2.1 seconds. StarLand needs this order, because the star whose number equals the
            // count opens the buttons.
            if (self) self->StarLand(k, sector, bonus);
        });
        *sequences[k - 1] = seq;
    }
}

plat::Sequence SpinWheelSettlement::MakeStarFlight(int star, float t0, std::vector<plat::Vector3> path) {
    plat::Sequence seq = plat::Tween::NewSequence();
    plat::GameObject* obj = stars[static_cast<size_t>(star - 1)].Get();
    if (obj == nullptr) {
        // A missing star still gets a timed, empty flight, so that its completion applies the
        // bonus and the buttons open.
        seq.Insert(t0, plat::Tween::Value(plat::Ref<SpinWheelSettlement>(this), 0.0f, 1.0f, starMoveTime, {}));
        return seq;
    }
    plat::Transform* t = obj->transform();
    const plat::Transform* first = stars[0] ? stars[0]->transform() : t;
    // All stars end at the first star's angle after four backward turns: from 15 degrees the
    // target is 15 - 1440 = -1425.
    const float turn = first->localEulerAngles().z - static_cast<float>(starNumberOfRevolutions) * 360.0f;
    seq.Insert(t0, plat::Tween::LocalRotateZ(t, turn, starRotationTime).SetEase(plat::Ease::OutQuad));
    seq.Insert(t0, plat::Tween::Path(t, std::move(path), starMoveTime).SetEase(plat::Ease::InSine));
    if (auto* image = obj->GetComponent<plat::Image>()) {
        const plat::Ref<plat::Image> img(image);
        seq.Insert(t0 + startFadeTime,
                   plat::Tween::Fade(
                       img, [img] { return img ? img->color() : plat::Color::White(); },
                       [img](plat::Color c) {
                           if (img) img->SetColor(c);
                       },
                       0.0f, star == 1 ? 0.3f : 0.1f));
    }
    seq.Insert(t0 + startScaleTime, plat::Tween::Scale(t, plat::Vector3{0.5f, 0.5f, 0.5f}, 0.3f));
    return seq;
}

void SpinWheelSettlement::StarLand(int star, int sector, int bonus) {
    SetActive(stars[static_cast<size_t>(star - 1)].Get(), false);
    if (star < 3) {
        PlaySound(star == 1 ? "star_add1" : "star_add2");
        if (static_cast<size_t>(sector) < doubleInfos.size()) {
            // The table is raised before the label is told, and the label gets the new total: a
            // sector at 3 with a bonus of 2 becomes 5. Two stars on one sector add up.
            doubleInfos[static_cast<size_t>(sector)] += bonus;
            if (static_cast<size_t>(sector) < spinWheelSectors.size())
                if (SpinWheelSector* s = spinWheelSectors[static_cast<size_t>(sector)].Get())
                    s->SelectSector(doubleInfos[static_cast<size_t>(sector)]);
        }
        // Only the last star to land opens the buttons. With three stars this test fails for 1 and
        // 2, and ThreeStarRefresh does it instead.
        if (std::clamp(starCount, 0, 3) == star) {
            if (m_animator) m_animator->SetEnabled(true);
            SetActive(BoundObject(*m_binder, "Text_skip"), false);
            m_starsDone = true;
            ShowReady();
        }
        return;
    }
    SetActive(BoundObject(*m_binder, "Text_skip"), false);
    if (m_animator) {
        m_animator->SetEnabled(true);
        m_animator->SetTrigger("ThreeStarReward");
    }
    PlaySound("star_add3");
    // All values rise at once, while the labels follow one by one; the buttons stay dead until the
    // last label has been started.
    for (int& value : doubleInfos) value += bonus;
    StartCoroutine(ThreeStarRefresh());
}

plat::Routine SpinWheelSettlement::ThreeStarRefresh() {
    const size_t n = std::min(spinWheelSectors.size(), doubleInfos.size());
    // Clockwise from sector 1, sector 0 last.
    for (size_t step = 1; step <= n; ++step) {
        co_await plat::WaitForSeconds(star3RefreshDoubleNumInterval);
        // With ten sectors the order is 1 to 9 and then 0, which takes about 0.8 seconds at the
        // default interval. With none the loop is skipped, so the remainder is never taken by
        // zero.
        const size_t i = step % n;
        if (SpinWheelSector* s = spinWheelSectors[i].Get()) s->ThreeStarSelectSector(doubleInfos[i]);
    }
    m_starsDone = true;
    ShowReady();
}

void SpinWheelSettlement::OnSkipBtnClick() {
    // Ended in star order, as the landings expect. The `true` asks for completion, since the
    // buttons open only through StarLand; sequences that never started or have finished are passed
    // over.
    for (plat::Sequence* seq : {&se1, &se2, &se3})
        if (seq->IsActive()) seq->Kill(true);
}

std::vector<plat::Vector3> SpinWheelSettlement::GetFlyPath(int frequency, int star, int sector) {
    star = std::clamp(star, 1, 3);
    const std::string name = std::to_string(star) + "_" + std::to_string(sector + 1);
    GameLogger::Log("GetFlyPath" + std::to_string(star) + "-" + std::to_string(sector + 1));
    std::vector<plat::Vector3> points;
    const auto it = BezierSplinesDic.find(name);
    // A spline authored in the template wins; the three points below are only the substitute for a
    // missing one.
    if (it != BezierSplinesDic.end() && it->second) return it->second->GetPoints(frequency);
    plat::GameObject* starObj = stars[static_cast<size_t>(star - 1)].Get();
    const plat::Vector3 from = starObj ? starObj->transform()->position() : plat::Vector3{};
    plat::Vector3 end{};
    if (star == 3) {
        if (plat::Transform* wheel = m_binder->GetTransform("RecTrans_Spin")) end = wheel->position();
    } else if (static_cast<size_t>(sector) < spinWheelSectors.size() && spinWheelSectors[static_cast<size_t>(sector)]) {
        end = spinWheelSectors[static_cast<size_t>(sector)]->pos;
    }
    points.push_back(from);
    // The middle point is shifted sideways by up to 2 units and put at a third of the target's
    // height, so that the flight bends instead of running straight.
    points.push_back(plat::Vector3{from.x + random().Range(-2.0f, 2.0f), end.y / 3.0f, 0.0f});
    points.push_back(end);
    return points;
}

void SpinWheelSettlement::OnSpin() {
    // A pending video counts as a spin under way: without that test a second press could request
    // another video before the first one answers.
    if (paid || m_spinning || m_videoPending) return;
    SetActive(BoundObject(*m_binder, "Image_finger"), false);
    if (!spinNeedAD) {
        Spin();
        return;
    }
    AdManagerPort* ads = AdManagerSlot::Get();
    if (ads == nullptr) {
        // No ad facade in this build: the spin is not withheld.
        Spin();
        return;
    }
    // Both buttons go dead while the video is up; a video without its reward gives them back.
    m_videoPending = true;
    SetButtonsInteractable(false);
    const plat::Ref<SpinWheelSettlement> self(this);
    // Only the first answer of this request counts: a network that answers twice does not spin twice.
    auto answered = std::make_shared<bool>(false);
    ads->ShowVideo(kSpinPlacement, [self, answered](bool rewarded) {
        if (*answered) {
            plat::Log::Warning("SpinWheelSettlement: a second answer to one video; ignored");
            return;
        }
        *answered = true;
        if (!self) return;
        self->m_videoPending = false;
        if (self->paid || self->m_spinning) {
            plat::Log::Warning("SpinWheelSettlement: a video answered after the wheel had paid; ignored");
            return;
        }
        if (rewarded) {
            self->Spin();
        } else {
            // No reward means no spin: the finger and both buttons return, and the player may try
            // again or take the base amount.
            self->ShowReady();
        }
    });
}

void SpinWheelSettlement::Spin() {
    if (paid || m_spinning) return;
    // Also shuts out the close button's payout, which tests this flag, so the base cannot be paid
    // while the wheel turns.
    m_spinning = true;
    GameTrackUtil::GameTrack(spinNeedAD ? "click_SpinWheelSettlement_spinadbtn" : "click_SpinWheelSettlement_spinbtn");
    // The result is fixed here, before the wheel moves; the rotation only shows it.
    spinIndex = GetRandomIndex(gameWinConfig.baseRewardList, spinNeedAD);
    SetButtonsInteractable(false);
    // At most 12 degrees either way, less than half of a 36-degree sector, so the wheel stops off
    // centre without reaching a neighbour.
    const int jitter = random().Range(-12, 12);
    plat::Transform* wheel = m_binder->GetTransform("RecTrans_Spin");
    const plat::Ref<SpinWheelSettlement> self(this);
    auto stop = [self, jitter] {
        if (!self) return;
        StopSound("spin_wheel");
        PlaySound("wheel_reward");
        if (plat::GameObject* effect = BoundObject(*self->m_binder, "RewardEffect")) {
            plat::Vector3 e = effect->transform()->localEulerAngles();
            // The effect is turned by the same jitter, so that it lines up with the sector where
            // the wheel came to rest.
            e.z += static_cast<float>(jitter);
            effect->transform()->SetLocalEulerAngles(e);
            effect->SetActive(true);
        }
        const auto i = static_cast<size_t>(self->spinIndex);
        if (i < self->spinWheelSectors.size() && self->spinWheelSectors[i]) {
            self->spinWheelSectors[i]->SelectNumMove();
        } else {
            // Without the sector no animation would call for the payment, so it is made directly.
            self->SettlementReward(self->spinIndex);
        }
    };
    PlaySound("spin_wheel");
    if (wheel == nullptr) {
        stop();
        return;
    }
    // Three full turns backward plus the sector's angle: from 0 degrees, sector 2 with a jitter of
    // 5 gives 72 - 1080 + 5 = -1003, which is the same heading as 77.
    const float target = wheel->localEulerAngles().z + static_cast<float>(kSectorDegrees * spinIndex) -
                         static_cast<float>(numberOfRevolutions) * 360.0f + static_cast<float>(jitter);
    plat::Tween::LocalRotateZ(wheel, target, rotationTime).SetEase(plat::Ease::OutQuad).OnComplete(std::move(stop));
}

void SpinWheelSettlement::SettlementReward(int index) {
    if (paid) return;
    // Set before the count begins, so nothing that arrives during its 0.6 seconds can start a
    // second payment.
    paid = true;
    SetButtonsInteractable(false);
    // An index outside the table, including a negative one, which the cast turns into a huge
    // number, pays the base once. With a base of 0.3 and a multiplier of 6 the win is about 1.8.
    const int multiplier = static_cast<size_t>(index) < doubleInfos.size() ? doubleInfos[static_cast<size_t>(index)] : 1;
    const double amount = static_cast<double>(baseValue) * multiplier;
    const plat::Ref<SpinWheelSettlement> self(this);
    CountReward(baseValue, amount, 0.0f, [self, amount] {
        if (!self) return;
        self->CloseView(false);
        const double rate = static_cast<double>(CashCountryExchange().exchangeRate);
        // Converted here, because Pay expects the final credited unit: a win of 1.8 at a rate of
        // 10 credits 18 to a cash user.
        self->Pay(CashServices().IsCashUser() ? amount * rate : amount);
    });
}

void SpinWheelSettlement::SettlementReward() {
    if (paid || m_spinning) return;
    paid = true;
    SetButtonsInteractable(false);
    const bool needIns = gameWinConfig.adControl.CloseBtnNeedIns(curLevel, plat::Prefs::Current());
    GameLogger::Log("-- " + std::to_string(curLevel) + " -CloseSpinNeedAd" + (needIns ? "True" : "False"));
    const double rate = static_cast<double>(countryExchange.exchangeRate);
    const double base = static_cast<double>(baseValue);
    CloseView(needIns);
    // Follows CloseView directly and does not wait for the interstitial's callback, so the credit
    // does not depend on how the ad ends.
    Pay(CashServices().IsCashUser() ? base * rate : base);
}

void SpinWheelSettlement::CloseView(bool needIns) {
    const plat::Ref<SpinWheelSettlement> self(this);
    auto close = [self] {
        if (!self) return;
        if (plat::Animator* a = self->m_animator.Get()) {
            // Enabled first, since the star flights switch the animator off and a disabled one
            // would not play the closing animation.
            a->SetEnabled(true);
            a->SetTrigger("Close");
        } else {
            PanelManager::instance().HidePanel(m_viewName);
        }
    };
    AdManagerPort* ads = AdManagerSlot::Get();
    // When no ad port is installed the panel closes at once, even if an interstitial was called
    // for.
    if (needIns && ads) {
        ads->ShowInterstitial(kClosePlacement, std::move(close));
    } else {
        close();
    }
}

void SpinWheelSettlement::Pay(double credit) {
    const bool cash = CashServices().IsCashUser();
    const RewardType type = cash ? RewardType::Cash : RewardType::Coin;
    paidAmount = credit;
    // The daily-cash model is raised only after the value service has accepted the credit, so a
    // refused booking does not leave the two apart.
    if (CashServices().Increase(static_cast<int>(type), credit)) {
        WithdrawMgr::AddCash(credit);
    } else {
        plat::Log::Error("SpinWheelSettlement: the value service did not book the win");
    }
    // Runs even when the booking was refused, because its callback ends the level. That callback
    // captures nothing from the panel, which may already be hidden by then.
    FlyReward::Fly(type, plat::Vector3{0.0f, 0.0f, 0.0f}, credit,
                   [] { EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME); });
}

// ---- 3. Port --------------------------------------------------------------------------------------------------

void SpinWheelSettlementView::CreateView(const std::vector<CollectBlockGoal>& goals, int starCount, int curLevel) {
    if (SpinWheelSettlement::CreateView(goals, starCount, curLevel) == nullptr) {
        // Without the panel the level still has to end.
        EventDispatcher::instance().DispatchEvent(EventNameDef::QUIT_GAME);
    }
}

} // namespace game
