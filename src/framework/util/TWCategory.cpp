/*
 * Wraps the codec's packing and the shared number shortener behind static calls that keep no
 * state. Failure travels as an empty optional, and unpacking also logs it.
 */
#include "framework/util/TWCategory.h"

#include "framework/util/ShortNumber.h"
#include "framework/util/TextExtension.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"

namespace game {

std::optional<std::string> TWCategory::Compress(std::string_view text) {
    return plat::codec::PackText(text);
}

std::optional<std::string> TWCategory::Decompress(std::string_view packed) {
    auto text = plat::codec::UnpackText(packed);
    if (!text) plat::Log::Error("TWCategory Decompress: the text is not a packed text");
    return text;
}

// No decimals: 1234 is "1K" here where the two-decimal form writes "1.23K".
std::string TWCategory::NumberToUnit(std::string_view text) {
    // The exponent is written out first because the unit depends on the whole digits: 1.5E+06
    // becomes 1500000, then "1M".
    return ShortNumberText(TextExtension::GetRealNum(text), 0);
}

std::string TWCategory::CombineFloat(std::string_view text, int n) {
    return CutDecimals(text, n);
}

std::string TWCategory::NumberTrim(std::string_view text) {
    return TrimDecimals(text);
}

} // namespace game
