#pragma once
// Util (names and texts): the device language code used as the country switch, the payout account check, the
// part of an identifier after its last "_", and the MD5 of a text. Main thread only.

#include "framework/RewardTypes.h"

#include <string>
#include <string_view>

namespace game::Util {

// The language code the short number form switches on ("id" for Indonesian).
inline constexpr const char* kShortFormCountry = "id";

// The localisation package's code of the current language, read anew on every call.
std::string GetCountryCode();

// Whether `account` is acceptable for the payout service `type`: never when empty; CashApp up to 20
// characters; DANA "08" and 7 to 12 more digits; Pix, OVO and Livin any text; other services an e-mail address.
bool CheckAvailable(std::string_view account, WithDrawTypes type);

// The text after the last "_" (the whole text when there is none).
std::string Uid(std::string_view text);

// Lower-case hexadecimal MD5 of the text's bytes.
std::string md5(std::string_view text);

} // namespace game::Util
