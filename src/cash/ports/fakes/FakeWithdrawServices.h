#pragma once
// FakeWithdrawServices: a cash balance in memory, every credit and reminder recorded; credits can be made to fail.

#include "cash/ports/WithdrawServicesPort.h"

#include <string>
#include <vector>

namespace game {

class FakeWithdrawServices final : public WithdrawServicesPort {
public:
    struct Reminder {
        std::string uniqueId;
        float delay = 0.0f;
        std::string title, body, data;
    };

    double CashBalance() override { return balance; }
    bool IncreaseCash(double amount) override {
        credits.push_back(amount);
        if (failCredits) return false;
        balance += amount;
        return true;
    }
    std::string UserKey() override { return userKey; }
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, std::function<void(bool, std::string)> done) override {
        reminders.push_back({uniqueId, delay, title, body, data});
        if (done) done(!failReminders, failReminders ? "no push token" : "");
    }

    double balance = 0.0;
    bool failCredits = false;
    bool failReminders = false;
    std::string userKey = "uk1";
    std::vector<double> credits;
    std::vector<Reminder> reminders;
};

} // namespace game
