#pragma once
// WithdrawServicesPort: what the cash subsystem asks of the SDK: the balances of the value service, the user kind, credits
// and debits of it, the user key, and the scheduling of a push reminder. SdkWithdrawServices answers through the
// SDK facade and is what the models use when nothing else is installed; tests install a recording fake.

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace game {

class WithdrawServicesPort {
public:
    virtual ~WithdrawServicesPort() = default;
    // The balance of a reward type (id 0): 8 is cash in the player's currency, 0 coins.
    virtual double Balance(int type) = 0;
    double CashBalance() { return Balance(8); }
    // The SDK user record's `reward` flag: true for a cash user.
    virtual bool IsCashUser() = 0;
    // Credits (or, negative, debits) the balance of a reward type (8 cash, 0 coins); true when the value service
    // booked it.
    virtual bool Increase(int type, double amount) = 0;
    bool IncreaseCash(double amount) { return Increase(8, amount); }
    // The user key of the SDK's user record; empty before login.
    virtual std::string UserKey() = 0;
    // Schedules a push message to this device after `delay` seconds; `done` gets the success flag and error text.
    virtual void AddNotification(const std::string& uniqueId, float delay, const std::string& title,
                                 const std::string& body, const std::string& data,
                                 std::function<void(bool, std::string)> done) = 0;
};

using WithdrawServices = PortSlot<WithdrawServicesPort>;

// The installed services, else the SDK facade's.
WithdrawServicesPort& CashServices();

// The SDK facade's answers.
class SdkWithdrawServices final : public WithdrawServicesPort {
public:
    double Balance(int type) override;
    bool IsCashUser() override;
    bool Increase(int type, double amount) override;
    std::string UserKey() override;
    void AddNotification(const std::string& uniqueId, float delay, const std::string& title, const std::string& body,
                         const std::string& data, std::function<void(bool, std::string)> done) override;
};

} // namespace game
