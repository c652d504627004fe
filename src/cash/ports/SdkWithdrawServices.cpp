/*
 * Answers the cash subsystem's balance, user and reminder requests through the SDK, and picks
 * which implementation callers get. Each call goes straight to the SDK, and nothing is cached
 * here.
 */
#include "cash/ports/WithdrawServicesPort.h"

#include "framework/RewardTypes.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

namespace game {

WithdrawServicesPort& CashServices() {
    // Looked up on every call, so services installed later take over from the fallback, which is
    // built once on first need.
    if (auto* installed = WithdrawServices::Get()) return *installed;
    static SdkWithdrawServices sdk;
    return sdk;
}

double SdkWithdrawServices::Balance(int type) {
    return Tarnwick::SDK::FetchBalance(type, 0).amount;
}

bool SdkWithdrawServices::IsCashUser() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    // Without a user record the player counts as no cash user.
    return user != nullptr && user->reward();
}

bool SdkWithdrawServices::Increase(int type, double amount) {
    // Starts false, so a booking counts only when the callback reports success. The callback holds
    // a reference to this local.
    bool booked = false;
    // The value service answers before the call returns.
    Tarnwick::SDK::Increase(type, 0, amount,
                            [&booked](const Oriel::SettleResponseBean& r) { booked = r.success; });
    return booked;
}

std::string SdkWithdrawServices::UserKey() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    return user != nullptr ? user->uk.value_or("") : "";
}

void SdkWithdrawServices::AddNotification(const std::string& uniqueId, float delay, const std::string& title,
                                          const std::string& body, const std::string& data,
                                          std::function<void(bool, std::string)> done) {
    Tarnwick::SDK::AddNotification(uniqueId, delay, title, body, data, std::move(done));
}

} // namespace game
