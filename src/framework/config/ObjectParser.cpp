/*
 * Builds the table of text converters that ObjectParser::Convert looks up by field type. Table()
 * makes the one shared ConverterTable on first use; its number converters are lambdas that return
 * the value in a std::any, or nullopt with a message in `error`. A converter must store exactly
 * the type it is registered for, because the caller casts the std::any back to that type and
 * std::any_cast throws on a mismatch.
 */
#include "framework/config/ObjectParser.h"

#include "platform/sys/Culture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr const char* kFormatMessage = "Input string was not in a correct format.";
constexpr const char* kRangeMessage = "Value was either too large or too small for the field type.";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Integers: optional surrounding blanks, one leading sign, decimal digits, within the type's range.
template <class T> ObjectParser::StringConverter MakeIntegerConverter() {
    return [](std::string_view text, std::string& error) -> std::optional<std::any> {
        // Only truly empty text means zero: blanks alone trim to an empty body and fail the digit
        // test below.
        if (text.empty()) return std::any(T{});
        std::string_view body = Trim(text);
        bool negative = false;
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
            negative = body.front() == '-';
            body.remove_prefix(1);
        }
        // Texts such as "+-5" or "1,000" stop here as format errors, so the one failure left for
        // from_chars is a magnitude beyond 64 bits, reported as a range error.
        const bool digitsOnly =
            !body.empty() && std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digitsOnly) {
            error = kFormatMessage;
            return std::nullopt;
        }
        unsigned long long magnitude = 0;
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), magnitude);
        if (ec != std::errc() || end != body.data() + body.size()) {
            error = kRangeMessage;
            return std::nullopt;
        }
        if constexpr (std::is_signed_v<T>) {
            const auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<T>::max());
            // The negative side reaches one further: for int8_t the limit is 127, so "-128" passes
            // with magnitude 128, while "128" and "-129" are range errors. The sum is unsigned
            // 64-bit and cannot wrap, even for int64_t.
            if (negative ? magnitude > maxPositive + 1 : magnitude > maxPositive) {
                error = kRangeMessage;
                return std::nullopt;
            }
            // Two's complement negation of the magnitude, so the type's minimum is reachable.
            return std::any(
                static_cast<T>(negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude)));
        } else {
            // A minus sign is accepted on zero only: "-0" gives 0, "-1" is a range error. For
            // uint8_t, "255" passes and "256" does not.
            if ((negative && magnitude != 0) ||
                magnitude > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                error = kRangeMessage;
                return std::nullopt;
            }
            return std::any(static_cast<T>(magnitude));
        }
    };
}

template <class T> ObjectParser::StringConverter MakeFloatConverter();

// The converter of one number type: zero for empty text, else the type's number parser.
template <class T> ObjectParser::StringConverter MakeConverter() {
    if constexpr (std::is_floating_point_v<T>) {
        return MakeFloatConverter<T>();
    } else {
        return MakeIntegerConverter<T>();
    }
}

template <class T> ObjectParser::StringConverter MakeFloatConverter() {
    return [](std::string_view text, std::string& error) -> std::optional<std::any> {
        if (text.empty()) return std::any(T{});
        const auto value = plat::ParseNumber(Trim(text), plat::Culture::Invariant());
        if (!value) {
            error = kFormatMessage;
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, float>) {
            // A finite value beyond the float range, such as 1e39, must be refused before the
            // narrowing cast, which would be undefined for it; infinities and NaN are let through.
            if (std::isfinite(*value) && std::fabs(*value) > std::numeric_limits<float>::max()) {
                error = kRangeMessage;
                return std::nullopt;
            }
        }
        return std::any(static_cast<T>(*value));
    };
}

struct ConverterTable {
    std::map<std::type_index, ObjectParser::StringConverter> converters;
    // Holds just the types added through Register; those emplaced directly in the constructor can
    // be found by type but are not listed here.
    std::vector<std::type_index> order;

    template <class T> void Register(ObjectParser::StringConverter converter) {
        converters.emplace(std::type_index(typeid(T)), std::move(converter));
        order.emplace_back(typeid(T));
    }

    ConverterTable() {
        Register<int64_t>(MakeConverter<int64_t>());
        Register<uint64_t>(MakeConverter<uint64_t>());
        Register<int32_t>(MakeConverter<int32_t>());
        Register<uint32_t>(MakeConverter<uint32_t>());
        Register<int16_t>(MakeConverter<int16_t>());
        Register<uint16_t>(MakeConverter<uint16_t>());
        Register<uint8_t>(MakeConverter<uint8_t>());
        Register<int8_t>(MakeConverter<int8_t>());
        Register<float>(MakeConverter<float>());
        Register<double>(MakeConverter<double>());
        Register<std::string>(
            [](std::string_view text, std::string&) -> std::optional<std::any> { return std::any(std::string(text)); });
        // `long` and `long long` are distinct types of the same width; both reach the 64-bit converters.
        if constexpr (!std::is_same_v<long long, int64_t>) {
            converters.emplace(std::type_index(typeid(long long)), MakeConverter<long long>());
            converters.emplace(std::type_index(typeid(unsigned long long)), MakeConverter<unsigned long long>());
        }
        // Plain `char` counts as the 8-bit signed type.
        converters.emplace(std::type_index(typeid(char)), MakeConverter<char>());
    }
};

// Initialized once even when several threads call it, then constant, so pointers and references
// into it stay valid until static destruction.
const ConverterTable& Table() {
    static const ConverterTable table;
    return table;
}

} // namespace

// A type without a converter, such as bool, gives nullptr, which ObjectParser::Convert takes as
// success, leaving the field as it was.
const ObjectParser::StringConverter* ObjectParser::FindConverter(std::type_index type) {
    const auto& table = Table();
    const auto it = table.converters.find(type);
    return it == table.converters.end() ? nullptr : &it->second;
}

const std::vector<std::type_index>& ObjectParser::ConverterOrder() {
    return Table().order;
}

// The look-up is dereferenced unchecked, so int32_t must stay registered. The message is dropped
// and lastError stays untouched: AssignEnum takes nullopt as a text matching no constant and keeps
// the field's value.
std::optional<int32_t> ObjectParser::ParseInt32(std::string_view raw) {
    std::string ignored;
    auto value = (*FindConverter(std::type_index(typeid(int32_t))))(raw, ignored);
    if (!value) return std::nullopt;
    return std::any_cast<int32_t>(*value);
}

} // namespace game
