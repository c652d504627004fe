#pragma once
// KEngineExtensions: tolerant integer conversions for values read from configuration texts and module arguments.
// They never fail outward: anything that does not convert gives 0.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Oriel {

class KEngineExtensions {
public:
    // Empty -> 0; otherwise the text as a decimal integer (surrounding spaces and a sign allowed); 0 when it is not
    // one or does not fit in 32 bits.
    static int ToInt32(std::string_view text);
    static int ToInt32(const std::string& text) { return ToInt32(std::string_view(text)); }
    static int ToInt32(const char* text) { return ToInt32(std::string_view(text ? text : "")); }
    // null -> 0; numbers rounded to the nearest integer (ties to even); numeric texts parsed; booleans 1 or 0;
    // anything else, or a value outside 32 bits, 0.
    static int ToInt32(const nlohmann::json& value);
    static int ToInt32(const nlohmann::ordered_json& value);

    // The conversions behind ToInt32, answering nullopt where ToInt32 answers 0 for a failure.
    static std::optional<int> TryParseInt(std::string_view text);
    // Rounds to the nearest integer, ties to even; nullopt when not finite or outside 32 bits.
    static std::optional<int> TryRoundToInt(double value);
};

} // namespace Oriel
