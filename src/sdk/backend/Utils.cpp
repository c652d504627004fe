#include "sdk/backend/Utils.h"

#include "framework/util/ShortNumber.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Random.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace Tarnwick {

namespace {

constexpr int64_t kTicksPerSecond = plat::DateTime::kTicksPerSecond;
constexpr int64_t kEpochTicks = plat::DateTime::kUnixEpochTicks;

plat::RandomSource& SdkRandom() {
    return plat::Random::Shared().Stream("sdk");
}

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

// ---- NumberToUnit helpers ----
constexpr std::string_view kPoint = ".";
constexpr std::string_view kAltPoint = ",";
constexpr std::string_view kZero = "0";
constexpr std::string_view kExponent = "E";
constexpr std::string_view kPlus = "+";

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

constexpr int kMaxExponent = 308;

std::string GetRealNum(std::string_view num) {
    if (!Contains(num, kPoint) || !Contains(num, kExponent) || !Contains(num, kPlus)) return std::string(num);
    const size_t e = num.find(kExponent);
    std::string_view mantissa = num.substr(0, e);
    std::string_view exponentText = num.substr(e + kExponent.size());
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // No float or double has a larger exponent; such a text is no number of ours and is not expanded (an exponent
    // of a billion would be a billion zeros).
    if (exponent > kMaxExponent) return std::string(num);
    const size_t point = mantissa.find(kPoint);
    std::string out(mantissa.substr(0, point));
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    out += fraction;
    for (int i = static_cast<int>(fraction.size()); i < exponent; ++i) out += kZero;
    return out;
}

// A float's default text: the shortest form that reads back, exponent form from 1E+15 up.
std::string FloatText(float value) {
    char buf[48];
    const double magnitude = std::fabs(static_cast<double>(value));
    std::to_chars_result res{};
    if (magnitude >= 1e15)
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    else
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        std::string exponent = text.substr(e + 1);
        const char sign = exponent.front() == '-' ? '-' : '+';
        if (exponent.front() == '+' || exponent.front() == '-') exponent.erase(0, 1);
        while (exponent.size() < 2) exponent.insert(0, "0");
        text = text.substr(0, e) + "E" + sign + exponent;
    }
    return text;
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
    int y, mo, d, h, mi, s;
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
    int y, mo, d, h, mi, s;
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

std::string Utils::getRandomString(int length) {
    if (length < 1) length = 1;
    std::string out;
    out.reserve(static_cast<size_t>(length));
    auto& random = SdkRandom();
    out.push_back(kRandomAlphabet[static_cast<size_t>(random.Range(0, 32))]);
    for (int i = 1; i < length; ++i)
        out.push_back(kRandomAlphabet[static_cast<size_t>(random.Range(0, static_cast<int>(kRandomAlphabet.size())))]);
    return out;
}

std::string Utils::getuuId() {
    auto& random = SdkRandom();
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(random.Range(0, 256));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const std::string hex = plat::codec::HexEncode(std::string_view(reinterpret_cast<const char*>(bytes), 16));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

std::string Utils::MD5String(std::string_view content) {
    return plat::codec::Md5Hex(content);
}

int64_t Utils::ToMilliseconds(plat::DateTime dateTime) {
    const int64_t ticks = dateTime.ticks - kEpochTicks;
    return static_cast<int64_t>(std::llround(static_cast<double>(ticks) / 10'000.0));
}

int64_t Utils::ToSeconds(plat::DateTime dateTime) {
    const int64_t ticks = dateTime.ticks - kEpochTicks;
    return static_cast<int64_t>(std::llround(static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond)));
}

std::string Utils::NumberToUnit(float value) {
    return NumberToUnit(FloatText(value));
}

// Two decimals, cut, and a decimal comma written back as it came ("1234,5" -> "1,23K").
std::string Utils::NumberToUnit(std::string_view value) {
    std::string s = GetRealNum(value);
    const bool alternative = Contains(s, kAltPoint);
    if (alternative) s = ReplaceAll(std::move(s), kAltPoint, kPoint);
    std::string result = game::ShortNumberText(s, 2);
    if (alternative) result = ReplaceAll(std::move(result), kPoint, kAltPoint);
    return result;
}

} // namespace Tarnwick
