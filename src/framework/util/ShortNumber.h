#pragma once
// ShortNumber: the one K/M/B short form behind every number shortener of the game (TextExtension, TWCategory and
// the SDK's Utils). Each of those reads its own input (culture, exponent form, decimal comma) into a plain
// decimal text and states its own number of decimals; the grouping, cutting and trimming are done here.

#include <string>
#include <string_view>

namespace game {

// The whole part of a plain decimal text ("." as its only point, no exponent) grouped by thousands: under 1,000
// as it is, then "K", "M" and, from 10 whole digits, "B" after the short form of the billions (1234567890123 ->
// "1.23KB" with two decimals). Decimals are cut to `decimals` digits, never rounded, and trailing zeros dropped.
std::string ShortNumberText(std::string_view text, int decimals);

// The integer part and at most `n` decimals after the first ".", cut; a text with no decimals is kept whole.
std::string CutDecimals(std::string_view text, int n);
// Drops trailing zeros after "." and a trailing ".", then every blank.
std::string TrimDecimals(std::string_view text);

} // namespace game
