/*
 * Formats amounts, converts numbers and draws random values. The language code from UtilText.h
 * selects the short or the grouped cash form, and the symbol comes from the country exchange.
 * Conversions from numbers clamp to the range, while those from texts refuse what does not fit.
 */
#include "framework/util/UtilNumbers.h"

#include "framework/ports/CountryExchangePort.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TextExtension.h"
#include "framework/util/UtilText.h"
#include "platform/sys/Random.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

std::string CountrySymbol() {
    const CountryExchangePort* source = CountryExchangeSource::Get();
    return source == nullptr ? std::string() : source->GetCountryExchange().symbol;
}

// Compares the contents of the code exactly, so a longer code such as "id-ID" would not select the
// short form.
bool IsShortFormCountry() {
    return Util::GetCountryCode() == Util::kShortFormCountry;
}

} // namespace

std::string Util::CurrencyFormat(bool isCash, double value, int decimals) {
    if (!isCash) return StringUtils::ThousandthDigit(value, decimals);
    return CountrySymbol() + CurrencyFormatNoSymbol(value, decimals);
}

// The value is passed on as a float, without widening it to double here.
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

int Util::Random(int min, int max) {
    return plat::Random::Shared().Range(min, max);
}

float Util::Random(float min, float max) {
    return plat::Random::Shared().Range(min, max);
}

namespace {

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Clamping comes before the cast
// because casting an out-of-range double is undefined; as int32_t, 3e9 gives 2147483647.
template <class I> I RoundClamped(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    if (rounded <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(rounded);
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A text of blanks only becomes empty, which the parsers then refuse.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class I> std::optional<I> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    I value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be used up: " +42 " gives 42, while "4 2" and "4.0" give
    // nullopt.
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
    if (!std::isfinite(value)) return static_cast<float>(value);
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

// Parses as double and rounds only at the end, so "1.239" gives 1.24. Exponents are accepted too:
// "1e3" gives 1000.
std::optional<float> Util::Float(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return Float(value);
}

} // namespace game
