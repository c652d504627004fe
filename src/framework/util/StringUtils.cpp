/*
 * Formats numbers with the group separators of the current culture, which is read again on each
 * call; the overloads differ in the number type they pass on.
 */
#include "framework/util/StringUtils.h"

#include "platform/sys/Culture.h"

#include <algorithm>

namespace game {

namespace {
// Keeps the decimal count within 0 to 99, so -1 formats as 0 decimals.
int Decimals(int decimals) {
    return std::clamp(decimals, 0, 99);
}
} // namespace

std::string StringUtils::ThousandthDigit(int value, int decimals) {
    return plat::FormatN(static_cast<long long>(value), Decimals(decimals), plat::Culture::Current());
}

std::string StringUtils::ThousandthDigit(float value, int decimals) {
    return plat::FormatN(value, Decimals(decimals), plat::Culture::Current());
}

std::string StringUtils::ThousandthDigit(double value, int decimals) {
    return plat::FormatN(value, Decimals(decimals), plat::Culture::Current());
}

} // namespace game
