/*
 * Formats money, checks payout accounts, compares dates, converts numbers and texts, and looks up
 * scene objects, files and folders, keeping no state of its own. Cash formatting asks the country
 * exchange for the symbol and the current language for the number form on each call, so a language
 * change shows in the next text formatted. Text parsing answers nullopt for bad input, while
 * number conversion clamps instead of failing. The helpers in the unnamed namespaces hold the
 * rules that the public overloads share.
 */
#include "framework/util/Util.h"

#include "framework/ports/CountryExchangePort.h"
#include "framework/ports/EmailCheckPort.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextExtension.h"
#include "platform/assets/Resources.h"
#include "platform/codec/Codec.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Files.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Empty when no exchange source is set: the amount then appears without a symbol.
std::string CountrySymbol() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    return source == nullptr ? std::string() : source->GetCountryExchange().symbol;
}

bool IsShortFormCountry() {
    return Util::GetCountryCode() == Util::kShortFormCountry;
}

// The length of a UTF-8 text in UTF-16 code units, as the account length rule counts characters: a character
// beyond the basic plane (a four-byte sequence) counts twice.
size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text) {
        // Continuation bytes (10xxxxxx) belong to a character already counted at its lead byte.
        // Without this skip "é" would count as two.
        if ((c & 0xC0) == 0x80) continue;
        // Ten emoji of four bytes each count 20 and just fit the CashApp limit.
        count += (c >= 0xF0) ? 2 : 1;
    }
    return count;
}

// The first format that fits wins, so a text that several formats accept is read the culture's way
// before the fixed patterns are tried.
std::optional<plat::DateTime> ParseDate(std::string_view text, const plat::Culture& culture) {
    if (auto general = plat::DateTime::Parse(text, culture)) return general;
    for (const std::string_view pattern : {std::string_view(culture.shortDatePattern),
                                           std::string_view("yyyy-MM-dd HH:mm:ss"), std::string_view("yyyy-MM-dd")}) {
        if (pattern.empty()) continue;
        if (auto parsed = plat::DateTime::Parse(text, culture, pattern)) return parsed;
    }
    return std::nullopt;
}

} // namespace

std::string Util::GetCountryCode() {
    return plat::Localization::CurrentLanguageCode();
}

// The country matters for cash only. In the short form `decimals` has no effect, because
// NumberToUnit gets the value alone.
std::string Util::CurrencyFormat(bool isCash, double value, int decimals) {
    if (!isCash) return StringUtils::ThousandthDigit(value, decimals);
    return CountrySymbol() + CurrencyFormatNoSymbol(value, decimals);
}

std::string Util::CurrencyFormat(bool isCash, float value, int decimals) {
    if (!isCash) return StringUtils::ThousandthDigit(value, decimals);
    return CountrySymbol() + CurrencyFormatNoSymbol(value, decimals);
}

std::string Util::CurrencyFormatNoSymbol(double value, int decimals) {
    return IsShortFormCountry() ? TextExtension::NumberToUnit(value) : StringUtils::ThousandthDigit(value, decimals);
}

std::string Util::CurrencyFormatNoSymbol(float value, int decimals) {
    return IsShortFormCountry() ? TextExtension::NumberToUnit(value) : StringUtils::ThousandthDigit(value, decimals);
}

// The empty check comes first and holds for every service, so Pix, OVO and Livin accept whatever
// is left, even a single blank.
bool Util::CheckAvailable(std::string_view account, WithDrawTypes type) {
    if (account.empty()) return false;
    switch (type) {
    case WithDrawTypes::CashApp:
        return CharacterCount(account) <= 20;
    case WithDrawTypes::DANA: {
        // Length is in bytes, which equals characters here since only ASCII digits pass.
        // "081234567" (9) is accepted, "08123456" (8) is not. The length test also guarantees that
        // both substr calls stay in range.
        if (account.size() < 9 || account.size() > 14 || account.substr(0, 2) != "08") return false;
        for (char c : account.substr(2)) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    }
    case WithDrawTypes::Pix:
    case WithDrawTypes::OVO:
    case WithDrawTypes::Livin:
        return true;
    default: {
        // With no e-mail checker set, every account of these services is refused rather than let
        // through.
        const EmailCheckPort* check = EmailCheck::Get();
        return check != nullptr && check->IsEmail(account);
    }
    }
}

std::optional<int> Util::DateDiff(std::string_view start, std::string_view end) {
    const plat::Culture& culture = plat::Culture::Current();
    const auto from = ParseDate(start, culture);
    const auto to = ParseDate(end, culture);
    if (!from || !to) {
        // One line even if both texts are bad; it then quotes `start`.
        plat::Log::Error("Util DateDiff: not a date: \"" + std::string(!from ? start : end) + "\"");
        return std::nullopt;
    }
    // The 64-bit literal keeps the tick arithmetic out of int range trouble. A span of 36 hours
    // gives 1, and -36 hours gives -1.
    constexpr int64_t ticksPerDay = 86400LL * plat::DateTime::kTicksPerSecond;
    // Integer division cuts toward zero, as whole days of a time span do.
    return static_cast<int>((to->ticks - from->ticks) / ticksPerDay);
}

std::string Util::md5(std::string_view text) {
    return plat::codec::Md5Hex(text);
}

std::optional<std::string> Util::md5file(const std::string& path) {
    const auto bytes = plat::ReadFile(path);
    if (!bytes) {
        plat::Log::Error("md5file() fail, error:cannot read " + path);
        return std::nullopt;
    }
    return plat::codec::Md5Hex(*bytes);
}

// "a_b_42" gives "42", and a text ending in "_" gives an empty one.
std::string Util::Uid(std::string_view text) {
    const auto last = text.rfind('_');
    return std::string(last == std::string_view::npos ? text : text.substr(last + 1));
}

// The argument types pick the overload: Random(0, 10) never gives 10, while Random(0.0f, 10.0f)
// draws a real number. Both use the same shared generator.
int Util::Random(int min, int max) {
    return plat::Random::Shared().Range(min, max);
}

float Util::Random(float min, float max) {
    return plat::Random::Shared().Range(min, max);
}

int64_t Util::GetTime() {
    // Floor drops the part of a millisecond: 1.2345 seconds become 1234.
    return static_cast<int64_t>(std::floor(plat::Clock::Source().WallSeconds() * 1000.0));
}

namespace {

template <class I> I RoundClamped(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    if (rounded <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    // For int64_t the maximum becomes 2^63 as a double, one more than the type holds. The ">="
    // therefore catches that value before the cast, where ">" would let it through.
    if (rounded >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(rounded);
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class I> std::optional<I> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a leading "-" but no "+", so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    I value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12a" parses as 12 but stops early, giving
    // nullopt. A number beyond the type's range sets ec and is refused too, not clamped.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

int32_t Util::Int(double value) {
    return RoundClamped<int32_t>(value);
}
std::optional<int32_t> Util::Int(std::string_view text) {
    return ParseWhole<int32_t>(text);
}
int64_t Util::Long(double value) {
    return RoundClamped<int64_t>(value);
}
std::optional<int64_t> Util::Long(std::string_view text) {
    return ParseWhole<int64_t>(text);
}

float Util::Float(double value) {
    // Infinity and NaN pass through unrounded.
    if (!std::isfinite(value)) return static_cast<float>(value);
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

std::optional<float> Util::Float(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as valid numbers, hence the finite check.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return Float(value);
}

plat::GameObject* Util::Child(const plat::GameObject* go, std::string_view path) {
    if (go == nullptr) return nullptr;
    plat::Transform* found = go->transform()->Find(path);
    return found == nullptr ? nullptr : found->gameObject();
}

// The search starts at the parent, so `path` begins with a sibling's name and can also lead back
// to `go` itself.
plat::GameObject* Util::Peer(const plat::GameObject* go, std::string_view path) {
    if (go == nullptr || go->transform()->parent() == nullptr) return nullptr;
    plat::Transform* found = go->transform()->parent()->Find(path);
    return found == nullptr ? nullptr : found->gameObject();
}

void Util::ClearChild(plat::GameObject* go) {
    if (go == nullptr) return;
    plat::Transform* t = go->transform();
    // Counting down keeps the remaining indexes valid even if a child leaves the list at once.
    for (int i = t->childCount() - 1; i >= 0; --i) plat::Destroy(t->GetChild(i)->gameObject());
}

void Util::ClearMemory() {
    plat::Resources::UnloadUnusedAssets();
}

std::optional<std::string> Util::GetFileText(const std::string& path) {
    auto text = plat::ReadFile(path);
    if (!text) plat::Log::Error("Util GetFileText: cannot read " + path);
    return text;
}

bool Util::NetAvailable() {
    return plat::Reachability::IsReachable();
}

bool Util::IsWifi() {
    return plat::Reachability::Current() == plat::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Util::DataPath() {
    return plat::Paths::PersistentDataPath() + "/";
}

std::string Util::GetRelativePath() {
    return "file://" + DataPath();
}

std::string Util::AppContentPath() {
    return plat::Paths::StreamingAssetsPath() + "/";
}

bool Util::CheckRuntimeFile() {
    return true;
}

bool Util::CheckEnvironment() {
    return true;
}

} // namespace game
