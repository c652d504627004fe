#pragma once
// CountryExchange: the player's country exchange entry of the value service. Amounts held in base units are
// multiplied by `exchangeRate` for display and written after `symbol`. The framework owns the record because
// the money formats below the value service read it; the value service uses this same type.

#include <string>

namespace game {

struct CountryExchange {
    std::string code;          // country or language codes served by the entry
    float exchangeRate = 1.0f; // display units per base unit
    std::string symbol;        // currency symbol written directly before money amounts
};

} // namespace game
