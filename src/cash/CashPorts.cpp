#include "cash/CashPorts.h"

#include "cash/WithdrawMgr.h"
#include "cash/ports/WithdrawServicesPort.h"

#include "sdk/device/SDK.h"

#include <memory>

namespace game {

void WithdrawHooksAdapter::CheckWithdrawItemStatue() {
    WithdrawMgr::CheckWithdrawItemStatue();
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
    out.exchangeRate = entry.exchangeRate;
    out.symbol = entry.symbol;
    return out;
}

void CashPorts::Install() {
    CountryExchangeSource::Install(std::make_shared<SdkCountryExchange>());
    WithdrawServices::Install(std::make_shared<SdkWithdrawServices>());
}

WithdrawHooksPort* CashPorts::Hooks() {
    static WithdrawHooksAdapter adapter;
    return &adapter;
}

} // namespace game
