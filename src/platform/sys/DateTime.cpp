// DateTime: ticks of 100 ns since 0001-01-01 on the proleptic Gregorian calendar, with .NET's date arithmetic,
// its custom format patterns and an exact parser for them. There is no time zone: a DateTime is whatever clock
// its maker meant (the server clock's UTC+8, the device's local time, ...).

#include "platform/sys/AsciiCase.h"
#include "platform/sys/Culture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace plat {

namespace {

constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kTicksPerSecond = DateTime::kTicksPerSecond;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
// A day is 864,000,000,000 ticks, far beyond 32 bits. Keeping these constants int64_t also makes
// products such as hour * kTicksPerHour 64-bit when the other operand is a plain int.
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// Each cycle is 365 days a year plus its leap days: 97 in 400 years, 24 in 100 and 1 in 4. Four
// 100-year cycles make 146,096 days, one short of the 400-year cycle, which is why DateFromTicks
// has to correct a quotient of 4.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Counts the days from 0001-01-01 to 10000-01-01, the first date out of range, so kMaxTicks is the
// tick just before it.
constexpr int64_t kDaysTo10000 = 3'652'059;
constexpr int64_t kMaxTicks = kDaysTo10000 * kTicksPerDay - 1; // 9999-12-31 23:59:59.9999999
constexpr int kTwoDigitYearMax = 2029;                         // "yy" 00..29 read as 2000..2029, 30..99 as 1930..1999

// Days of the year that precede each month, indexed by month - 1. The thirteenth entry is the
// length of the year: it gives December its length in DaysInMonth and ends the month search in
// DateFromTicks.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Names for "MMM", "MMMM", "ddd" and "dddd". Only English ones are known (the invariant culture's).
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because the index is the number DayOfWeek() returns; ToString indexes with it
// and Build compares a parsed name's index against it.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must already be 1 to 12, since it indexes the table unchecked. February 2024 gives 60
// - 31 = 29.
int DaysInMonth(int year, int month) {
    const auto& table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[static_cast<size_t>(month)] - table[static_cast<size_t>(month - 1)];
}

// Whole days since 0001-01-01, which is day 0. Leap days are counted over the completed years
// only, and the table accounts for the current year's. For 2024-02-29, y is 2023: 738395 + 505 -
// 20 + 5 + 31 + 29 - 1 = 738944.
int64_t DaysFromDate(int year, int month, int day) {
    const auto& table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[static_cast<size_t>(month - 1)] + day - 1;
}

struct DateParts {
    int year, month, day;
};

// The inverse of DaysFromDate: it peels off 400-, 100-, 4- and 1-year cycles, leaving n as the
// zero-based day of the year. Day 738944 gives 5, 0, 5 and 3 cycles with n = 59, so the year is
// 2000 + 0 + 20 + 3 + 1 = 2024 and the date February 29.
DateParts DateFromTicks(int64_t ticks) {
    int n = static_cast<int>(ticks / kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // Day 146096 of the cycle divided by 36524 is 4, which would put December 31 of the 400th year
    // into the next year.
    if (y100 == 4) y100 = 3; // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // Day 1460 of a 4-year cycle divided by 365 is 4 in the same way; held at 3, it leaves n =
    // 365, December 31 of the leap year.
    if (y1 == 4) y1 = 3; // the last day of a leap year
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const auto& table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // No month is longer than 31 days, so n / 32 never overshoots and the loop only has to step
    // forward. Day 31 starts at month 1, meets table[1] = 31 and moves on to February.
    int month = (n >> 5) + 1;
    while (n >= table[static_cast<size_t>(month)]) ++month;
    return {year, month, n - table[static_cast<size_t>(month - 1)] + 1};
}

// The range is checked before the cast because converting an out-of-range floating value to an
// integer is undefined. The negated comparison sends NaN to 0 as well.
int64_t ClampTicks(long double ticks) {
    if (!(ticks > 0)) return 0;
    if (ticks > static_cast<long double>(kMaxTicks)) return kMaxTicks;
    return static_cast<int64_t>(ticks);
}

// Adds `value` units of `msPerUnit` milliseconds, rounded to the nearest millisecond as .NET Framework does; a
// result outside 0001..9999 is held at the nearest end.
DateTime AddRounded(int64_t ticks, double value, double msPerUnit) {
    // NaN leaves the time unchanged, while an infinite value passes through the rounding and is
    // clamped to one end of the range.
    if (std::isnan(value)) return DateTime{ticks};
    const long double ms = static_cast<long double>(value) * msPerUnit;
    // Halves round away from zero: 0.0625 s is 62.5 ms and becomes 63 ms, and -0.0625 s becomes
    // -63 ms. Only the added amount is rounded, so ticks below a millisecond in the starting time
    // survive.
    const long double rounded = ms >= 0 ? std::floor(ms + 0.5L) : std::ceil(ms - 0.5L);
    return DateTime{ClampTicks(static_cast<long double>(ticks) + rounded * kTicksPerMs)};
}

// Zeros are only ever added: a value wider than `width` is kept whole, so 2024 at width 3 stays
// "2024".
std::string Padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

// The pattern a standard one-letter format stands for, or the pattern itself.
std::string ExpandStandard(std::string_view pattern, const Culture& culture) {
    // An empty pattern means the same as "G". Other single letters, such as "M", are passed on as
    // custom patterns; to get the bare day number instead of the short date, a caller writes "%d",
    // since '%' is skipped later.
    if (pattern.empty() || pattern == "G") return culture.shortDatePattern + " " + culture.longTimePattern;
    if (pattern == "d") return culture.shortDatePattern;
    if (pattern == "T") return culture.longTimePattern;
    return std::string(pattern);
}

// `pos` must lie inside the pattern. For "yyyy-MM" at 0 the answer is 4.
size_t RepeatCount(std::string_view pattern, size_t pos) {
    size_t n = 1;
    while (pos + n < pattern.size() && pattern[pos + n] == pattern[pos]) ++n;
    return n;
}

// Reads a quoted literal that starts at `pos` (on the quote); answers the text and moves `pos` past the closing
// quote. A backslash inside escapes the next character.
std::string QuotedLiteral(std::string_view pattern, size_t& pos) {
    const char quote = pattern[pos++];
    std::string text;
    // A literal without its closing quote runs to the end of the pattern and is not an error.
    while (pos < pattern.size() && pattern[pos] != quote) {
        if (pattern[pos] == '\\' && pos + 1 < pattern.size()) ++pos;
        text.push_back(pattern[pos++]);
    }
    if (pos < pattern.size()) ++pos;
    return text;
}

// Both pattern loops take any other character as literal text. A letter added here needs a case in
// both switches: without one, ParseWith rejects the text and ToString writes nothing for it.
bool IsTokenLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F' ||
           c == 't';
}

// ---- Parsing ----------------------------------------------------------------------------------------------------

struct Parsed {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int64_t fractionTicks = 0;
    int dayOfWeek = -1;
    int designator = -1; // 0 AM, 1 PM
    bool twelveHour = false;
};

// A cursor over the text. Each matching method moves it only on success, so a caller can try one
// alternative after another from the same place.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}
    bool AtEnd() const { return m_pos == m_text.size(); }

    // Between `minDigits` and `maxDigits` decimal digits.
    bool Digits(size_t minDigits, size_t maxDigits, int& value) {
        size_t n = 0;
        int64_t v = 0;
        while (n < maxDigits && m_pos + n < m_text.size() &&
               std::isdigit(static_cast<unsigned char>(m_text[m_pos + n]))) {
            v = v * 10 + (m_text[m_pos + n] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        m_pos += n;
        value = static_cast<int>(v);
        return true;
    }

    bool Literal(std::string_view literal, bool ignoreCase = false) {
        // substr shortens the view near the end of the text, which the size check then turns into
        // a mismatch. An empty literal matches without moving.
        const std::string_view here = m_text.substr(m_pos, literal.size());
        if (here.size() != literal.size()) return false;
        if (ignoreCase ? !AsciiEqualsIgnoreCase(here, literal) : here != literal) return false;
        m_pos += literal.size();
        return true;
    }

    bool White() {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        return m_pos > start;
    }

    // One of `names`, longest match first so "June" never stops at "Jun"; answers its index.
    bool Name(const char* const* names, size_t count, bool abbreviated, int& index) {
        for (size_t i = 0; i < count; ++i) {
            const std::string_view full(names[i]);
            // The short form is the first three letters of the full name, compared without regard
            // to case.
            if (Literal(abbreviated ? full.substr(0, 3) : full, true)) {
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// Checks only the shape of the text and collects the fields; ranges are left to Build. After a
// failure `out` may be partly filled, so each attempt needs a fresh Parsed.
bool ParseWith(std::string_view text, std::string_view pattern, const Culture& culture, Parsed& out) {
    Reader in(text);
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            if (!in.Literal(QuotedLiteral(pattern, i))) return false;
            continue;
        }
        // A backslash that ends the pattern has nothing to escape and falls through to be matched
        // as itself.
        if (c == '\\' && i + 1 < pattern.size()) {
            if (!in.Literal(pattern.substr(i + 1, 1))) return false;
            i += 2;
            continue;
        }
        if (c == '%') {
            ++i;
            continue;
        }
        // A run of spaces in the pattern matches a run of any whitespace in the text, whatever the
        // two lengths, but at least one character must be there.
        if (c == ' ') {
            if (!in.White()) return false;
            while (i < pattern.size() && pattern[i] == ' ') ++i;
            continue;
        }
        if (c == ':' || c == '/') {
            if (!in.Literal(c == ':' ? culture.timeSeparator : culture.dateSeparator)) return false;
            ++i;
            continue;
        }
        if (!IsTokenLetter(c)) {
            if (!in.Literal(pattern.substr(i, 1))) return false;
            ++i;
            continue;
        }
        const size_t len = RepeatCount(pattern, i);
        // The index moves past the whole token here, so the cases below work from `c` and `len`
        // alone.
        i += len;
        // One letter takes one or two digits, a doubled letter exactly two.
        const size_t minDigits = len == 1 ? 1 : 2;
        bool ok = true;
        switch (c) {
        case 'y':
            if (len <= 2) {
                int yy = 0;
                ok = in.Digits(minDigits, 2, yy);
                // Both the century and the cut-off come from kTwoDigitYearMax: 2029 gives 2000 and
                // 29, so 29 becomes 2029 and 30 becomes 2000 - 100 + 30 = 1930.
                const int century = (kTwoDigitYearMax / 100) * 100;
                out.year = yy <= kTwoDigitYearMax % 100 ? century + yy : century - 100 + yy;
            } else {
                // Three or more letters demand exactly that many digits, so "yyyy" refuses "99".
                ok = in.Digits(len, len, out.year);
            }
            break;
        case 'M':
            if (len <= 2) {
                ok = in.Digits(minDigits, 2, out.month);
            } else {
                int index = 0;
                ok = in.Name(kMonthNames, 12, len == 3, index);
                out.month = index + 1;
            }
            break;
        case 'd':
            if (len <= 2) {
                ok = in.Digits(minDigits, 2, out.day);
            } else {
                ok = in.Name(kDayNames, 7, len == 3, out.dayOfWeek);
            }
            break;
        case 'H':
            ok = in.Digits(minDigits, 2, out.hour);
            break;
        case 'h':
            ok = in.Digits(minDigits, 2, out.hour);
            out.twelveHour = true;
            break;
        case 'm':
            ok = in.Digits(minDigits, 2, out.minute);
            break;
        case 's':
            ok = in.Digits(minDigits, 2, out.second);
            break;
        case 'f':
        case 'F': {
            const size_t width = std::min<size_t>(len, 7);
            int fraction = 0;
            size_t got = 0;
            int digit = 0; // one at a time, so the count is known
            // Digits are gathered up to seven, the resolution of a tick. 'f' insists on the full
            // width, while 'F' accepts fewer or none.
            while (got < width && in.Digits(1, 1, digit)) {
                fraction = fraction * 10 + digit;
                ++got;
            }
            if (c == 'f' && got != width) return false;
            // Scales the digits to ticks: "25" read by "ff" becomes 2,500,000, a quarter of a
            // second.
            for (size_t k = got; k < 7; ++k) fraction *= 10;
            out.fractionTicks = fraction;
            break;
        }
        case 't': {
            const std::string_view am(culture.amDesignator), pm(culture.pmDesignator);
            if (len == 1) {
                // Empty designators are skipped because Literal accepts an empty string, which
                // would report AM for any text.
                if (!am.empty() && in.Literal(am.substr(0, 1), true)) {
                    out.designator = 0;
                } else if (!pm.empty() && in.Literal(pm.substr(0, 1), true)) {
                    out.designator = 1;
                } else {
                    ok = false;
                }
            } else if (!am.empty() && in.Literal(am, true)) {
                out.designator = 0;
            } else if (!pm.empty() && in.Literal(pm, true)) {
                out.designator = 1;
            } else {
                ok = false;
            }
            break;
        }
        default:
            ok = false;
        }
        if (!ok) return false;
    }
    // Text left over after the pattern is a mismatch, so a date-only pattern does not accept a
    // date followed by a time.
    return in.AtEnd();
}

// Every range is checked here because FromParts clamps instead of failing: February 30 would
// otherwise quietly become the last day of February.
std::optional<DateTime> Build(const Parsed& p) {
    int hour = p.hour;
    if (p.designator >= 0) {
        if (hour < 0 || hour > 12) return std::nullopt;
        // The remainder turns 12 into 0 before the PM half is added: 12 AM is 0, 12 PM is 12 and 3
        // PM is 15.
        hour = hour % 12 + (p.designator == 1 ? 12 : 0);
    }
    // The month has to be known good before the next line uses it as a table index in DaysInMonth.
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12) return std::nullopt;
    if (p.day < 1 || p.day > DaysInMonth(p.year, p.month)) return std::nullopt;
    if (hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    DateTime result = DateTime::FromParts(p.year, p.month, p.day, hour, p.minute, p.second);
    // At most 9,999,999 ticks are added, less than one second, so no other field can change.
    result.ticks += p.fractionTicks;
    // A weekday name must agree with the date: "Mon" with 2024-02-29, a Thursday, is refused.
    if (p.dayOfWeek >= 0 && p.dayOfWeek != result.DayOfWeek()) return std::nullopt;
    return result;
}

} // namespace

// Inherits AddRounded's rules: the result is rounded to a millisecond, held within years 1 to
// 9999, and NaN gives the epoch itself.
DateTime DateTime::FromUnixSeconds(double seconds) {
    return AddRounded(kUnixEpochTicks, seconds, 1000.0);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // The day is clamped last of the three, as its limit depends on the year and month already
    // being in range: 2023-02-31 becomes 2023-02-28.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    hour = std::clamp(hour, 0, 23);
    minute = std::clamp(minute, 0, 59);
    second = std::clamp(second, 0, 59);
    return DateTime{DaysFromDate(year, month, day) * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
                    second * kTicksPerSecond};
}

double DateTime::ToUnixSeconds() const {
    // Subtracting as integers first keeps the difference exact; only the conversion and division
    // round. Around present-day dates a double resolves about 0.24 microseconds, so single ticks
    // can be lost.
    return static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(kTicksPerSecond);
}

int DateTime::Year() const {
    return DateFromTicks(ticks).year;
}
int DateTime::Month() const {
    return DateFromTicks(ticks).month;
}
int DateTime::Day() const {
    return DateFromTicks(ticks).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks / kTicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks / kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks / kTicksPerSecond % 60);
}
int DateTime::DayOfWeek() const {
    // Day 738944 (2024-02-29) gives 738945 % 7 = 4, Thursday.
    return static_cast<int>((ticks / kTicksPerDay + 1) % 7);
} // 0001-01-01: Monday
DateTime DateTime::Date() const {
    return DateTime{ticks - ticks % kTicksPerDay};
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddRounded(ticks, seconds, 1000.0);
}
DateTime DateTime::AddDays(double days) const {
    return AddRounded(ticks, days, 86'400'000.0);
}

// Walks the pattern by the same token rules as ParseWith, with the date split once up front rather
// than once per token.
std::string DateTime::ToString(std::string_view pattern, const Culture& culture) const {
    const std::string expanded = ExpandStandard(pattern, culture);
    const std::string_view p(expanded);
    const DateParts date = DateFromTicks(ticks);
    const int hour = Hour();
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'' || c == '"') {
            out += QuotedLiteral(p, i);
            continue;
        }
        if (c == '\\' && i + 1 < p.size()) {
            out.push_back(p[i + 1]);
            i += 2;
            continue;
        }
        if (c == '%') {
            ++i;
            continue;
        }
        if (c == ':' || c == '/') {
            out += c == ':' ? culture.timeSeparator : culture.dateSeparator;
            ++i;
            continue;
        }
        if (!IsTokenLetter(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        const size_t len = RepeatCount(p, i);
        i += len;
        // Numeric fields other than years and fractions are padded to two digits at most, so "HHH"
        // prints like "HH".
        const int width = len >= 2 ? 2 : 1;
        switch (c) {
        case 'y':
            if (len <= 2) {
                out += Padded(date.year % 100, static_cast<int>(len));
            } else {
                out += Padded(date.year, static_cast<int>(len));
            }
            break;
        case 'M':
            if (len <= 2) {
                out += Padded(date.month, width);
            } else {
                const std::string name = kMonthNames[date.month - 1];
                out += len == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'd':
            if (len <= 2) {
                out += Padded(date.day, width);
            } else {
                const std::string name = kDayNames[DayOfWeek()];
                out += len == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'H':
            out += Padded(hour, width);
            break;
        case 'h':
            // The 12-hour clock has no 0: hours 0 and 12 both print as 12, and 13 prints as 1.
            out += Padded(hour % 12 == 0 ? 12 : hour % 12, width);
            break;
        case 'm':
            out += Padded(Minute(), width);
            break;
        case 's':
            out += Padded(Second(), width);
            break;
        case 'f':
        case 'F': {
            const int digits = static_cast<int>(std::min<size_t>(len, 7));
            int64_t fraction = ticks % kTicksPerSecond;
            // Cuts off the extra digits without rounding, so .1299999 with "ff" prints "12". The
            // padding below restores leading zeros: .05 with "fff" is 50 and prints "050".
            for (int k = digits; k < 7; ++k) fraction /= 10;
            std::string text = Padded(fraction, digits);
            if (c == 'F') {
                while (!text.empty() && text.back() == '0') text.pop_back();
                // Nothing left to show: the decimal point before it goes too.
                if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += text;
            break;
        }
        case 't': {
            const std::string& designator = hour < 12 ? culture.amDesignator : culture.pmDesignator;
            out += len == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Tries the candidates in order and returns the first that both matches and builds a valid date. A
// pattern given by the caller is the only candidate, with no fallback.
std::optional<DateTime> DateTime::Parse(std::string_view text, const Culture& culture, std::string_view pattern) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string_view trimmed = text.substr(begin, end - begin);

    std::vector<std::string> patterns;
    if (!pattern.empty()) {
        patterns.push_back(ExpandStandard(pattern, culture));
    } else {
        // The culture's general form first; then what a lenient date parser also reads: the date alone and the
        // sortable ISO forms.
        patterns = {ExpandStandard("G", culture), culture.shortDatePattern, "yyyy-MM-dd HH:mm:ss",
                    "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd"};
    }
    for (const auto& candidate : patterns) {
        Parsed parsed;
        if (!ParseWith(trimmed, candidate, culture, parsed)) continue;
        // A match whose values are out of range does not end the search; the next candidate is
        // still tried.
        if (auto result = Build(parsed)) return result;
    }
    return std::nullopt;
}

} // namespace plat
