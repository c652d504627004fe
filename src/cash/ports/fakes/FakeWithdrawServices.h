#pragma once
// FakeWithdrawServices: cash and coin balances in memory, a settable user kind, every credit and reminder recorded; credits can be made to fail.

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

    double Balance(int type) override { return type == 8 ? balance : coins; }
    bool IsCashUser() override { return cashUser; }
    // Cash credits go to `credits`, coin credits to `coinCredits`.
    bool Increase(int type, double amount) override {
        (type == 8 ? credits : coinCredits).push_back(amount);
        if (failCredits) return false;
        (type == 8 ? balance : coins) += amount;
        return true;
    }
    std::string UserKey() override { return userKey; }
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, std::function<void(bool, std::string)> done) override {
        reminders.push_back({uniqueId, delay, title, body, data});
        if (done) done(!failReminders, failReminders ? "no push token" : "");
    }

    double balance = 0.0; // cash
    double coins = 0.0;
    bool cashUser = true;
    bool failCredits = false;
    bool failReminders = false;
    std::string userKey = "uk1";
    std::vector<double> credits;
    std::vector<double> coinCredits;
    std::vector<Reminder> reminders;
};

} // namespace game
