#include "framework/util/TWCategory.h"

#include "framework/util/TextExtension.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"

#include <algorithm>

namespace game {

std::optional<std::string> TWCategory::Compress(std::string_view text) {
    return plat::codec::PackText(text);
}

std::optional<std::string> TWCategory::Decompress(std::string_view packed) {
    auto text = plat::codec::UnpackText(packed);
    if (!text) plat::Log::Error("TWCategory Decompress: the text is not a packed text");
    return text;
}

std::string TWCategory::NumberToUnit(std::string_view text) {
    const std::string s = TextExtension::GetRealNum(text);
    const auto point = s.find('.');
    const std::string head = point == std::string::npos ? s : s.substr(0, point);
    const size_t length = head.size();
    auto split = [&head](size_t digits) {
        return head.substr(0, head.size() - digits) + "." + head.substr(head.size() - digits);
    };
    if (length < 4) return NumberTrim(CombineFloat(s, 0));
    if (length <= 6) return NumberTrim(CombineFloat(split(3), 0)) + "K";
    if (length <= 9) return NumberTrim(CombineFloat(split(6), 0)) + "M";
    return NumberToUnit(split(9)) + "B";
}

std::string TWCategory::CombineFloat(std::string_view text, int n) {
    const auto first = text.find('.');
    if (first == std::string_view::npos) return std::string(text);
    const auto second = text.find('.', first + 1);
    const std::string_view decimals =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (decimals.empty()) return std::string(text);
    const size_t keep = std::min(static_cast<size_t>(std::max(n, 0)), decimals.size());
    return std::string(text.substr(0, first)) + "." + std::string(decimals.substr(0, keep));
}

std::string TWCategory::NumberTrim(std::string_view text) {
    std::string s(text);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) s.pop_back();
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

} // namespace game
