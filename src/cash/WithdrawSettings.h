#pragma once
// The preference keys of the withdrawal models and the settings the withdrawal screens share.

namespace game {

struct WithdrawSettings {
    // ---- Shared settings ----
    static constexpr const char* kAccountSuffix = "Account";                  // payout way name + "Account"
    static constexpr const char* kCashTodayWithdrawType = "CashTodayWithdrawType";
    static constexpr const char* kShowRedPoint = "showRedPoint";
    // The stored key keeps the spelling saved preferences already have.
    static constexpr const char* kExtraRewardMultipleListIndex = "ExtraRewardMutipleListIndex";

    // ---- Per-tier model: key name + "<amount>-<type>-<withDrawTypes>" ----
    static constexpr const char* kBeginTime = "WITHDRAW_BEGIN_TIME";
    static constexpr const char* kTaskEndTime = "WITHDRAW_TASK_END_TIME";
    static constexpr const char* kComplete = "WITHDRAW_COMPLETE";
    static constexpr const char* kQueueTime = "WITHDRAW_QUEUE_TIME";
    static constexpr const char* kIsInTask = "WITHDRAW_IS_IN_TASK";
    static constexpr const char* kPassLevelsSubPeople = "WITHDRAW_PASSLEVELSSUBPEOPLE";
    // Keyed "<amount>-<type>" only: cashed out on any payout way.
    static constexpr const char* kCashOut = "WITHDRAW_CASHOUT";
    static constexpr const char* kNoTaskEndTime = "[]";

    // ---- Daily-cash model ----
    static constexpr const char* kEveryDayCash = "WITHDRAW_EVENYDAYCASH";
    static constexpr const char* kBeginCashDayTicks = "WITHDRAW_BEGIN_CASH_DAY_TICKS";
    // Where a stored period list that does not read is kept, so that nothing stored is lost.
    static constexpr const char* kEveryDayCashUnread = "WITHDRAW_EVENYDAYCASH.unread";

    // ---- Reminder ----
    static constexpr const char* kReminderId = "WithdrawNextDayTips";
    static constexpr const char* kReminderTitle = "Withdraw Now";
    static constexpr const char* kReminderBody = "The countdown is over!!! Come and withdraw your money!";
    static constexpr const char* kReminderLog = "添加推送：{0}_{1}";
};

} // namespace game
