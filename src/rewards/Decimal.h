#pragma once
// Decimal: an exact base-ten number for money arithmetic. Balances, discounts and the rounding of drawn amounts
// are computed in decimal so that 0.1 + 0.2 books exactly 0.3 and a tie such as 0.125 rounds to even (0.12),
// as a player reading the amounts on screen expects.
//
// A value is a magnitude of up to 29 decimal digits, a sign and a scale of 0 to 28 decimals. Conversions from
// binary keep 15 significant digits of a double and 7 of a float, so a double that prints as 0.1 becomes 0.1.
// A result that does not fit (or a conversion from NaN or infinity) makes the value invalid; every operation on
// an invalid value stays invalid and converts back to NaN.

#include <optional>
#include <string>
#include <string_view>

namespace Oriel {

class Decimal {
public:
    // Zero.
    Decimal() = default;

    // The double rounded to 15 significant digits; invalid for NaN, infinity or a magnitude of 1e29 or more.
    static Decimal FromDouble(double value);
    // The float rounded to 7 significant digits; invalid for NaN or infinity.
    static Decimal FromFloat(float value);
    // Reads "-12.345" style text (sign, digits, one optional point); nullopt for anything else.
    static std::optional<Decimal> Parse(std::string_view text);

    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const;

    // Rounded to `decimals` places (clamped to 0..28), ties to even.
    Decimal Round(int decimals) const;

    // Orders two valid values; an invalid operand compares as neither smaller nor larger.
    bool operator<(const Decimal& other) const { return (*this - other).IsNegative(); }
    bool operator>(const Decimal& other) const { return (other - *this).IsNegative(); }
    bool IsNegative() const { return m_valid && m_negative && m_magnitude != 0; }
    bool IsZero() const { return m_valid && m_magnitude == 0; }

    bool Valid() const { return m_valid; }
    // The nearest double (correctly rounded); NaN when invalid.
    double ToDouble() const;
    // Plain text without exponent ("-0.125"); "NaN" when invalid.
    std::string ToString() const;

private:
    using U128 = unsigned __int128;
    Decimal(U128 magnitude, int scale, bool negative, bool valid = true);
    static Decimal Invalid();
    // Brings the magnitude within 29 digits and the scale within 28, rounding ties to even.
    Decimal Normalized() const;
    Decimal WithScale(int scale) const; // exact when raising the scale, rounding when lowering it

    U128 m_magnitude = 0;
    int m_scale = 0;
    bool m_negative = false;
    bool m_valid = true;
};

} // namespace Oriel
