#include "sdk/backend/UtilsTime.h"

#include "platform/sys/Clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Tarnwick {

namespace {

constexpr int64_t kTicksPerSecond = plat::DateTime::kTicksPerSecond;
constexpr int64_t kEpochTicks = plat::DateTime::kUnixEpochTicks;

// Days since 1970-01-01 of a civil date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

plat::DateTime FromUnixSeconds(double seconds) {
    return plat::DateTime{kEpochTicks + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond))};
}
} // namespace

plat::DateTime Utils::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return plat::DateTime{kEpochTicks + seconds * kTicksPerSecond};
}

void Utils::ToCivil(plat::DateTime t, int& year, int& month, int& day, int& hour, int& minute, int& second) {
    const int64_t seconds = FloorDiv(t.ticks - kEpochTicks, kTicksPerSecond);
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t rest = seconds - days * 86400;
    CivilFromDays(days, year, month, day);
    hour = static_cast<int>(rest / 3600);
    minute = static_cast<int>(rest % 3600 / 60);
    second = static_cast<int>(rest % 60);
}

std::string Utils::FormatDateTime(plat::DateTime t) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    ToCivil(t, y, mo, d, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

bool Utils::ParseDateTime(std::string_view text, plat::DateTime& out) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return false;
    auto number = [&](size_t at, size_t len, int& v) {
        for (size_t i = at; i < at + len; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        std::from_chars(text.data() + at, text.data() + at + len, v);
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) || !number(14, 2, mi) ||
        !number(17, 2, s))
        return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h > 23 || mi > 59 || s > 59) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    out = FromCivil(y, mo, d, h, mi, s);
    return true;
}

int64_t Utils::LocalOffsetSeconds(int64_t utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

plat::DateTime Utils::UtcNow() {
    return FromUnixSeconds(plat::Clock::Source().WallSeconds());
}

plat::DateTime Utils::LocalNow() {
    const double wall = plat::Clock::Source().WallSeconds();
    return FromUnixSeconds(wall + static_cast<double>(LocalOffsetSeconds(static_cast<int64_t>(std::floor(wall)))));
}

plat::DateTime Utils::ConvertTimeToUtc(plat::DateTime dateTime, double hours) {
    const int64_t localSeconds = FloorDiv(dateTime.ticks - kEpochTicks, kTicksPerSecond);
    // The offset at the UTC instant near the local time; a second pass settles the days when it changes.
    int64_t offset = LocalOffsetSeconds(localSeconds);
    offset = LocalOffsetSeconds(localSeconds - offset);
    plat::DateTime utc{dateTime.ticks - offset * kTicksPerSecond};
    utc.ticks += static_cast<int64_t>(std::llround(hours * 3600.0 * kTicksPerSecond));
    return utc;
}

int64_t Utils::ToMilliseconds(plat::DateTime dateTime) {
    const int64_t ticks = dateTime.ticks - kEpochTicks;
    return static_cast<int64_t>(std::llround(static_cast<double>(ticks) / 10'000.0));
}

int64_t Utils::ToSeconds(plat::DateTime dateTime) {
    const int64_t ticks = dateTime.ticks - kEpochTicks;
    return static_cast<int64_t>(std::llround(static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond)));
}

} // namespace Tarnwick
