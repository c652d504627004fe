#pragma once
// The level record the board is built from, one row of the level table with its text parsers, and the readers
// of a row and of one board layout. All of them read outside input: a bad value is reported through `error`
// and the record is not made; nothing here throws.
//
// Sections: 1. Cell descriptors  2. Level  3. Level table row  4. Readers

#include "match3/core/Goals.h"
#include "match3/core/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// ---- 1. Cell descriptors -------------------------------------------------------------------------------------

// Which descriptor a layout cell holds: a plain `LevelTile` (cover only, no piece), a `BlockTile` or a `BoosterTile`.
enum class TileKind : uint8_t { LevelTile, BlockTile, BoosterTile };

// One cell of a layout: its cover and, for the two piece kinds, the piece that starts there.
struct LevelTile {
    TileKind kind = TileKind::LevelTile;
    BlockerType blockerType = BlockerType::None;
    int32_t type = 0; // `BlockType` of a `BlockTile`, `BoosterType` of a `BoosterTile`

    BlockType Block() const { return static_cast<BlockType>(type); }
    BoosterType Booster() const { return static_cast<BoosterType>(type); }
    bool operator==(const LevelTile&) const = default;
};

// The two descriptor kind names a layout element may carry under "$type".
inline constexpr std::string_view kBlockTileTypeName = "Quillfen.Game.Common.BlockTile";
inline constexpr std::string_view kBoosterTileTypeName = "Quillfen.Game.Common.BoosterTile";

// A cell coordinate: column `x`, row `y`.
struct TileDef {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TileDef&) const = default;
};

// ---- 2. Level ------------------------------------------------------------------------------------------------

// The level the game plays; also the shape of one board layout.
struct Level {
    int32_t id = 0;
    LevelType levelType = LevelType::Random;
    int32_t width = 0;  // columns
    int32_t height = 0; // rows
    // One descriptor per cell, index = column + row * width; shared with the layout it came from.
    std::shared_ptr<const std::vector<LevelTile>> tiles;
    LimitType limitType = LimitType::Moves;
    int32_t limit = 0;
    std::vector<Goal> goals;
    std::vector<ColorBlockType> availableColors;
    int32_t score1 = 0;
    int32_t score2 = 0;
    int32_t score3 = 0;
    int32_t starTriggerCount = 0;
    float starMultipleValue = 0.0f;
    bool awardBoostersWithRemainingMoves = false;
    std::vector<BoosterType> awardedBoosterTypes{BoosterType::VerticalBomb};
    int32_t collectableChance = 0;
    int32_t currencyChance = 0;
    // Refill weight of each colour, in percent.
    std::map<ColorBlockType, float> ChessWeight;

    int32_t CellCount() const { return width * height; }
    // The descriptor of a cell; a plain tile for a cell outside the layout.
    LevelTile Tile(int idx) const;
    // The star settlement is offered up to `starTriggerCount` stars.
    bool IsShowStarSettlement(int starCount) const { return starTriggerCount >= starCount; }
};

// Stars of a won level: 3 at `score3` or more, 2 at `score2`, 1 at `score1`, else 0.
int Stars(const Level& level, int32_t score);

// ---- 3. Level table row --------------------------------------------------------------------------------------

// One row of the level table, as sent. The parsers read its text fields; each answers nullopt and an error when
// the text is malformed or out of range.
struct LevelConfig {
    int32_t id = 0;
    int32_t chessboardID = 0;
    int32_t levelType = 0;
    int32_t limit = 0;
    std::string goals;           // "type,amount|type,amount"
    std::string availableColors; // "0,1,2"
    std::string starTarget;      // "s1,s2,s3"
    std::string chessWeight;     // "colour,weight|colour,weight"; may be empty
    int32_t awardBoostersWithRemainingMoves = 0;
    std::string awardBoostersType; // "0,1,2"
    int32_t starTriggerCount = 0;
    float starMultipleValue = 0.0f;
    std::string availableBoosters;
    int32_t collectableChance = 0;
    int32_t currencyChance = 0;

    // A bonus row gets the single goal Cash x 2147483647; any other row its "type,amount" pieces in order.
    std::optional<std::vector<Goal>> Goals(std::string& error) const;
    // The colours in text order; at least one, each 0..5 and named once.
    std::optional<std::vector<ColorBlockType>> AvailableColors(std::string& error) const;
    // Weights in percent for the available colours; colours without one share what is left of 100.
    std::optional<std::map<ColorBlockType, float>> ChessWeight(std::string& error) const;
    // The three star thresholds.
    std::optional<std::array<int32_t, 3>> StarTarget(std::string& error) const;
    // The booster types of the award phase, in text order (empty text: none).
    std::optional<std::vector<BoosterType>> AwardBoostersTypes(std::string& error) const;
};

// ---- 4. Readers ----------------------------------------------------------------------------------------------

// Largest board side a layout may have.
inline constexpr int32_t kMaxBoardSide = 64;

// Reads one board layout object (`id`, `width`, `height`, `tiles`); a bad layout is reported and not half-used.
std::optional<Level> ReadLayout(const nlohmann::json& j, std::string& error);
// The same from JSON text.
std::optional<Level> ReadLayoutText(std::string_view text, std::string& error);

// Reads one level table row; absent members keep their defaults, members of the wrong kind reject the row.
std::optional<LevelConfig> ReadLevelConfig(const nlohmann::json& j, std::string& error);

// The level a row plays on its layout, with the row's parsed fields; the layout's tiles are shared, not copied.
std::optional<Level> MakeLevel(const LevelConfig& row, const Level& layout, std::string& error);

} // namespace game
