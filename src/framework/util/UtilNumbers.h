#pragma once
// Util (numbers): money formats, whole-number and two-decimal conversions, and uniform draws from the random
// service. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::Util {

// Not cash: ThousandthDigit(value, decimals). Cash: the country exchange symbol directly followed by
// NumberToUnit(value) when the country is "id", else by ThousandthDigit(value, decimals).
std::string CurrencyFormat(bool isCash, double value, int decimals);
std::string CurrencyFormat(bool isCash, float value, int decimals);
// The cash form without the symbol.
std::string CurrencyFormatNoSymbol(double value, int decimals);
std::string CurrencyFormatNoSymbol(float value, int decimals);

// Numbers rounded to the nearest whole number (ties to the even one) and clamped to the type's range; texts of
// decimal digits with optional blanks around and a sign, nullopt for anything else.
int32_t Int(double value);
std::optional<int32_t> Int(std::string_view text);
int64_t Long(double value);
std::optional<int64_t> Long(std::string_view text);
// Rounded to 2 decimals (ties away from zero).
float Float(double value);
std::optional<float> Float(std::string_view text);

// A uniform integer in [min, max) and a uniform real in [min, max], from the random service.
int Random(int min, int max);
float Random(float min, float max);

} // namespace game::Util
