#include "framework/config/ObjectParser.h"

#include "platform/sys/Culture.h"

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

template <class T> ObjectParser::StringConverter MakeIntegerConverter() {
    return [](std::string_view text, std::string& error) -> std::optional<std::any> {
        if (text.empty()) return std::any(T{});
        long long s = 0;
        unsigned long long u = 0;
        constexpr bool isSigned = std::is_signed_v<T>;
        constexpr int bits = static_cast<int>(sizeof(T) * 8);
        // Reuses the parser's integer rules (surrounding blanks, one leading sign, decimal digits, range).
        std::string_view body = Trim(text);
        bool negative = false;
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
            negative = body.front() == '-';
            body.remove_prefix(1);
        }
        if (body.empty()) {
            error = kFormatMessage;
            return std::nullopt;
        }
        for (char c : body) {
            if (c < '0' || c > '9') {
                error = kFormatMessage;
                return std::nullopt;
            }
        }
        const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), u);
        if (ec != std::errc() || end != body.data() + body.size()) {
            error = kRangeMessage;
            return std::nullopt;
        }
        if constexpr (isSigned) {
            const unsigned long long maxPositive = static_cast<unsigned long long>(std::numeric_limits<T>::max());
            if (negative ? u > maxPositive + 1 : u > maxPositive) {
                error = kRangeMessage;
                return std::nullopt;
            }
            s = negative ? static_cast<long long>(0 - u) : static_cast<long long>(u);
            (void)bits;
            return std::any(static_cast<T>(s));
        } else {
            if ((negative && u != 0) || u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                error = kRangeMessage;
                return std::nullopt;
            }
            return std::any(static_cast<T>(u));
        }
    };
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
    std::vector<std::type_index> order;

    template <class T> void Register(ObjectParser::StringConverter converter) {
        converters.emplace(std::type_index(typeid(T)), std::move(converter));
        order.emplace_back(typeid(T));
    }

    ConverterTable() {
        Register<int64_t>(MakeIntegerConverter<int64_t>());
        Register<uint64_t>(MakeIntegerConverter<uint64_t>());
        Register<int32_t>(MakeIntegerConverter<int32_t>());
        Register<uint32_t>(MakeIntegerConverter<uint32_t>());
        Register<int16_t>(MakeIntegerConverter<int16_t>());
        Register<uint16_t>(MakeIntegerConverter<uint16_t>());
        Register<uint8_t>(MakeIntegerConverter<uint8_t>());
        Register<int8_t>(MakeIntegerConverter<int8_t>());
        Register<float>(MakeFloatConverter<float>());
        Register<double>(MakeFloatConverter<double>());
        Register<std::string>(
            [](std::string_view text, std::string&) -> std::optional<std::any> { return std::any(std::string(text)); });
        // `long` and `long long` are distinct types of the same width; both reach the 64-bit converters.
        if constexpr (!std::is_same_v<long long, int64_t>) {
            converters.emplace(std::type_index(typeid(long long)), MakeIntegerConverter<long long>());
            converters.emplace(std::type_index(typeid(unsigned long long)), MakeIntegerConverter<unsigned long long>());
        }
        // Plain `char` counts as the 8-bit signed type.
        converters.emplace(std::type_index(typeid(char)), MakeIntegerConverter<char>());
    }
};

const ConverterTable& Table() {
    static const ConverterTable table;
    return table;
}

} // namespace

const ObjectParser::StringConverter* ObjectParser::FindConverter(std::type_index type) {
    const auto& table = Table();
    const auto it = table.converters.find(type);
    return it == table.converters.end() ? nullptr : &it->second;
}

const std::vector<std::type_index>& ObjectParser::ConverterOrder() {
    return Table().order;
}

bool ObjectParser::ParseIntegerText(std::string_view raw, bool isSigned, int bits, long long& s, unsigned long long& u,
                                    std::string& error) {
    (void)bits;
    const auto* converter =
        FindConverter(isSigned ? std::type_index(typeid(int32_t)) : std::type_index(typeid(uint32_t)));
    auto value = (*converter)(raw, error);
    if (!value) return false;
    if (isSigned) {
        s = std::any_cast<int32_t>(*value);
    } else {
        u = std::any_cast<uint32_t>(*value);
    }
    return true;
}

} // namespace game
