/*
 * Connects the cash code to the rest of the game through thin adapters: the hook calls go straight
 * to WithdrawMgr's static methods, and the exchange entry is copied field by field from the SDK's
 * type into the game's own. Install and Reset work as a pair on the same two port sources.
 */
#include "cash/CashPorts.h"

#include "cash/ShowCurrencyItem.h"
#include "cash/WithdrawMgr.h"
#include "cash/ports/WithdrawServicesPort.h"

#include "sdk/device/SDK.h"

#include <memory>

namespace game {

void WithdrawHooksAdapter::CheckWithdrawItemStatus() {
    WithdrawMgr::CheckWithdrawItemStatus();
}

void WithdrawHooksAdapter::SetAllPassLevelSubPeople() {
    WithdrawMgr::SetAllPassLevelSubPeople();
}

void WithdrawHooksAdapter::AddLevel() {
    WithdrawMgr::AddLevel();
}

void WithdrawHooksAdapter::PassLevelCheckCashTodayStatus() {
    WithdrawMgr::PassLevelCheckCashTodayStatus();
}

CountryExchange SdkCountryExchange::GetCountryExchange() const {
    const Oriel::CountryExchange entry = Tarnwick::SDK::GetCountryExchange();
    CountryExchange out;
    out.code = entry.code;
    // A rate that is not above zero, NaN included, becomes 1, so the entry handed out has a
    // positive rate.
    out.exchangeRate = entry.exchangeRate > 0.0f ? entry.exchangeRate : 1.0f;
    out.symbol = entry.symbol;
    return out;
}

void CashPorts::Install() {
    RegisterCashComponents();
    CountryExchangeSource::Install(std::make_shared<SdkCountryExchange>());
    WithdrawServices::Install(std::make_shared<SdkWithdrawServices>());
}

void CashPorts::Reset() {
    CountryExchangeSource::Reset();
    WithdrawServices::Reset();
}

WithdrawHooksPort* CashPorts::Hooks() {
    // Built on the first call and kept until the program ends; callers must not delete it.
    static WithdrawHooksAdapter adapter;
    return &adapter;
}

} // namespace game
