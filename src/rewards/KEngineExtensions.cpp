/*
 * Turns texts, doubles and JSON values into 32-bit ints without reporting why a value failed. The
 * optional-returning functions hold the rules, and the ToInt32 forms collapse their nullopt to 0,
 * so a caller that must tell a real 0 from a failure needs the former. JSON strings and floats are
 * sent back through the same text and rounding rules.
 */
#include "rewards/KEngineExtensions.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace Oriel {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

template <typename Json> int JsonToInt(const Json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::boolean:
        return value.template get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::number_integer: {
        const auto v = value.template get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
        return static_cast<int>(v);
    }
    case nlohmann::json::value_t::number_unsigned: {
        const auto v = value.template get<uint64_t>();
        // Out-of-range numbers give 0 rather than the nearest limit: 3000000000 becomes 0, not
        // 2147483647.
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return 0;
        return static_cast<int>(v);
    }
    case nlohmann::json::value_t::number_float:
        return KEngineExtensions::TryRoundToInt(value.template get<double>()).value_or(0);
    case nlohmann::json::value_t::string:
        return KEngineExtensions::ToInt32(value.template get_ref<const std::string&>());
    default:
        return 0;
    }
}

} // namespace

std::optional<int> KEngineExtensions::TryParseInt(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars refuses a leading '+', so it is dropped here; the second test keeps "+-5" from
    // then reading as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end-pointer test refuses trailing text such as "12abc", which from_chars alone would
    // accept as 12.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> KEngineExtensions::TryRoundToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value); // the default rounding mode: to nearest, ties to even
    // Checked after rounding and before the cast, which is undefined for a double outside int:
    // 2147483647.4 rounds down and passes.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(r);
}

int KEngineExtensions::ToInt32(std::string_view text) {
    return TryParseInt(text).value_or(0);
}

int KEngineExtensions::ToInt32(const nlohmann::json& value) {
    return JsonToInt(value);
}

int KEngineExtensions::ToInt32(const nlohmann::ordered_json& value) {
    return JsonToInt(value);
}

} // namespace Oriel
