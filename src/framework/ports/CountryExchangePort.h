#pragma once
// CountryExchangePort: the player's country exchange entry as the SDK facade reports it after login. The money
// formats read its symbol.

#include "framework/CountryExchange.h"
#include "framework/ports/PortSlot.h"

namespace game {

class CountryExchangePort {
public:
    virtual ~CountryExchangePort() = default;
    // The entry of the player's country (an empty entry before login).
    virtual CountryExchange GetCountryExchange() const = 0;
};

// Install point; with nothing installed the formats use an empty entry (no symbol).
using CountryExchangeSource = PortSlot<CountryExchangePort>;

} // namespace game
