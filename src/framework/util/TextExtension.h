#pragma once
// TextExtension: the short K/M/B form of numbers (1234 -> "1.23K"), cut to two decimals, never rounded.

#include <string>
#include <string_view>

namespace game {

class TextExtension {
public:
    TextExtension() = delete;

    static constexpr char splitNormal = '.';
    static constexpr char splitOther = ',';

    // The value's general text form (G15) in the current culture, then the short form.
    static std::string NumberToUnit(double value);
    // The same with the 32-bit general form (G7).
    static std::string NumberToUnit(float value);
    // The short form of a number text; a "," is read as the decimal point. `unused` has no effect.
    static std::string NumberToUnit(std::string_view text, int unused = 0);

    // Writes an exponent form d.dddE+nn out in plain digits; any other text is returned unchanged.
    static std::string GetRealNum(std::string_view text);
    // The integer part and at most `n` decimal digits (cut, not rounded).
    static std::string CombineFloatTemp(std::string_view text, int n);
    // Drops trailing zeros of the decimals and a trailing separator, then every blank.
    static std::string NumberTrimTemp(std::string_view text);
};

} // namespace game
