#pragma once
// The kinds of thing on a match-3 board: pieces, covers, boosters, props, limits and levels, with the numbers
// that level layouts, goals and configuration tables use, their enumerator names, and the pool each kind of
// piece comes from.
//
// Sections: 1. Enumerations  2. Names  3. Pools

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// ---- 1. Enumerations -----------------------------------------------------------------------------------------

// What a non-booster piece is. `RandomBlock` is a layout placeholder and never stands on the board.
enum class BlockType : int32_t {
    Block1 = 0,
    Block2 = 1,
    Block3 = 2,
    Block4 = 3,
    Block5 = 4,
    Block6 = 5,
    RandomBlock = 6,
    Empty = 7, // a hole: not part of the playing field
    Ball = 8,
    Stone = 9,
    Collectable = 10,
    Coin = 11,
    Cash = 12,
};
inline constexpr int kBlockTypeCount = 13;

// A piece colour; value n names the colour of `BlockType` n.
enum class ColorBlockType : int32_t {
    ColorBlock1 = 0,
    ColorBlock2 = 1,
    ColorBlock3 = 2,
    ColorBlock4 = 3,
    ColorBlock5 = 4,
    ColorBlock6 = 5,
};
inline constexpr int kColorCount = 6;

// The cover of a cell; ice has a single layer.
enum class BlockerType : int32_t { None = 0, Ice = 1 };
inline constexpr int kBlockerTypeCount = 2;

// The neighbours of a cell, row by row from the top left; `Local` is the cell itself.
enum class AroundDir : int32_t { LeftUp = 0, Up, RightUp, Left, Local, Right, LeftDown, Down, RightDown };

enum class BoosterType : int32_t {
    HorizontalBomb = 0,
    VerticalBomb = 1,
    Dynamite = 2,
    ColorBomb = 3, // the colour bomb of colour 1
    Color2Bomb = 4,
    Color3Bomb = 5,
    Color4Bomb = 6,
    Color5Bomb = 7,
    Color6Bomb = 8,
};
inline constexpr int kBoosterTypeCount = 9;

enum class PropType : int32_t { Shovel = 0, Rake = 1, LawnMower = 2, Basket = 3 };
inline constexpr int kPropTypeCount = 4;

enum class LimitType : int32_t { Moves = 0, Time = 1 };

// `Random` (spelled so) is a level that may be replayed past the end of the table.
enum class LevelType : int32_t { Random = 0, Config = 1, Bonus = 2 };
inline constexpr int kLevelTypeCount = 3;

inline constexpr bool IsColorType(BlockType t) {
    return static_cast<int>(t) >= 0 && static_cast<int>(t) <= 5;
}
inline constexpr bool IsRocket(BoosterType t) {
    return t == BoosterType::HorizontalBomb || t == BoosterType::VerticalBomb;
}
inline constexpr bool IsColorBombType(BoosterType t) {
    return static_cast<int>(t) >= 3 && static_cast<int>(t) <= 8;
}
// The colour of a colour bomb (`ColorBomb` is colour 1, `Color6Bomb` colour 6).
inline constexpr ColorBlockType ColorOfBomb(BoosterType t) {
    return static_cast<ColorBlockType>(static_cast<int>(t) - static_cast<int>(BoosterType::ColorBomb));
}
// The colour bomb of a colour; any colour outside the six counts as the first.
inline constexpr BoosterType BombOfColor(ColorBlockType c) {
    const int n = static_cast<int>(c);
    return static_cast<BoosterType>(static_cast<int>(BoosterType::ColorBomb) + (n >= 0 && n < kColorCount ? n : 0));
}
// The block type a colour names; any other colour value counts as `Block1`.
inline constexpr BlockType BlockOfColor(ColorBlockType c) {
    const int n = static_cast<int>(c);
    return n >= 0 && n < kColorCount ? static_cast<BlockType>(n) : BlockType::Block1;
}

// ---- 2. Names ------------------------------------------------------------------------------------------------

std::string_view BlockTypeName(BlockType t);
std::string_view BlockerTypeName(BlockerType t);
std::string_view BoosterTypeName(BoosterType t);
std::string_view PropTypeName(PropType t);

// Exact-case enumerator names to values; nullopt for anything else.
std::optional<BlockType> ParseBlockTypeName(std::string_view name);
std::optional<BlockerType> ParseBlockerTypeName(std::string_view name);
std::optional<BoosterType> ParseBoosterTypeName(std::string_view name);

// ---- 3. Pools ------------------------------------------------------------------------------------------------

// The pool a piece is taken from and returned to; one per kind, in the pool holder's order.
enum class PoolKind : int32_t {
    Block1,
    Block2,
    Block3,
    Block4,
    Block5,
    Block6,
    Coin,
    Cash,
    EmptyTile,
    Ball,
    Stone,
    Collectable,
    HorizontalBomb,
    VerticalBomb,
    Dynamite,
    Color1Bomb,
    Color2Bomb,
    Color3Bomb,
    Color4Bomb,
    Color5Bomb,
    Color6Bomb,
};
inline constexpr int kPoolKindCount = 21;

// The pool of a block type; nullopt for `RandomBlock` (resolved to a colour first) and values outside the enum.
std::optional<PoolKind> PoolOfBlock(BlockType t);
// The pool of a booster type; nullopt for values outside the enum.
std::optional<PoolKind> PoolOfBooster(BoosterType t);

} // namespace game
