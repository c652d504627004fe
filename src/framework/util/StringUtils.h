#pragma once
// StringUtils: numbers with group separators, in the current culture.

#include <string>

namespace game {

class StringUtils {
public:
    StringUtils() = delete;

    // The value with group separators every three digits and exactly `decimals` decimals ("N<decimals>").
    static std::string ThousandthDigit(int value, int decimals);
    static std::string ThousandthDigit(float value, int decimals);
    static std::string ThousandthDigit(double value, int decimals);
};

} // namespace game
