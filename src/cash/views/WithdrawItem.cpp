#include "cash/views/WithdrawItem.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/WithdrawServicesPort.h"
#include "cash/views/CashViewUtil.h"
#include "cash/views/WithdrawAccount.h"
#include "cash/views/WithdrawAccountView.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/SpriteManager.h"
#include "framework/TimeUtil.h"
#include "framework/util/StringUtils.h"

#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

double SecondsUntil(const WithdrawInfo& info) {
    const auto end = WithdrawMgr::GetWithdrawTaskEndTime(info);
    if (!end) return 0.0;
    // Unsynced, the time left is unknown: the task's whole time is shown, and the countdown stands still.
    if (!TimeUtil::IsSynced()) return static_cast<double>(info.taskTime);
    const double left = static_cast<double>(end->ticks - WithdrawMgr::NowTicks()) /
                        static_cast<double>(plat::DateTime::kTicksPerSecond);
    return std::max(0.0, left);
}

} // namespace

void WithdrawItem::Init(const WithdrawInfo& info, int way, WithdrawAccount* accountBar) {
    withdrawInfo = info;
    withDrawTypes = way;
    account = plat::Ref<WithdrawAccount>(accountBar);
    if (WithdrawMgr::GetWithdrawType(info)) taskRemainTime = SecondsUntil(info);
    m_binder = plat::Ref<PrefabBinder>(GetComponent<PrefabBinder>());
    if (!m_binder) {
        plat::Log::Error("WithdrawItem: the row template has no PrefabBinder");
        m_binder = plat::Ref<PrefabBinder>(gameObject()->AddComponent<PrefabBinder>());
    }
    const plat::Ref<WithdrawItem> self(this);
    m_binder->SetBtnClick("Button_CashOut", [self] {
        if (self) self->CashOutOnClick();
    });
    SetSprite(way);
    SetTextIfBound(*m_binder, "Text_Amount", "$" + DecimalText(info.amount));
    curLevel = CashLevelCounter();
    CheckStatus();
}

void WithdrawItem::SetStatus(WithdrawStatus status) {
    withdrawStatus = status;
    const std::pair<const char*, WithdrawStatus> panels[] = {{"locker", WithdrawStatus::Locker},
                                                             {"inprogress", WithdrawStatus::Inprogress},
                                                             {"task", WithdrawStatus::Task},
                                                             {"queue", WithdrawStatus::Queue},
                                                             {"completed", WithdrawStatus::Completed}};
    for (const auto& [name, state] : panels) SetActiveIfBound(*m_binder, name, state == status);
}

void WithdrawItem::SetSprite(int way) {
    if (auto* image = dynamic_cast<plat::Image*>(m_binder->GetObj("Image_ways")))
        SpriteManager::instance().SetSprite(image, way == static_cast<int>(WithDrawTypes::Paypal) ? "img_paypal"
                                                                                                   : "img_CashApp");
}

void WithdrawItem::FillQueue(int people, int nextLevel) {
    SetTextIfBound(*m_binder, "Text_InQueue", std::to_string(people));
    const int ahead = people - static_cast<int>(std::trunc(withdrawInfo.forward * static_cast<float>(people)));
    SetTextIfBound(*m_binder, "Text_InQueueString",
                   FormatTerm("WithdrawQueue", {std::to_string(people), std::to_string(ahead),
                                                std::to_string(nextLevel)}));
}

void WithdrawItem::FillTask(double seconds) {
    SetTextIfBound(*m_binder, "Text_Task",
                   FormatTerm("WithdrawTaskLevel",
                              {std::to_string(withdrawInfo.level), TimeUtil::FormatTime(seconds, "")}));
}

void WithdrawItem::CheckStatus() {
    const WithdrawInfo& w = withdrawInfo;
    if (curLevel < w.unlockLevel) {
        SetStatus(WithdrawStatus::Locker);
        SetTextIfBound(*m_binder, "Text_Level", std::to_string(w.unlockLevel));
        return;
    }
    if (WithdrawMgr::GetComplete(w)) {
        SetStatus(WithdrawStatus::Completed);
        return;
    }
    if (!WithdrawMgr::GetWithdrawType(w)) {
        SetStatus(WithdrawStatus::Inprogress);
        const double balance = CashServices().CashBalance();
        const double amount = static_cast<double>(w.amount);
        SetTextIfBound(*m_binder, "Text_Progress",
                       "$" + StringUtils::ThousandthDigit(balance, 2) + "/$" + StringUtils::ThousandthDigit(amount, 2));
        SetSliderIfBound(*m_binder, "Slider_Progress", amount > 0.0 ? balance / amount : 0.0);
        if (auto* button = m_binder->GetObj<plat::Button>("Button_CashOut")) button->SetInteractable(balance >= amount);
        return;
    }
    if (w.level < curLevel) {
        const int people = WithdrawMgr::GetPeople(w);
        if (people == 0) {
            SetStatus(WithdrawStatus::Completed);
            WithdrawMgr::SetComplete(w, true);
            return;
        }
        SetStatus(WithdrawStatus::Queue);
        FillQueue(people, curLevel + 1);
        return;
    }
    SetStatus(WithdrawStatus::Task);
    FillTask(w.taskTime);
    SetSliderIfBound(*m_binder, "Slider_TaskProgress", w.level > 0 ? static_cast<double>(curLevel) / w.level : 0.0);
    SetTextIfBound(*m_binder, "Text_TaskProgress", std::to_string(curLevel) + " / " + std::to_string(w.level));
}

void WithdrawItem::Update() {
    // Countdowns and queues count by the server's time; unsynced (a failed login) they stand still.
    if (!TimeUtil::IsSynced()) return;
    const float dt = plat::Time::deltaTime();
    if (withdrawStatus == WithdrawStatus::Task) {
        if (updateIntervalCountTime > 0.0f) {
            updateIntervalCountTime -= dt;
            taskRemainTime -= static_cast<double>(dt);
            return;
        }
        if (taskRemainTime <= 0.0 && WithdrawMgr::GetQueueBeginTime(withdrawInfo) == 0.0) {
            // The task failed: the tier starts over and, as at the model's own check, gets its debit back.
            WithdrawMgr::FailWithdrawTask(withdrawInfo);
            EventDispatcher::instance().DispatchEvent(EventNameDef::REFRESH_WITHDRAWITEMS);
        }
        updateIntervalCountTime = taskUpdateInterval;
        FillTask(std::max(0.0, taskRemainTime));
    } else if (withdrawStatus == WithdrawStatus::Queue) {
        if (updateIntervalCountTime > 0.0f) {
            updateIntervalCountTime -= dt;
            return;
        }
        updateIntervalCountTime = queueUpdateInterval;
        const int people = WithdrawMgr::GetPeople(withdrawInfo);
        if (people == 0) {
            SetStatus(WithdrawStatus::Completed);
            WithdrawMgr::SetComplete(withdrawInfo, true);
        } else {
            FillQueue(people, curLevel + 1);
        }
    }
}

void WithdrawItem::CashOutOnClick() {
    const auto way = static_cast<WithDrawTypes>(withDrawTypes);
    if (WithdrawMgr::GetAccount(way).empty()) {
        const plat::Ref<WithdrawItem> self(this);
        WithdrawAccountView::CreateView(way, [self](WithDrawTypes chosen) {
            if (self) self->RefreshAccount(static_cast<int>(chosen));
        });
        return;
    }
    CashOut();
}

void WithdrawItem::RefreshAccount(int way) {
    if (WithdrawAccount* bar = account.Get()) bar->UpdateWithDrawType(way);
    CashOut();
}

void WithdrawItem::CashOut() {
    if (!WithdrawMgr::CashOut(withdrawInfo)) {
        plat::Log::Warning("WithdrawItem: the cash-out of a tier was refused (balance short or not booked)");
        CheckStatus();
        return;
    }
    const int counter = CashLevelCounter();
    if (withdrawInfo.level < counter) {
        SetStatus(WithdrawStatus::Queue);
        if (WithdrawMgr::GetQueueBeginTime(withdrawInfo) == 0.0) WithdrawMgr::SetQueueBeginTime(withdrawInfo);
        FillQueue(WithdrawMgr::GetPeople(withdrawInfo), counter + 1);
    } else {
        SetStatus(WithdrawStatus::Task);
        taskRemainTime = SecondsUntil(withdrawInfo);
        FillTask(taskRemainTime);
    }
    auto& bus = EventDispatcher::instance();
    bus.DispatchEvent(EventNameDef::REFRESH_BALANCE);
    bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWITEMS);
    bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
}

} // namespace game
