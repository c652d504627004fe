#pragma once
// JsonNumber: the range-checked reading of a JSON number into an integer type that every parser of outside JSON
// shares (configuration modules, wire records). Header only; works with any nlohmann JSON flavour.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace plat {

// A whole number that fits in `double` range of I: true for [-2^N, 2^N) of a signed I with N value bits (and
// [0, 2^N) unsigned), so that the conversion that follows is defined.
template <class I> bool WholeDoubleFits(double d) {
    static_assert(std::is_integral_v<I>);
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    // Both bounds are powers of two, exactly representable, unlike I's maximum itself (2^63 - 1 rounds up).
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    const double low = std::is_signed_v<I> ? -limit : 0.0;
    return d >= low && d < limit;
}

// A double with a whole value in I's range into `out`; false otherwise.
template <class I> bool ReadWholeDouble(double d, I& out) {
    if (!WholeDoubleFits<I>(d)) return false;
    out = static_cast<I>(d);
    return true;
}

// Reads an integer member: a JSON integer in I's range, or a float with a whole value in range (3.0), as the
// serializers our peers use write them. False, with `out` untouched, for anything else.
template <class I, class Json> bool ReadJsonInteger(const Json& v, I& out) {
    static_assert(std::is_integral_v<I>);
    if (v.is_number_unsigned()) {
        const auto u = v.template get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
        out = static_cast<I>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.template get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max()) return false;
        } else {
            if (n < 0 || static_cast<uint64_t>(n) > std::numeric_limits<I>::max()) return false;
        }
        out = static_cast<I>(n);
        return true;
    }
    if (v.is_number_float()) return ReadWholeDouble(v.template get<double>(), out);
    return false;
}

} // namespace plat
