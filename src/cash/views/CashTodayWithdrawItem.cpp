/*
 * Drives one daily-cash row from its own copy of a period. Init takes the copy, wires the button
 * and ends in CheckStatus, which picks the panel and fills its texts. Update then moves the row on
 * by itself, from the cooldown to the cash-out panel and from the queue to the completed panels. A
 * tap enters CashOutOnClick, which asks for a payout account when none is stored, and ends in
 * CashOut, whose events announce the result. Init has to run before the status methods, because
 * they dereference m_binder without a check.
 */
#include "cash/views/CashTodayWithdrawItem.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/GuideFlagsPort.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/WithDrawSprites.h"
#include "cash/views/WithdrawAccount.h"
#include "cash/views/WithdrawAccountView.h"
#include "framework/EventNameDef.h"
#include "framework/SpriteManager.h"
#include "framework/TimeUtil.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {

// Rounds to cents so that floating-point residue cannot decide a comparison: 4.999999 becomes
// 499.9999, then 500, then 5.0, and so equals a price of 5.
double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

} // namespace

std::string CashTodayWithdrawItem::Money(double value) const {
    return Util::CurrencyFormat(true, value, 2);
}

// Sets the fields before the closing CheckStatus, which reads withdrawInfo, curLevel and m_binder.
// A row given way -1 listens for the chosen way and changes its picture with it; a row given
// another way does not register.
void CashTodayWithdrawItem::Init(const CashToday& period, int way, WithdrawAccount* accountBar) {
    withdrawInfo = period;
    withDrawTypes = way;
    account = plat::Ref<WithdrawAccount>(accountBar);
    curLevel = CashLevelCounter();
    withdrawTime = period.ticks + period.cashoutTime * plat::DateTime::kTicksPerSecond;
    countryExchange = CashCountryExchange();
    // m_listening keeps a repeated Init from registering the handler twice and tells OnDestroy
    // whether there is one to remove.
    if (way == -1 && !m_listening) {
        EventDispatcher::instance().Register(EventNameDef::REFRESH_CashTodayWithdrawItemTYPE, this,
                                             &CashTodayWithdrawItem::OnWayChanged);
        m_listening = true;
    }
    m_binder = plat::Ref<PrefabBinder>(GetComponent<PrefabBinder>());
    // An empty binder stands in for a missing one, so the dereferences below still have an object;
    // the "IfBound" helpers then find no names and skip their work.
    if (!m_binder) {
        plat::Log::Error("CashTodayWithdrawItem: the row template has no PrefabBinder");
        m_binder = plat::Ref<PrefabBinder>(gameObject()->AddComponent<PrefabBinder>());
    }
    // The click handler outlives this call, so it holds a Ref and tests it before touching the
    // row.
    const plat::Ref<CashTodayWithdrawItem> self(this);
    m_binder->SetBtnClick("cashout_Button_CashOut", [self] {
        if (self) self->CashOutOnClick();
    });
    SetSprite(way);
    // A finished extra task swaps the task line for the completed mark and the multiplier, so 2.5
    // shows as "x2.50". CheckStatus may still write the task line's text but never its active
    // flag, so the line stays hidden.
    if (period.extraRewardMultiple && period.extraRewardTaskComplete) {
        doubleValue = period.extraRewardMultiple->value;
        SetActiveIfBound(*m_binder, "cooldown_completed", true);
        SetActiveIfBound(*m_binder, "cooldown_Text_cdtask", false);
        SetTextIfBound(*m_binder, "cooldown_mutiple_value", "x" + fmt::format("{:.2f}", doubleValue));
    }
    SetTextIfBound(*m_binder, "Text_Amount", Money(WithdrawMgr::GetCashTodayValue(period)));
    CheckStatus();
}

void CashTodayWithdrawItem::OnDestroy() {
    if (m_listening)
        EventDispatcher::instance().Unregister(EventNameDef::REFRESH_CashTodayWithdrawItemTYPE, this,
                                               &CashTodayWithdrawItem::OnWayChanged);
    m_listening = false;
}

void CashTodayWithdrawItem::OnWayChanged(const EventObjects&) {
    SetSprite(WithdrawMgr::GetCashTodayWithdrawType());
}

void CashTodayWithdrawItem::SetSprite(int way) {
    if (m_binder) ShowWayToggleSprite(*m_binder, "Image_ways", way);
}

// Shows the panel that belongs to the status and hides the other six, so callers need not hide the
// previous one. The stored status also steers Update, which works only in Locker and Queue.
void CashTodayWithdrawItem::SetStatus(WithdrawStatus status) {
    withdrawStatus = status;
    const std::pair<const char*, WithdrawStatus> panels[] = {
        {"cooldown", WithdrawStatus::Locker},        {"cashout", WithdrawStatus::Inprogress},
        {"task", WithdrawStatus::Task},              {"queue", WithdrawStatus::Queue},
        {"completed", WithdrawStatus::Completed},    {"reject", WithdrawStatus::Reject},
        {"completedagain", WithdrawStatus::Completedagain}};
    for (const auto& [name, state] : panels) SetActiveIfBound(*m_binder, name, state == status);
}

// Chooses the look of a completed period in a fixed order: Completed up to and including
// newStateTime seconds after completeBeginTime, then Completedagain once the ad count has reached
// its maximum, otherwise Reject with the ad progress. A count and maximum of 0 lead to
// Completedagain, so no ads are asked for.
void CashTodayWithdrawItem::ShowCompleted() {
    const CashToday& p = withdrawInfo;
    const int64_t now = WithdrawMgr::NowTicks();
    if (now <= p.completeBeginTime + static_cast<int64_t>(GameContext::Current().data.withdrawConfig.newStateTime) *
                                         plat::DateTime::kTicksPerSecond) {
        SetStatus(WithdrawStatus::Completed);
    } else if (p.completeAdCount >= p.completeAdCountMax) {
        SetStatus(WithdrawStatus::Completedagain);
    } else {
        SetStatus(WithdrawStatus::Reject);
        // With 2 of 5 ads counted, the slider stands at 0.4 and the text reads "2/5".
        SetSliderIfBound(*m_binder, "reject_slider_progress",
                  p.completeAdCountMax > 0 ? static_cast<double>(p.completeAdCount) / p.completeAdCountMax : 0.0);
        SetTextIfBound(*m_binder, "reject_text_progress",
                       std::to_string(p.completeAdCount) + "/" + std::to_string(p.completeAdCountMax));
        SetTextIfBound(*m_binder, "reject_text",
                       FormatTerm("There is a problem with the payment, you need to watch another {0} Ads before we "
                                  "can deal with it.",
                                  {std::to_string(p.completeAdCountMax)}));
    }
}

void CashTodayWithdrawItem::FillQueue(int people) {
    SetStatus(WithdrawStatus::Queue);
    SetTextIfBound(*m_binder, "queue_Text_InQueue", std::to_string(people));
    // The forward share is cut to whole people before it is subtracted: 10 people and a forward of
    // 0.25 give trunc(2.5) = 2, which leaves 8.
    const int ahead = people - static_cast<int>(std::trunc(withdrawInfo.cfg.forward * static_cast<float>(people)));
    SetTextIfBound(*m_binder, "queue_Text_InQueueString",
                   FormatTerm("WithdrawQueue",
                              {std::to_string(people), std::to_string(ahead), std::to_string(curLevel + 1)}));
}

// Draws the period's current stage and can also advance it, by starting the queue of a finished
// task or completing a queue that has run empty. The order of the tests matters: a complete period
// returns before the cooldown test, and a locked one returns before its task is looked at.
void CashTodayWithdrawItem::CheckStatus() {
    CashToday& p = withdrawInfo;
    if (p.complete) {
        ShowCompleted();
        return;
    }
    if (!WithdrawMgr::CanCashOut(p)) {
        SetStatus(WithdrawStatus::Locker);
        if (p.extraRewardMultiple) {
            const int target = p.extraRewardTargetLevel;
            SetTextIfBound(*m_binder, "cooldown_Text_cdtask",
                           FormatTerm("CashTodayExtraRewardTask",
                                      {std::to_string(target), DecimalText(p.extraRewardMultiple->value)}));
            SetActiveIfBound(*m_binder, "cooldown_Text_TaskProgress", true);
            SetActiveIfBound(*m_binder, "cooldown_SliderTaskProgress", true);
            // Progress is the level counter less one: a counter of 8 with a target of 20 gives "7
            // / 20" and a slider at 0.35.
            SetTextIfBound(*m_binder, "cooldown_Text_TaskProgress",
                           std::to_string(curLevel - 1) + " / " + std::to_string(target));
            SetSliderIfBound(*m_binder, "cooldown_SliderTaskProgress",
                      target > 0 ? static_cast<double>(curLevel - 1) / target : 0.0);
        } else {
            SetTextIfBound(*m_binder, "cooldown_Text_cdtask", FormatTerm("CashTodayWitoutExtraRewardTask", {}));
            SetActiveIfBound(*m_binder, "cooldown_Text_TaskProgress", false);
            SetActiveIfBound(*m_binder, "cooldown_SliderTaskProgress", false);
        }
        return;
    }
    if (p.taskType == CashTodayTaskType::None) {
        SetStatus(WithdrawStatus::Inprogress);
        // Both sides are rounded to cents, so a balance that shows the same amount as the price is
        // enough to enable the button.
        const bool enough = Round2(CashServices().CashBalance()) >= Round2(WithdrawMgr::GetCashTodayValue(p));
        if (auto* button = m_binder->GetObj<plat::Button>("cashout_Button_CashOut")) button->SetInteractable(enough);
        return;
    }
    SetStatus(WithdrawStatus::Task);
    int progress = 0, target = 0;
    std::string verb;
    if (p.taskType == CashTodayTaskType::Levels) {
        progress = p.passLevel;
        target = p.targetPassLevel;
        verb = "pass";
    } else if (p.taskType == CashTodayTaskType::Ads) {
        progress = p.showAd;
        target = p.targetShowAd;
        verb = "watch";
    }
    SetSliderIfBound(*m_binder, "task_Slider_TaskProgress", target > 0 ? static_cast<double>(progress) / target : 0.0);
    SetTextIfBound(*m_binder, "task_Text_TaskProgress", std::to_string(progress) + " / " + std::to_string(target));
    SetTextIfBound(*m_binder, "task_Text_Task",
                   FormatTerm("CashTodayWithDrawTask", {verb, std::to_string(target), ToString(p.taskType)}));
    // A target of 0 counts as finished, since 0 < 0 is false; the slider above guards against
    // dividing by it.
    if (progress < target) return;
    // A begin time of 0 means the queue has not started. The start is set on the row's copy and
    // then handed to WithdrawMgr. The queue panel is shown this time even for 0 people; the
    // completion then comes from a later Update or CheckStatus.
    if (p.queueBeginTime == 0.0) {
        p.SetQueueBegin();
        WithdrawMgr::UpdateCashTodayInfo(p);
        FillQueue(WithdrawMgr::GetPeople(p));
        return;
    }
    const int people = WithdrawMgr::GetPeople(p);
    if (people == 0) {
        WithdrawMgr::SetComplete(p);
        ShowCompleted();
        return;
    }
    FillQueue(people);
}

void CashTodayWithdrawItem::Update() {
    // Countdowns and queues count by the server's time; unsynced (a failed login) they stand still.
    if (!TimeUtil::IsSynced()) return;
    const float dt = plat::Time::deltaTime();
    if (withdrawStatus != WithdrawStatus::Locker && withdrawStatus != WithdrawStatus::Queue) return;
    // The wait starts at 0, so the first synced frame in Locker or Queue does its work at once.
    // Later frames just count down, and the frame that uses up the rest still returns, so the work
    // happens on the one after it.
    if (updateIntervalCountTime > 0.0f) {
        updateIntervalCountTime -= dt;
        return;
    }
    if (withdrawStatus == WithdrawStatus::Locker) {
        updateIntervalCountTime = LockerUpdateInterval;
        const int64_t now = WithdrawMgr::NowTicks();
        if (now >= withdrawTime) {
            // Leaving Locker first stops this branch from running again on later frames; the
            // stored periods are then checked before listeners are told to refresh.
            SetStatus(WithdrawStatus::Inprogress);
            WithdrawMgr::CheckCashTodayStatus();
            EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWITEMS);
        } else {
            const auto left = static_cast<float>((withdrawTime - now) / plat::DateTime::kTicksPerSecond);
            SetTextIfBound(*m_binder, "cooldown_Text_time", TimeUtil::FormatTime(left));
        }
        return;
    }
    updateIntervalCountTime = QueueUpdateInterval;
    const int people = WithdrawMgr::GetPeople(withdrawInfo);
    if (people != 0) {
        FillQueue(people);
    } else {
        WithdrawMgr::SetComplete(withdrawInfo);
        ShowCompleted();
    }
}

plat::GameObject* CashTodayWithdrawItem::CashOutButton() const {
    return m_binder ? BoundObject(*m_binder, "cashout_Button_CashOut") : nullptr;
}

// Without a stored account for the current way, the tap opens the way chooser and the cash-out
// waits for its callback. That callback can come after the row is gone, hence the Ref.
void CashTodayWithdrawItem::CashOutOnClick() {
    if (WithdrawMgr::GetAccount(static_cast<WithDrawTypes>(withDrawTypes)).empty()) {
        const plat::Ref<CashTodayWithdrawItem> self(this);
        WithdrawAccountChoseView::CreateView([self](WithDrawTypes way) {
            if (self) self->RefreshAccount(static_cast<int>(way));
        });
        return;
    }
    CashOut();
}

// Goes straight on to the cash-out, so the player need not tap the row's button again after
// choosing a way.
void CashTodayWithdrawItem::RefreshAccount(int way) {
    withDrawTypes = way;
    if (WithdrawAccount* bar = account.Get()) bar->UpdateWithDrawType(way);
    CashOut();
}

void CashTodayWithdrawItem::CashOut() {
    if (!WithdrawMgr::CashOutCashToday(withdrawInfo)) {
        plat::Log::Warning("CashTodayWithdrawItem: the cash-out of a period was refused (not ready, balance short or "
                           "not booked)");
        // A refusal redraws the row from its period, which also re-evaluates whether the button
        // can be pressed.
        CheckStatus();
        return;
    }
    // Marked only once the cash-out went through, so a refused one keeps the first-cash-out hint.
    SetGuideFlag(WithdrawGuideFlag::NewWithdrawComplete);
    auto& bus = EventDispatcher::instance();
    bus.DispatchEvent(EventNameDef::REFRESH_BALANCE);
    bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWITEMS);
    bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
}

} // namespace game
