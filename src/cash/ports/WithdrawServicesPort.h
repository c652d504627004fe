#pragma once
// WithdrawServicesPort: what the withdrawal models ask of the SDK: the cash balance of the value service, credits
// and debits of it, the user key, and the scheduling of a push reminder. SdkWithdrawServices answers through the
// SDK facade and is what the models use when nothing else is installed; tests install a recording fake.

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace game {

class WithdrawServicesPort {
public:
    virtual ~WithdrawServicesPort() = default;
    // The cash balance (reward type 8, id 0) in the player's currency.
    virtual double CashBalance() = 0;
    // Credits (or, negative, debits) the cash balance; true when the value service booked it.
    virtual bool IncreaseCash(double amount) = 0;
    // The user key of the SDK's user record; empty before login.
    virtual std::string UserKey() = 0;
    // Schedules a push message to this device after `delay` seconds; `done` gets the success flag and error text.
    virtual void AddNotification(const std::string& uniqueId, float delay, const std::string& title,
                                 const std::string& body, const std::string& data,
                                 std::function<void(bool, std::string)> done) = 0;
};

using WithdrawServices = PortSlot<WithdrawServicesPort>;

// The SDK facade's answers.
class SdkWithdrawServices final : public WithdrawServicesPort {
public:
    double CashBalance() override;
    bool IncreaseCash(double amount) override;
    std::string UserKey() override;
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, std::function<void(bool, std::string)> done) override;
};

} // namespace game
