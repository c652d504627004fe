#pragma once
// Culture-aware formatting in the manner of .NET, which the game's number and date texts follow. The culture is
// always an argument (or Culture::Current() read explicitly); nothing reads the C locale.
//
// Sections: 1. Culture  2. Numbers ("N", "G7", "G15")  3. DateTime (ticks, patterns, parsing)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- 1. Culture ----------------------------------------------------------------------------------------------

struct Culture {
    std::string name;             // "en-US", "id-ID", "pt-BR", "" for the invariant culture
    std::string groupSeparator;   // "," in en-US, "." in id-ID and pt-BR
    std::string decimalSeparator; // "." in en-US, "," in id-ID and pt-BR
    std::vector<int> groupSizes;  // {3}
    std::string negativeSign;     // "-"
    std::string shortDatePattern; // "M/d/yyyy", "dd/MM/yyyy", "dd/MM/yyyy"
    std::string longTimePattern;  // "h:mm:ss tt", "HH.mm.ss", "HH:mm:ss"
    std::string dateSeparator;    // "/"
    std::string timeSeparator;    // ":" ("." in id-ID)
    std::string amDesignator;     // "AM"
    std::string pmDesignator;     // "PM"

    // The invariant culture (en-US-like separators, "MM/dd/yyyy HH:mm:ss").
    static const Culture& Invariant();
    // A known culture by name ("en-US", "id-ID", "pt-BR", also "en", "id", "pt"); the invariant one otherwise.
    static const Culture& Get(std::string_view name);
    // The culture of the device language (from LC_ALL / LANG), unless SetCurrent chose another.
    static const Culture& Current();
    static void SetCurrent(std::string_view name);
    static void ResetCurrent();
};

// ---- 2. Numbers ----------------------------------------------------------------------------------------------

// "N<decimals>": group separators and exactly `decimals` decimals. A double is first taken to 15 significant
// digits, a float to 7 (as .NET Framework formats them), then rounded half away from zero.
std::string FormatN(double value, int decimals, const Culture& culture);
std::string FormatN(float value, int decimals, const Culture& culture);
std::string FormatN(long long value, int decimals, const Culture& culture);
// "G15" for a double, "G7" for a float: the shortest text of that many significant digits, exponent form
// ("1.234568E+07") when the exponent is >= the precision or <= -5.
std::string FormatG(double value, const Culture& culture);
std::string FormatG(float value, const Culture& culture);
// Parses a number as .NET's float parse with the culture's separators (sign, group separators, decimals,
// exponent); nullopt on anything else.
std::optional<double> ParseNumber(std::string_view text, const Culture& culture);

// ---- 3. DateTime ---------------------------------------------------------------------------------------------

// A date and time without a time zone, counted in ticks of 100 ns since 0001-01-01 00:00:00.
struct DateTime {
    int64_t ticks = 0;

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000; // 1970-01-01

    // Adding seconds or days rounds to the nearest millisecond (as .NET Framework does); results outside the years
    // 1..9999 are held at the nearest end.
    static DateTime FromUnixSeconds(double seconds);
    // Parts outside their ranges are held at their limits (day 31 of April is the 30th).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    double ToUnixSeconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 0 = Sunday
    DateTime Date() const; // midnight of the same day
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    auto operator<=>(const DateTime&) const = default;

    // Custom .NET patterns: yyyy yy MM M dd d HH H hh h mm m ss s fff tt, quoted literals, '/' and ':' as the
    // culture's separators. The standard one-letter patterns "d", "T", "G" use the culture's patterns.
    std::string ToString(std::string_view pattern, const Culture& culture) const;
    // Parses a text written with the culture's "G" pattern (short date, then long time), or with `pattern` when given.
    // Without a pattern it also reads the culture's short date alone and the sortable "yyyy-MM-dd HH:mm:ss",
    // "yyyy-MM-ddTHH:mm:ss" and "yyyy-MM-dd". Fields the pattern lacks default to 0001-01-01 00:00:00.
    static std::optional<DateTime> Parse(std::string_view text, const Culture& culture, std::string_view pattern = {});
};

} // namespace plat
