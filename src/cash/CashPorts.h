#pragma once
// The cash subsystem's side of the ports: the won level's four withdrawal hooks over WithdrawMgr, the country
// exchange entry over the SDK facade, and the one call that installs them for the game's boot.

#include "framework/ports/CountryExchangePort.h"
#include "match3/ports/GamePorts.h"

namespace game {

// The four hooks of a won level, in the order the level end calls them, forwarded to WithdrawMgr.
class WithdrawHooksAdapter final : public WithdrawHooksPort {
public:
    void CheckWithdrawItemStatus() override;
    void SetAllPassLevelSubPeople() override;
    void AddLevel() override;
    void PassLevelCheckCashTodayStatus() override;
};

// The player's country exchange entry as SDK::GetCountryExchange reports it; a rate of 0 or less (before the
// value service's login) reads as 1.
class SdkCountryExchange final : public CountryExchangePort {
public:
    CountryExchange GetCountryExchange() const override;
};

class CashPorts {
public:
    CashPorts() = delete;
    // Installs the country exchange source (SdkCountryExchange) and the SDK's withdrawal services; the boot
    // calls it once before the first money text is drawn.
    static void Install();
    // Uninstalls both (tests, the boot's reset).
    static void Reset();
    // The hooks a level session's end hands the won level to (one process-wide adapter).
    static WithdrawHooksPort* Hooks();
};

} // namespace game
