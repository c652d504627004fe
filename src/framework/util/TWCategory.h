#pragma once
// TWCategory: the packed text form (text -> UTF-16LE -> GZip -> Base64, as the value configuration text is
// wrapped) and a short K/M/B number form without decimals.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace game {

class TWCategory {
public:
    TWCategory() = delete;

    // Packs a UTF-8 text; nullopt when it is not valid UTF-8.
    static std::optional<std::string> Compress(std::string_view text);
    // Unpacks a packed text; nullopt (and one log line) when it is not one.
    static std::optional<std::string> Decompress(std::string_view packed);

    // The short form with no decimals and "." as the only separator: 1234 -> "1K", 1500000 -> "1M".
    static std::string NumberToUnit(std::string_view text);
    // The integer part and at most `n` decimals after ".", cut.
    static std::string CombineFloat(std::string_view text, int n);
    // Drops trailing zeros after "." and a trailing ".", then every blank.
    static std::string NumberTrim(std::string_view text);

    // The values of the public constants of `Holder` whose type is exactly T, in declaration order. A holder of
    // constants lists them in `static constexpr auto PublicConstants()` (a tuple of pointers to its constants; a
    // derived holder appends its base's with std::tuple_cat), since the language cannot list a class's fields.
    template <class T, class Holder> static std::vector<T> GetAllPublicConstantValues() {
        std::vector<T> values;
        std::apply(
            [&values](auto... constant) {
                (
                    [&] {
                        using Field = std::remove_cv_t<std::remove_pointer_t<decltype(constant)>>;
                        if constexpr (std::is_same_v<Field, T>) values.push_back(*constant);
                    }(),
                    ...);
            },
            Holder::PublicConstants());
        return values;
    }
};

} // namespace game
