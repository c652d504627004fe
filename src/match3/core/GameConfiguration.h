#pragma once
// The game-wide tuning the board rules read: piece and cover scores, booster thresholds, dynamite reach, the
// extra limit of a continue and the exchange ratios of collected pieces.

#include "match3/core/Types.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct Piece;

// A per-kind score as sent: `type` is an enumerator name (or, for block types, a number).
struct TileScoreOverrideItem {
    std::string type;
    int32_t score = 0;
};

// A parsed score override; exactly one kind applies.
struct TileScoreOverride {
    enum class Kind : uint8_t { BlockScore, BlockerScore, BoosterScore };
    Kind kind = Kind::BlockScore;
    int32_t type = 0; // the `BlockType`, `BlockerType` or `BoosterType` value
    int32_t score = 0;
};

// A booster threshold as sent.
struct BoosterNeededMatches {
    std::string type;
    int32_t count = 0;
};

struct PiecesExchangeRatio {
    int32_t playerType = 0;
    float ratioValue = 0.0f;
};

// A booster kind with the smallest group size that earns it.
using BoosterNeed = std::pair<BoosterType, int32_t>;

struct GameConfiguration {
    int32_t defaultTileScore = 0;
    int32_t numExtraMoves = 0;
    int32_t numExtraTime = 0;
    int32_t dynamitePowerRadius = 0;
    int32_t comboDynamitePowerRadius = 0;
    std::vector<TileScoreOverride> tileScoreOverrides;
    std::vector<TileScoreOverrideItem> tileScoreOverride;
    // Thresholds in their stored order; `AnalysisBoosterNeededMatches` replaces the defaults.
    std::vector<BoosterNeed> boosterNeededMatches{
        {BoosterType::HorizontalBomb, 5}, {BoosterType::VerticalBomb, 5}, {BoosterType::Dynamite, 8},
        {BoosterType::ColorBomb, 10},     {BoosterType::Color2Bomb, 10},  {BoosterType::Color3Bomb, 10},
        {BoosterType::Color4Bomb, 10},    {BoosterType::Color5Bomb, 10},  {BoosterType::Color6Bomb, 10}};
    std::vector<BoosterNeededMatches> boosterNeededMatch;
    // Entry 0 serves coin users, entry 1 cash users.
    std::vector<PiecesExchangeRatio> piecesExchangeRatio;
    // Set once the default cover score has been logged.
    mutable bool loggedDefaultBlockerScore = false;

    // Rebuilds `boosterNeededMatches` from `boosterNeededMatch`; false with an error on an unknown name or a kind
    // named twice (the load stops there).
    bool AnalysisBoosterNeededMatches(std::string& error);
    // Rebuilds `tileScoreOverrides` from `tileScoreOverride`; entries of no known kind are skipped.
    void AnalysisTileScoreOverrides();

    // Score of a destroyed piece: its override, else `defaultTileScore`.
    int32_t GetScore(const Piece& piece) const;
    // Score of a broken cover: its override, else `defaultTileScore` (logged the first time only: covers break
    // by the dozen in a move).
    int32_t GetBlockerScore(BlockerType type) const;
    // Every threshold reached by a group of `numMatchedBlocks`, in the stored order.
    std::vector<BoosterNeed> GetMergeBoosters(int numMatchedBlocks) const;
    // The same into `out` (cleared first), for callers that reuse a buffer.
    void GetMergeBoosters(int numMatchedBlocks, std::vector<BoosterNeed>& out) const;
    // The exchange ratio of a coin user (entry 0) or a cash user (entry 1); 0 when the entry is missing.
    float ExchangeRatio(bool cashUser) const;
};

// Reads the members the board uses from the "gameCommon" module and runs both analysis steps. Absent members keep
// their defaults; a member of the wrong kind or a bad threshold rejects the record.
std::optional<GameConfiguration> ReadGameConfiguration(const nlohmann::json& j, std::string& error);

} // namespace game
