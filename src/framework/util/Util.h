#pragma once
// Util: the device language code used as the country switch, money formats, the payout account check, whole-day
// date differences, and a few small conversions. Static; main thread only.

#include "framework/RewardTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Util {
public:
    Util() = delete;

    // The language code the short number form switches on ("id" for Indonesian).
    static constexpr const char* kShortFormCountry = "id";

    // The localisation package's code of the current language, read anew on every call.
    static std::string GetCountryCode();

    // Not cash: ThousandthDigit(value, decimals). Cash: the country exchange symbol directly followed by
    // NumberToUnit(value) when the country is "id", else by ThousandthDigit(value, decimals).
    static std::string CurrencyFormat(bool isCash, double value, int decimals);
    static std::string CurrencyFormat(bool isCash, float value, int decimals);
    // The cash form without the symbol.
    static std::string CurrencyFormatNoSymbol(double value, int decimals);
    static std::string CurrencyFormatNoSymbol(float value, int decimals);

    // Whether `account` is acceptable for the payout service `type`: never when empty; CashApp up to 20
    // characters; DANA "08" and 7 to 12 more digits; Pix, OVO and Livin any text; other services an e-mail address.
    static bool CheckAvailable(std::string_view account, WithDrawTypes type);

    // Whole days of (end - start), cut toward zero; both texts are dates in the current culture's general
    // format (or its short date, or "yyyy-MM-dd[ HH:mm:ss]"). nullopt, and one log line, when one is no date.
    static std::optional<int> DateDiff(std::string_view start, std::string_view end);

    // Lower-case hexadecimal MD5 of the text's bytes.
    static std::string md5(std::string_view text);
    // The MD5 of a file's bytes; nullopt with "md5file() fail, error:" logged when it cannot be read.
    static std::optional<std::string> md5file(const std::string& path);
    // The text after the last "_" (the whole text when there is none).
    static std::string Uid(std::string_view text);
    // A uniform integer in [min, max) and a uniform real in [min, max], from the random service.
    static int Random(int min, int max);
    static float Random(float min, float max);
    // Milliseconds since 1970-01-01 UTC by the wall clock.
    static int64_t GetTime();
};

} // namespace game
