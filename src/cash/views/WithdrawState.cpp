#include "cash/views/WithdrawState.h"

#include "cash/ShowCurrencyItem.h"
#include "cash/TWCurrencyConfig.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/NewWithdrawGuide.h"
#include "cash/views/WithDrawSprites.h"
#include "cash/views/WithdrawView.h"
#include "framework/EventNameDef.h"
#include "framework/SpriteManager.h"
#include "framework/TimeUtil.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/fx/BezierSpline.h"
#include "framework/util/StringUtils.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

void SetFill(const PrefabBinder& b, const std::string& name, double value) {
    if (auto* image = dynamic_cast<plat::Image*>(b.GetObj(name))) image->SetFillAmount(static_cast<float>(value));
}

void ShowOnly(const PrefabBinder& b, const std::vector<std::pair<const char*, WithdrawStatus>>& panels,
              std::optional<WithdrawStatus> status) {
    for (const auto& [name, state] : panels) SetActiveIfBound(b, name, status && *status == state);
}

PrefabBinder* BindCard(plat::Behaviour& card) {
    auto* b = card.GetComponent<PrefabBinder>();
    if (b == nullptr) b = card.GetComponentInChildren<PrefabBinder>(true);
    if (b == nullptr) {
        plat::Log::Error("withdrawal card: no PrefabBinder under the card");
        b = card.gameObject()->AddComponent<PrefabBinder>();
    }
    return b;
}

void OpenOnTap(PrefabBinder& b) {
    if (auto* button = dynamic_cast<plat::Button*>(b.GetObj("Button"))) {
        button->onClick().AddListener([] { WithdrawView::CreateView(); });
    }
}

double SecondsUntil(const WithdrawInfo& info) {
    const auto end = WithdrawMgr::GetWithdrawTaskEndTime(info);
    if (!end) return 0.0;
    // Unsynced, the time left is unknown: the task's whole time is shown, and the countdown stands still.
    if (!TimeUtil::IsSynced()) return static_cast<double>(info.taskTime);
    return std::max(0.0, static_cast<double>(end->ticks - WithdrawMgr::NowTicks()) /
                             static_cast<double>(plat::DateTime::kTicksPerSecond));
}

const std::vector<std::pair<const char*, WithdrawStatus>> kTierPanels = {
    {"Inprogress", WithdrawStatus::Inprogress},
    {"Task", WithdrawStatus::Task},
    {"Queue", WithdrawStatus::Queue},
    {"Completed", WithdrawStatus::Completed}};

const std::vector<std::pair<const char*, WithdrawStatus>> kCashPanels = {
    {"CashOut", WithdrawStatus::Locker},
    {"Inprogress", WithdrawStatus::Inprogress},
    {"Task", WithdrawStatus::Task},
    {"Queue", WithdrawStatus::Queue},
    {"Completed", WithdrawStatus::Completed}};

} // namespace

// ---- Per-tier card --------------------------------------------------------------------------------------------

void WithdrawState::Init() {
    curLevel = CashLevelCounter();
    curCash = CashServices().CashBalance();
    if (!m_listening) {
        EventDispatcher::instance().Register(EventNameDef::REFRESH_WITHDRAWSTATUS, this, &WithdrawState::InitStatus);
        m_listening = true;
    }
    m_binder = plat::Ref<PrefabBinder>(BindCard(*this));
    OpenOnTap(*m_binder);
    InitStatus();
    hasInit = true;
}

void WithdrawState::OnDestroy() {
    if (m_listening)
        EventDispatcher::instance().Unregister(EventNameDef::REFRESH_WITHDRAWSTATUS, this, &WithdrawState::InitStatus);
    m_listening = false;
}

void WithdrawState::InitStatus(const EventObjects&) {
    // Every credit announces itself with a status refresh: the progress text follows the balance at once instead
    // of showing the balance the card was made with.
    curCash = CashServices().CashBalance();
    const WithdrawInfo* task = nullptr;
    const WithdrawInfo* progress = nullptr;
    for (const WithdrawInfo& tier : GameContext::Current().data.withdrawConfig.withdrawList) {
        if (WithdrawMgr::GetComplete(tier)) continue;
        if (WithdrawMgr::GetWithdrawType(tier) && WithdrawMgr::GetQueueBeginTime(tier) != 0.0) {
            SetStatus(WithdrawStatus::Queue, tier);
            return;
        }
        if (WithdrawMgr::GetIsInTask(tier)) {
            if (task == nullptr) task = &tier;
        } else if (progress == nullptr) {
            progress = &tier;
        }
    }
    if (task) {
        SetStatus(WithdrawStatus::Task, *task);
    } else if (progress) {
        SetStatus(WithdrawStatus::Inprogress, *progress);
    } else {
        curInfo.reset();
        ShowOnly(*m_binder, kTierPanels, std::nullopt);
    }
}

void WithdrawState::SetSprite(int way) {
    const char* sprite = way == static_cast<int>(WithDrawTypes::Paypal)    ? "img_card_paypal"
                         : way == static_cast<int>(WithDrawTypes::CashApp) ? "img_card_cash"
                                                                           : nullptr;
    if (sprite == nullptr) return;
    for (const char* name : {"Image_QueueWithdrawType", "Image_CompletedWithdrawType"})
        if (auto* image = dynamic_cast<plat::Image*>(m_binder->GetObj(name))) SpriteManager::instance().SetSprite(image, sprite);
}

void WithdrawState::SetStatus(WithdrawStatus status, const WithdrawInfo& tier) {
    curInfo = tier;
    withdrawStatus = status;
    ShowOnly(*m_binder, kTierPanels, status);
    const PrefabBinder& b = *m_binder;
    switch (status) {
    case WithdrawStatus::Inprogress:
        SetTextIfBound(b, "Text_Inprogress", "$" + fmt::format("{:.2f}", curCash) + "/$" + DecimalText(tier.amount));
        SetFill(b, "Image_progress", tier.unlockLevel > 0 ? static_cast<double>(curLevel) / tier.unlockLevel : 0.0);
        SetTextIfBound(b, "Text_progress", plat::Localization::Translate("Lv") + " " + std::to_string(curLevel) + " / " +
                                               std::to_string(tier.unlockLevel));
        break;
    case WithdrawStatus::Task:
        if (WithdrawMgr::GetWithdrawType(tier)) taskRemainTime = SecondsUntil(tier);
        SetTextIfBound(b, "Text_Task", fmt::format("Reach Level {0}", tier.level));
        SetFill(b, "Image_Taskprogress", tier.level > 0 ? static_cast<double>(curLevel) / tier.level : 0.0);
        SetTextIfBound(b, "Text_Taskprogress", fmt::format("{0} {1} / {2}", plat::Localization::Translate("Lv"),
                                                           curLevel, tier.level));
        break;
    case WithdrawStatus::Queue:
        SetSprite(tier.withDrawTypes);
        SetTextIfBound(b, "Text_queue", StringUtils::ThousandthDigit(WithdrawMgr::GetPeople(tier), 0));
        SetTextIfBound(b, "Text_QueueWithdrawAmount",
                       "$" + StringUtils::ThousandthDigit(static_cast<double>(tier.amount), 2));
        break;
    case WithdrawStatus::Completed:
        SetSprite(tier.withDrawTypes);
        SetTextIfBound(b, "Text_CompletedWithdrawAmount", DecimalText(tier.amount));
        break;
    default:
        break;
    }
    plat::Log::Info("withdrawState: " + ToString(status));
}

void WithdrawState::Update() {
    if (!hasInit || !curInfo) return;
    // Countdowns and queues count by the server's time; unsynced (a failed login) they stand still.
    if (!TimeUtil::IsSynced()) return;
    const float dt = plat::Time::deltaTime();
    if (withdrawStatus == WithdrawStatus::Queue) {
        if (updateIntervalCountTime > 0.0f) {
            updateIntervalCountTime -= dt;
            return;
        }
        updateIntervalCountTime = queueUpdateInterval;
        const int people = WithdrawMgr::GetPeople(*curInfo);
        if (people <= 0) {
            const WithdrawInfo tier = *curInfo;
            SetStatus(WithdrawStatus::Completed, tier);
            WithdrawMgr::SetComplete(tier, true);
            InitStatus();
        } else {
            SetTextIfBound(*m_binder, "Text_queue", StringUtils::ThousandthDigit(people, 0));
        }
    } else if (withdrawStatus == WithdrawStatus::Task) {
        if (updateIntervalCountTime > 0.0f) {
            updateIntervalCountTime -= dt;
            taskRemainTime -= static_cast<double>(dt);
            return;
        }
        if (taskRemainTime <= 0.0 && WithdrawMgr::GetWithdrawType(*curInfo)) {
            WithdrawMgr::FailWithdrawTask(*curInfo); // as the rows do: the tier starts over with its debit back
            InitStatus();
        }
        updateIntervalCountTime = taskUpdateInterval;
    }
}

// ---- Daily-cash card ------------------------------------------------------------------------------------------

std::string CashTodayWithdrawState::Money(double value) const {
    return Util::CurrencyFormat(true, value, 2);
}

bool CashTodayWithdrawState::Init(ShowCurrencyItem* balance) {
    currencyItem = plat::Ref<ShowCurrencyItem>(balance);
    countryExchange = CashCountryExchange();
    curLevel = CashLevelCounter();
    curCash = CashServices().CashBalance();
    if (curLevel <= 1) {
        gameObject()->SetActive(false);
        return false;
    }
    if (!m_listening) {
        EventDispatcher::instance().Register(EventNameDef::REFRESH_WITHDRAWSTATUS, this,
                                             &CashTodayWithdrawState::InitStatus);
        m_listening = true;
    }
    InitComponent();
    InitStatus();
    hasInit = true;
    return true;
}

void CashTodayWithdrawState::InitComponent() {
    m_binder = plat::Ref<PrefabBinder>(BindCard(*this));
    const plat::Ref<CashTodayWithdrawState> self(this);
    if (auto* relay = dynamic_cast<AnimationEventTrigger*>(m_binder->GetObj("AnimEventTrigger")))
        relay->aniEvent = [self](const std::string& msg) {
            if (self) self->AniEvent(msg);
        };
    if (auto* icon = dynamic_cast<plat::Image*>(m_binder->GetObj("AllWithdrawWaysIcon"))) {
        const TWCurrencyConfig* currency = TWCurrencyConfig::Instance();
        const CurrencyLocalization* entry = currency ? currency->GetCurrencyLocalization() : nullptr;
        if (entry != nullptr && !entry->redeemTypesSprite.empty())
            SpriteManager::instance().SetSprite(icon, entry->redeemTypesSprite);
    }
    OpenOnTap(*m_binder);
}

void CashTodayWithdrawState::OnDestroy() {
    if (m_listening)
        EventDispatcher::instance().Unregister(EventNameDef::REFRESH_WITHDRAWSTATUS, this,
                                               &CashTodayWithdrawState::InitStatus);
    m_listening = false;
}

void CashTodayWithdrawState::InitStatus(const EventObjects&) {
    const std::vector<CashToday> periods = WithdrawMgr::GetCashDayData();
    if (periods.size() > 1) NewWithdrawGuide::CheckNewWithdrawGuide5(BoundObject(*m_binder, "Button"));
    std::optional<CashToday> ready, task, collecting;
    for (const CashToday& p : periods) {
        if (!ready && p.taskType == CashTodayTaskType::None && WithdrawMgr::CanCashOut(p)) ready = p;
        if (p.complete) continue;
        const bool hasTask = p.taskType == CashTodayTaskType::Ads || p.taskType == CashTodayTaskType::Levels;
        if (p.taskType == CashTodayTaskType::None) {
            collecting = p;
        } else if (!hasTask || WithdrawMgr::IsTaskFinished(p)) {
            SetStatus(WithdrawStatus::Queue, p);
            return;
        } else if (!task) {
            task = p;
        }
    }
    if (task) {
        SetStatus(WithdrawStatus::Task, *task);
    } else if (ready) {
        SetStatus(WithdrawStatus::Locker, *ready);
    } else if (collecting) {
        SetStatus(WithdrawStatus::Inprogress, *collecting);
    }
}

void CashTodayWithdrawState::SetSprite(int way) {
    for (const char* name : {"Image_QueueWithdrawType", "Image_CompletedWithdrawType"}) {
        auto* image = dynamic_cast<plat::Image*>(m_binder->GetObj(name));
        if (image == nullptr) continue;
        const auto sprite =
            way < 0 ? std::nullopt : WithDrawSprites::GetWithDrawIconSprite(static_cast<WithDrawTypes>(way));
        if (sprite) SpriteManager::instance().SetSprite(image, *sprite);
    }
}

void CashTodayWithdrawState::SetStatus(WithdrawStatus status, const CashToday& period) {
    curInfo = period;
    withdrawStatus = status;
    ShowOnly(*m_binder, kCashPanels, status);
    const PrefabBinder& b = *m_binder;
    const double value = WithdrawMgr::GetCashTodayValue(period);
    switch (status) {
    case WithdrawStatus::Locker:
        SetTextIfBound(b, "Text_CashOutAmount", Money(value));
        break;
    case WithdrawStatus::Inprogress: {
        withdrawTime = period.ticks + period.cashoutTime * plat::DateTime::kTicksPerSecond;
        const int target = period.extraRewardTargetLevel;
        if (!period.extraRewardMultiple) {
            SetTextIfBound(b, "Text_Amount", Money(period.noDoubleAmount));
            for (const char* n : {"Text_progress", "Image_progressBg", "Image_progress", "Image_multiple"})
                SetActiveIfBound(b, n, false);
            SetActiveIfBound(b, "Text_InprogressCountDownTime", true);
            break;
        }
        const float mult = period.extraRewardMultiple->value;
        const std::string both = fmt::format("{0}({1})", Money(period.doubleAmount),
                                             Money(period.doubleAmount * static_cast<double>(mult)));
        if (!period.extraRewardTaskComplete) {
            SetActiveIfBound(b, "Text_DoubleFly", false);
            SetTextIfBound(b, "Text_Amount", both);
            SetActiveIfBound(b, "Text_InprogressCountDownTime", false);
            for (const char* n : {"Image_multiple", "Image_progress", "Image_progressBg"}) SetActiveIfBound(b, n, true);
            SetTextIfBound(b, "Text_Double", "x" + DecimalText(mult));
            SetFill(b, "Image_progress", target > 0 ? static_cast<double>(curLevel - 1) / target : 0.0);
        } else if (period.hasShowExtraRewardTaskComplete) {
            SetTextIfBound(b, "Text_Amount", Money(value));
            for (const char* n : {"Image_multiple", "Image_progress", "Image_progressBg"}) SetActiveIfBound(b, n, false);
            SetActiveIfBound(b, "Text_InprogressCountDownTime", true);
        } else {
            CashToday shown = period;
            shown.hasShowExtraRewardTaskComplete = true;
            WithdrawMgr::UpdateCashTodayInfo(shown);
            curInfo = shown;
            SetTextIfBound(b, "Text_Amount", both);
            SetActiveIfBound(b, "Image_multiple", true);
            SetActiveIfBound(b, "Text_Double", false);
            SetTextIfBound(b, "Text_DoubleFly", "x" + DecimalText(mult));
            SetActiveIfBound(b, "Text_DoubleFly", true);
            Text_DoubleFlyInfo = shown;
            // The flight starts on the "StartFly" event of the text's own animation; without one, at once.
            plat::GameObject* flyText = BoundObject(b, "Text_DoubleFly");
            auto* relay = flyText ? flyText->GetComponent<AnimationEventTrigger>() : nullptr;
            auto* clip = flyText ? flyText->GetComponent<plat::Animator>() : nullptr;
            if (relay != nullptr && clip != nullptr) {
                const plat::Ref<CashTodayWithdrawState> self(this);
                relay->aniEvent = [self](const std::string& msg) {
                    if (self) self->Text_DoubleFlyAnimEvent(msg);
                };
            } else {
                DoubleNumFly(shown);
            }
        }
        SetTextIfBound(b, "Text_progress", plat::Localization::Translate("Lv") + std::to_string(curLevel - 1) + " / " +
                                               std::to_string(target));
        break;
    }
    case WithdrawStatus::Task:
        if (period.taskType == CashTodayTaskType::Levels) {
            SetTextIfBound(b, "Text_Task", fmt::format("{0} {1} {2}", "pass", period.targetPassLevel, "Levels"));
            SetFill(b, "Image_TaskProgress",
                    period.targetPassLevel > 0 ? static_cast<double>(period.passLevel) / period.targetPassLevel : 0.0);
            SetTextIfBound(b, "Text_TaskProgress", fmt::format("{0} {1} / {2}", plat::Localization::Translate("Lv"),
                                                               period.passLevel, period.targetPassLevel));
        } else if (period.taskType == CashTodayTaskType::Ads) {
            SetTextIfBound(b, "Text_Task", FormatTerm("Watch {0} Ads", {std::to_string(period.targetShowAd)}));
            SetFill(b, "Image_TaskProgress",
                    period.targetShowAd > 0 ? static_cast<double>(period.showAd) / period.targetShowAd : 0.0);
            SetTextIfBound(b, "Text_TaskProgress", fmt::format("{0} / {1}", period.showAd, period.targetShowAd));
        }
        break;
    case WithdrawStatus::Queue: {
        SetSprite(WithdrawMgr::GetCashTodayWithdrawType());
        int people = WithdrawMgr::GetPeople(period);
        const int reduced = period.passLevelSubPeople - period.lastpassLevelSubPeople;
        if (reduced > 0) {
            hasInit = false;
            people += reduced; // shown before the last level's reduction, then counted down
            if (auto* a = m_binder->GetAnimator("Animator"); a && a->HasParameter("newlevel")) {
                a->SetTrigger("newlevel");
            } else {
                SetTextIfBound(b, "Text_queue", StringUtils::ThousandthDigit(people, 0));
                CountDownQueue();
                break;
            }
        }
        SetTextIfBound(b, "Text_queue", StringUtils::ThousandthDigit(people, 0));
        SetTextIfBound(b, "Text_QueueWithdrawAmount", Money(value));
        break;
    }
    case WithdrawStatus::Completed:
        SetSprite(WithdrawMgr::GetCashTodayWithdrawType());
        SetTextIfBound(b, "Text_CompletedWithdrawAmount", Money(value));
        break;
    default:
        break;
    }
}

void CashTodayWithdrawState::AniEvent(const std::string& msg) {
    if (msg == "newlevel") CountDownQueue();
}

void CashTodayWithdrawState::Text_DoubleFlyAnimEvent(const std::string& msg) {
    if (msg != "StartFly" || !Text_DoubleFlyInfo) return;
    const CashToday period = *Text_DoubleFlyInfo;
    Text_DoubleFlyInfo.reset(); // one flight per completed multiplier, however often the clip plays
    DoubleNumFly(period);
}

void CashTodayWithdrawState::CountDownQueue() {
    if (!curInfo) return;
    CashToday p = *curInfo;
    const int end = WithdrawMgr::GetPeople(p);
    const int start = end + p.passLevelSubPeople - p.lastpassLevelSubPeople;
    p.lastpassLevelSubPeople = p.passLevelSubPeople;
    WithdrawMgr::UpdateCashTodayInfo(p);
    curInfo = p;
    const plat::Ref<CashTodayWithdrawState> self(this);
    plat::Tween::Value(self, static_cast<float>(start), static_cast<float>(end), 0.9f,
                       [self](float v) {
                           if (self)
                               SetTextIfBound(*self->m_binder, "Text_queue",
                                              StringUtils::ThousandthDigit(static_cast<int>(v), 0));
                       })
        .SetEase(plat::Ease::Linear)
        .OnComplete([self] {
            if (self) self->hasInit = true;
        });
}

void CashTodayWithdrawState::DoubleNumFly(const CashToday& period) {
    // The flight of the multiplier text into the amount; the roll follows when it arrives.
    plat::GameObject* fly = BoundObject(*m_binder, "Text_DoubleFly");
    plat::GameObject* to = BoundObject(*m_binder, "Text_Amount");
    const plat::Ref<CashTodayWithdrawState> self(this);
    auto arrive = [self, period] {
        if (!self) return;
        SetActiveIfBound(*self->m_binder, "Text_DoubleFly", false);
        self->RewardAmountRoll(period);
        if (auto* a = self->m_binder->GetAnimator("Image_multiple"); a && a->HasParameter("completed"))
            a->SetTrigger("completed");
        SetActiveIfBound(*self->m_binder, "Image_progress", false);
        SetActiveIfBound(*self->m_binder, "Image_progressBg", false);
        SetActiveIfBound(*self->m_binder, "Text_InprogressCountDownTime", true);
    };
    if (fly == nullptr || to == nullptr) {
        arrive();
        return;
    }
    // Along the card's authored curve through five of its points; without one, straight into the amount.
    const auto* line = m_binder->GetObj<BezierSpline>("DoubleNumFlyLine");
    std::vector<plat::Vector3> path =
        line != nullptr && line->points.size() >= 4 ? line->GetPoints(5)
                                                    : std::vector<plat::Vector3>{to->transform()->position()};
    plat::Tween::Path(fly->transform(), std::move(path), 1.2f).OnComplete(std::move(arrive));
}

void CashTodayWithdrawState::RewardAmountRoll(const CashToday& period) {
    const double from = period.doubleAmount;
    const double to = WithdrawMgr::GetCashTodayValue(period);
    const plat::Ref<CashTodayWithdrawState> self(this);
    plat::Tween::Value(self, 0.0f, 1.0f, 1.0f,
                       [self, from, to](float t) {
                           if (self)
                               SetTextIfBound(*self->m_binder, "Text_Amount",
                                              self->Money(from + (to - from) * static_cast<double>(t)));
                       })
        .OnComplete([self, to] {
            if (self) SetTextIfBound(*self->m_binder, "Text_Amount", self->Money(to));
        });
}

void CashTodayWithdrawState::Update() {
    if (!hasInit || !curInfo) return;
    // Countdowns and queues count by the server's time; unsynced (a failed login) they stand still.
    if (!TimeUtil::IsSynced()) return;
    const float dt = plat::Time::deltaTime();
    if (withdrawStatus != WithdrawStatus::Queue && withdrawStatus != WithdrawStatus::Inprogress) return;
    if (updateIntervalCountTime > 0.0f) {
        updateIntervalCountTime -= dt;
        return;
    }
    if (withdrawStatus == WithdrawStatus::Queue) {
        updateIntervalCountTime = queueUpdateInterval;
        const int people = WithdrawMgr::GetPeople(*curInfo);
        if (people <= 0) {
            CashToday p = *curInfo;
            SetStatus(WithdrawStatus::Completed, p);
            WithdrawMgr::SetComplete(p);
            InitStatus();
        } else {
            SetTextIfBound(*m_binder, "Text_queue", StringUtils::ThousandthDigit(people, 0));
        }
        return;
    }
    updateIntervalCountTime = InprogressUpdateInterval;
    const int64_t now = WithdrawMgr::NowTicks();
    if (now >= withdrawTime) {
        WithdrawMgr::CheckCashTodayStatus();
        InitStatus();
    } else if (!(curInfo->extraRewardMultiple && !curInfo->extraRewardTaskComplete)) {
        const auto left = static_cast<float>((withdrawTime - now) / plat::DateTime::kTicksPerSecond);
        SetTextIfBound(*m_binder, "Text_InprogressCountDownTime", TimeUtil::FormatTime(left));
    }
}

} // namespace game
