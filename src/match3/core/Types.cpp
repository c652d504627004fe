/*
 * Converts the board's enums to their names and back, and picks the pool that a block or booster
 * belongs to. The name functions share constant tables indexed by enumerator value, which two
 * small templates read in either direction, so reordering an enum means reordering its table. The
 * pool functions cast where two enums run in the same order and spell out the cases where they
 * don't. Unknown input gives an empty view or nullopt rather than an error.
 */
#include "match3/core/Types.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, kBlockTypeCount> kBlockNames = {
    "Block1", "Block2", "Block3", "Block4",      "Block5", "Block6", "RandomBlock",
    "Empty",  "Ball",   "Stone",  "Collectable", "Coin",   "Cash"};
constexpr std::array<std::string_view, kBlockerTypeCount> kBlockerNames = {"None", "Ice"};
constexpr std::array<std::string_view, kBoosterTypeCount> kBoosterNames = {
    "HorizontalBomb", "VerticalBomb", "Dynamite",   "ColorBomb", "Color2Bomb",
    "Color3Bomb",     "Color4Bomb",   "Color5Bomb", "Color6Bomb"};
constexpr std::array<std::string_view, kPropTypeCount> kPropNames = {"Shovel", "Rake", "LawnMower", "Basket"};

// The sign is tested before the cast to size_t, since a negative value would turn into a huge
// index. The views point at string literals, so callers may keep them.
template <typename E, size_t N> std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    const auto n = static_cast<int>(value);
    return n >= 0 && static_cast<size_t>(n) < N ? names[static_cast<size_t>(n)] : std::string_view{};
}

// E appears only in the return type and can't be deduced, so callers name it.
template <typename E, size_t N>
std::optional<E> ValueOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string_view BlockTypeName(BlockType t) {
    return NameOf(kBlockNames, t);
}
std::string_view BlockerTypeName(BlockerType t) {
    return NameOf(kBlockerNames, t);
}
std::string_view BoosterTypeName(BoosterType t) {
    return NameOf(kBoosterNames, t);
}
std::string_view PropTypeName(PropType t) {
    return NameOf(kPropNames, t);
}

std::optional<BlockType> ParseBlockTypeName(std::string_view name) {
    return ValueOf<BlockType>(kBlockNames, name);
}
std::optional<BlockerType> ParseBlockerTypeName(std::string_view name) {
    return ValueOf<BlockerType>(kBlockerNames, name);
}
std::optional<BoosterType> ParseBoosterTypeName(std::string_view name) {
    return ValueOf<BoosterType>(kBoosterNames, name);
}

std::optional<PoolKind> PoolOfBlock(BlockType t) {
    switch (t) {
    case BlockType::Block1:
    case BlockType::Block2:
    case BlockType::Block3:
    case BlockType::Block4:
    case BlockType::Block5:
    case BlockType::Block6:
        // Colours have the numbers 0 to 5 in both enums. The cast fails beyond them: Coin is 11
        // here, but 11 in PoolKind is Collectable.
        return static_cast<PoolKind>(static_cast<int>(t));
    case BlockType::Empty:
        return PoolKind::EmptyTile;
    case BlockType::Ball:
        return PoolKind::Ball;
    case BlockType::Stone:
        return PoolKind::Stone;
    case BlockType::Collectable:
        return PoolKind::Collectable;
    case BlockType::Coin:
        return PoolKind::Coin;
    case BlockType::Cash:
        return PoolKind::Cash;
    case BlockType::RandomBlock:
        break;
    }
    return std::nullopt;
}

std::optional<PoolKind> PoolOfBooster(BoosterType t) {
    switch (t) {
    case BoosterType::HorizontalBomb:
        return PoolKind::HorizontalBomb;
    case BoosterType::VerticalBomb:
        return PoolKind::VerticalBomb;
    case BoosterType::Dynamite:
        return PoolKind::Dynamite;
    default:
        break;
    }
    // Color3Bomb is 5, so its colour is 5 - 3 = 2, and two places after Color1Bomb comes the pool
    // Color3Bomb.
    if (IsColorBombType(t))
        return static_cast<PoolKind>(static_cast<int>(PoolKind::Color1Bomb) + static_cast<int>(ColorOfBomb(t)));
    return std::nullopt;
}

} // namespace game
