#pragma once
// Utils (numbers): the SDK's texts of numbers.

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::Utils {

inline std::string str(int64_t value) {
    return std::to_string(value);
}
// Compact text of a number: "999.45", "1.23K", "12M", "1.5B".
std::string NumberToUnit(float value);
std::string NumberToUnit(std::string_view value);

} // namespace Tarnwick::Utils
