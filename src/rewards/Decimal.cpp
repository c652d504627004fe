#include "rewards/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Oriel {

namespace {

using U128 = unsigned __int128;

constexpr int kMaxScale = 28;
constexpr int kMaxDigits = 29;

constexpr std::array<U128, 39> MakePowers() {
    std::array<U128, 39> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto kPow10 = MakePowers();
constexpr U128 kMaxMagnitude = kPow10[kMaxDigits] - 1;
// Operands of an addition stay below this so that their sum cannot overflow.
constexpr U128 kAddBound = kPow10[37];

int Digits(U128 v) {
    int n = 1;
    while (n < 39 && v >= kPow10[n]) ++n;
    return n;
}

// v / 10^k rounded to the nearest integer, ties to even, in one step (no double rounding).
U128 DivRoundHalfEven(U128 v, int k) {
    if (k <= 0) return v;
    if (k >= 39) return 0; // every U128 is below half of 10^39
    const U128 p = kPow10[k];
    U128 q = v / p;
    const U128 r = v % p;
    const U128 half = p / 2;
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    return q;
}

std::string MagnitudeText(U128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v != 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return {s.rbegin(), s.rend()};
}

} // namespace

Decimal::Decimal(U128 magnitude, int scale, bool negative, bool valid)
    : m_magnitude(magnitude), m_scale(scale), m_negative(negative), m_valid(valid) {}

Decimal Decimal::Invalid() {
    return Decimal(0, 0, false, false);
}

Decimal Decimal::WithScale(int scale) const {
    if (!m_valid || scale == m_scale) return *this;
    if (scale > m_scale) {
        const int diff = scale - m_scale;
        if (diff > 38 || m_magnitude > std::numeric_limits<U128>::max() / kPow10[diff]) return Invalid();
        return Decimal(m_magnitude * kPow10[diff], scale, m_negative);
    }
    return Decimal(DivRoundHalfEven(m_magnitude, m_scale - scale), scale, m_negative);
}

Decimal Decimal::Normalized() const {
    if (!m_valid) return *this;
    Decimal d = m_scale > kMaxScale ? WithScale(kMaxScale) : *this;
    while (d.m_magnitude > kMaxMagnitude) {
        if (d.m_scale == 0) return Invalid();
        const int drop = std::min(Digits(d.m_magnitude) - kMaxDigits, d.m_scale);
        d = d.WithScale(d.m_scale - std::max(drop, 1));
    }
    if (d.m_magnitude == 0) {
        d.m_negative = false;
        d.m_scale = 0;
    }
    return d;
}

namespace {

// Splits the output of std::to_chars in scientific form into its digits and decimal exponent.
bool SplitScientific(const char* first, const char* last, U128& digits, int& exponent, int& count, bool& negative) {
    digits = 0;
    count = 0;
    negative = false;
    const char* p = first;
    if (p != last && *p == '-') {
        negative = true;
        ++p;
    }
    for (; p != last && *p != 'e'; ++p) {
        if (*p == '.') continue;
        if (*p < '0' || *p > '9') return false;
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
        ++count;
    }
    if (p == last) return false;
    ++p;
    int e = 0;
    const auto res = std::from_chars(*p == '+' ? p + 1 : p, last, e);
    if (res.ec != std::errc()) return false;
    exponent = e;
    return true;
}

} // namespace

template <typename Float> static Decimal FromBinary(Float value, int significant, Decimal (*make)(U128, int, bool)) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    U128 digits = 0;
    int exponent = 0;
    int count = 0;
    bool negative = false;
    if (res.ec != std::errc() || !SplitScientific(buf, res.ptr, digits, exponent, count, negative)) {
        return make(0, -1, false);
    }
    int scale = (count - 1) - exponent;
    if (scale < 0) {
        if (count - scale > kMaxDigits) return make(0, -1, false);
        digits *= kPow10[-scale];
        scale = 0;
    }
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    return make(digits, scale, negative);
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) return Invalid();
    return FromBinary(value, 15,
                      [](U128 m, int s, bool n) { return s < 0 ? Decimal::Invalid() : Decimal(m, s, n).Normalized(); });
}

Decimal Decimal::FromFloat(float value) {
    if (!std::isfinite(value)) return Invalid();
    return FromBinary(value, 7,
                      [](U128 m, int s, bool n) { return s < 0 ? Decimal::Invalid() : Decimal(m, s, n).Normalized(); });
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    U128 mag = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        if (mag > (std::numeric_limits<U128>::max() - 9) / 10) return std::nullopt;
        mag = mag * 10 + static_cast<unsigned>(c - '0');
        ++digits;
        if (point) ++scale;
    }
    if (digits == 0) return std::nullopt;
    const Decimal d = Decimal(mag, scale, negative).Normalized();
    if (!d.Valid()) return std::nullopt;
    return d;
}

Decimal Decimal::operator+(const Decimal& other) const {
    if (!m_valid || !other.m_valid) return Invalid();
    int scale = std::max(m_scale, other.m_scale);
    Decimal a = WithScale(scale);
    Decimal b = other.WithScale(scale);
    // Operands far apart in magnitude: give up low decimals of the finer one rather than overflow.
    while ((!a.m_valid || !b.m_valid || a.m_magnitude >= kAddBound || b.m_magnitude >= kAddBound) && scale > 0) {
        --scale;
        a = WithScale(scale);
        b = other.WithScale(scale);
    }
    if (!a.m_valid || !b.m_valid || a.m_magnitude >= kAddBound || b.m_magnitude >= kAddBound) return Invalid();
    if (a.m_negative == b.m_negative) return Decimal(a.m_magnitude + b.m_magnitude, scale, a.m_negative).Normalized();
    if (a.m_magnitude >= b.m_magnitude) {
        return Decimal(a.m_magnitude - b.m_magnitude, scale, a.m_negative).Normalized();
    }
    return Decimal(b.m_magnitude - a.m_magnitude, scale, b.m_negative).Normalized();
}

Decimal Decimal::operator-(const Decimal& other) const {
    Decimal negated = other;
    if (negated.m_magnitude != 0) negated.m_negative = !negated.m_negative;
    return *this + negated;
}

Decimal Decimal::operator*(const Decimal& other) const {
    if (!m_valid || !other.m_valid) return Invalid();
    Decimal a = *this;
    Decimal b = other;
    U128 product = 0;
    while (__builtin_mul_overflow(a.m_magnitude, b.m_magnitude, &product)) {
        // Drop a low digit of the longer operand; only reachable with operands of more than 19 digits each.
        Decimal& longer = Digits(a.m_magnitude) >= Digits(b.m_magnitude) ? a : b;
        if (longer.m_scale == 0) return Invalid();
        longer = longer.WithScale(longer.m_scale - 1);
    }
    return Decimal(product, a.m_scale + b.m_scale, a.m_negative != b.m_negative).Normalized();
}

Decimal Decimal::Round(int decimals) const {
    if (!m_valid) return *this;
    decimals = std::clamp(decimals, 0, kMaxScale);
    if (decimals >= m_scale) return *this;
    return WithScale(decimals).Normalized();
}

double Decimal::ToDouble() const {
    if (!m_valid) return std::numeric_limits<double>::quiet_NaN();
    std::string text = m_negative ? "-" : "";
    text += MagnitudeText(m_magnitude);
    text += "e-" + std::to_string(m_scale);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string Decimal::ToString() const {
    if (!m_valid) return "NaN";
    std::string digits = MagnitudeText(m_magnitude);
    int scale = m_scale;
    while (scale > 0 && digits.size() > 1 && digits.back() == '0') { // trailing zeros say nothing
        digits.pop_back();
        --scale;
    }
    if (scale > 0) {
        if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale - digits.size() + 1, '0');
        digits.insert(digits.size() - scale, ".");
    }
    return (m_negative ? "-" : "") + digits;
}

} // namespace Oriel
