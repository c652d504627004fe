#include "framework/TimeUtil.h"

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

namespace {

double CounterNow() {
    return plat::Clock::Source().MonotonicSeconds();
}

int DateKey(const plat::DateTime& t) {
    return t.Year() * 10000 + t.Month() * 100 + t.Day();
}

long long MinuteStamp(const plat::DateTime& t) {
    return (t.ticks - plat::DateTime::kUnixEpochTicks) / (60 * plat::DateTime::kTicksPerSecond);
}

plat::DateTime SincePlusSeconds(long long seconds) {
    return plat::DateTime{plat::DateTime::kUnixEpochTicks + seconds * plat::DateTime::kTicksPerSecond};
}

// Round to the nearest whole number, ties to the even one (2.5 -> 2, 3.5 -> 4).
long long RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    constexpr double limit = 9.0e18;
    if (result > limit) return static_cast<long long>(limit);
    if (result < -limit) return static_cast<long long>(-limit);
    return static_cast<long long>(result);
}

// At least two digits, as the "00" custom format writes them (the sign in front).
std::string TwoDigits(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace

void TimeUtil::SetServerTime(double timeStamp) {
    // The clock's dates are years 1 to 9999; a stamp outside them (or not a number) has no date, and the ticks
    // made from it would overflow. The last good sync stays.
    constexpr double kFirstSecond = -62135596800.0; // 0001-01-01 00:00:00
    constexpr double kLastSecond = 253402300799.0;  // 9999-12-31 23:59:59
    if (!(timeStamp >= kFirstSecond && timeStamp <= kLastSecond)) {
        plat::Log::Error("TimeUtil SetServerTime: " + std::to_string(timeStamp) +
                         " is no time of years 1 to 9999; ignored");
        return;
    }
    serverTimeStamp = timeStamp;
    realtimeSinceStartup = CounterNow();
    CacheNow();
}

void TimeUtil::CacheNow() {
    const plat::DateTime now = GetRealDateTime();
    currentDay = now.Day();
    currentMinute = now.Minute();
    s_currentDate = DateKey(now);
    s_currentMinuteStamp = MinuteStamp(now);
}

plat::DateTime TimeUtil::GetRealDateTime() {
    const double elapsed = CounterNow() - realtimeSinceStartup;
    // Whole seconds, truncated toward zero, within 32 bits.
    double whole = std::trunc(elapsed);
    if (whole > std::numeric_limits<int32_t>::max()) whole = std::numeric_limits<int32_t>::max();
    if (whole < std::numeric_limits<int32_t>::min()) whole = std::numeric_limits<int32_t>::min();
    const double seconds = serverTimeStamp + whole;
    return SincePlusSeconds(static_cast<long long>(std::llround(seconds)));
}

double TimeUtil::GetRealTimeStamp() {
    if (serverTimeStamp == 0.0) return 0.0;
    return serverTimeStamp + (CounterNow() - realtimeSinceStartup);
}

double TimeUtil::GetRealtimeSinceStartup() {
    return CounterNow() - realtimeSinceStartup;
}

plat::DateTime TimeUtil::StampToDateTime(std::string_view timeStamp) {
    std::string_view digits = timeStamp;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // Beyond about 29 million years the ticks would overflow; such a stamp is no time of this game.
    constexpr long long limit = 900'000'000'000LL;
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || seconds > limit ||
        seconds < -limit) {
        plat::Log::Error("TimeUtil StampToDateTime: not a whole number of seconds: \"" + std::string(timeStamp) + "\"");
        return since;
    }
    return SincePlusSeconds(seconds);
}

std::string TimeUtil::GetDateTimeFormat(double ticks, std::string_view timeFormat) {
    return SincePlusSeconds(static_cast<long long>(std::trunc(ticks))).ToString(timeFormat, plat::Culture::Current());
}

bool TimeUtil::IsNextDay() {
    if (serverTimeStamp == 0.0) return false;
    const plat::DateTime now = GetRealDateTime();
    if (DateKey(now) == s_currentDate) return false;
    s_currentDate = DateKey(now);
    currentDay = now.Day();
    return true;
}

bool TimeUtil::IsNextMinute() {
    if (serverTimeStamp == 0.0) return false;
    const plat::DateTime now = GetRealDateTime();
    if (MinuteStamp(now) == s_currentMinuteStamp) return false;
    s_currentMinuteStamp = MinuteStamp(now);
    currentMinute = now.Minute();
    return true;
}

bool TimeUtil::IsOtherDay() {
    // Kept on the whole date (yyyymmdd), not the day of the month alone: the same day number in another month
    // (the 5th of March after the 5th of February) is another day.
    auto& prefs = plat::Prefs::Current();
    if (prefs.GetInt(kIsOtherDayKey, 0) == s_currentDate) return false;
    prefs.SetInt(kIsOtherDayKey, s_currentDate);
    return true;
}

std::string TimeUtil::FormatTime(double seconds, std::string_view /*format*/) {
    const long long total = RoundHalfEven(seconds);
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

std::string TimeUtil::FormatTime(float seconds) {
    const long long total = RoundHalfEven(static_cast<double>(seconds));
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    if (hours != 0) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
    if (minutes != 0) return TwoDigits(minutes) + ":" + TwoDigits(secs);
    return "00:" + TwoDigits(secs);
}

double TimeUtil::DiffSeconds(const plat::DateTime& startTime, const plat::DateTime& endTime) {
    return static_cast<double>(endTime.ticks - startTime.ticks) / static_cast<double>(plat::DateTime::kTicksPerSecond);
}

void TimeUtil::Reset() {
    serverTimeStamp = 0.0;
    realtimeSinceStartup = 0.0;
    currentDay = 0;
    currentMinute = 0;
    s_currentDate = 0;
    s_currentMinuteStamp = -1;
}

} // namespace game
