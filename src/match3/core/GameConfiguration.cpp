/*
 * Reads tuning in two stages: JSON lists first become items that still hold their type as text,
 * then the analysis steps resolve those texts into enum-typed tables. `ReadGameConfiguration`
 * drives the order (whole numbers, lists, thresholds, score overrides), and the first failure ends
 * it with one error text. The score and threshold lookups scan only the resolved tables, so
 * editing a raw list changes nothing until its analysis step runs again.
 */
#include "match3/core/GameConfiguration.h"

#include "match3/core/Board.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace game {

namespace {

// The character test comes first because `from_chars` alone would accept a leading minus. Leading
// zeros pass ("007" gives 7), while a number too large for 32 bits, such as "3000000000", gives no
// value.
std::optional<int32_t> DigitsValue(std::string_view s) {
    if (s.empty() || s.find_first_not_of("0123456789") != s.npos) return std::nullopt;
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// An absent or null member counts as success and leaves `out` untouched, so the default the caller
// put there stands. A number written as 5.0 is a float to the JSON library and is refused.
bool ReadInt(const nlohmann::json& j, const char* key, int32_t& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    out = it->get<int32_t>();
    return true;
}

} // namespace

// The table is emptied first and filled entry by entry, so after a failure it holds just the
// entries before the bad one; `ReadGameConfiguration` then drops the whole record.
bool GameConfiguration::AnalysisBoosterNeededMatches(std::string& error) {
    boosterNeededMatches.clear();
    for (const auto& entry : boosterNeededMatch) {
        const auto type = ParseBoosterTypeName(entry.type);
        if (!type) {
            error = "boosterNeededMatch: unknown booster \"" + entry.type + "\"";
            return false;
        }
        const bool seen = std::any_of(boosterNeededMatches.begin(), boosterNeededMatches.end(),
                                      [&](const BoosterNeed& n) { return n.first == *type; });
        if (seen) {
            error = "boosterNeededMatch: booster \"" + entry.type + "\" named twice";
            return false;
        }
        boosterNeededMatches.emplace_back(*type, entry.count);
    }
    return true;
}

// A text is tried as a block name, then as a number, then as a cover and last as a booster, and
// the first reading that succeeds decides the kind. Duplicates are all kept; the lookups return
// the earliest.
void GameConfiguration::AnalysisTileScoreOverrides() {
    tileScoreOverrides.clear();
    for (const auto& item : tileScoreOverride) {
        std::optional<BlockType> block = ParseBlockTypeName(item.type);
        if (!block) {
            // A text of digits parses as the block type of that number.
            if (const auto n = DigitsValue(item.type)) block = static_cast<BlockType>(*n);
        }
        if (block) {
            tileScoreOverrides.push_back(
                {TileScoreOverride::Kind::BlockScore, static_cast<int32_t>(*block), item.score});
        } else if (const auto blocker = ParseBlockerTypeName(item.type)) {
            tileScoreOverrides.push_back(
                {TileScoreOverride::Kind::BlockerScore, static_cast<int32_t>(*blocker), item.score});
        } else if (const auto booster = ParseBoosterTypeName(item.type)) {
            tileScoreOverrides.push_back(
                {TileScoreOverride::Kind::BoosterScore, static_cast<int32_t>(*booster), item.score});
        }
    }
}

// The kind must match as well as the number, because block and booster types both count from 0.
// `GameCore` tabulates the results once per type from pieces with just `type` and `booster` set,
// so a score that depended on another field would not reach the board.
int32_t GameConfiguration::GetScore(const Piece& piece) const {
    const auto kind = piece.booster ? TileScoreOverride::Kind::BoosterScore : TileScoreOverride::Kind::BlockScore;
    for (const auto& o : tileScoreOverrides)
        if (o.kind == kind && o.type == piece.type) return o.score;
    return defaultTileScore;
}

int32_t GameConfiguration::GetBlockerScore(BlockerType type) const {
    for (const auto& o : tileScoreOverrides)
        if (o.kind == TileScoreOverride::Kind::BlockerScore && o.type == static_cast<int32_t>(type)) return o.score;
    // The flag is changed inside a const method, so calls on one object must not run on several
    // threads at once.
    if (!loggedDefaultBlockerScore) {
        loggedDefaultBlockerScore = true;
        plat::Log::Info("blocker score: " + std::to_string(defaultTileScore));
    }
    return defaultTileScore;
}

std::vector<BoosterNeed> GameConfiguration::GetMergeBoosters(int numMatchedBlocks) const {
    std::vector<BoosterNeed> out;
    GetMergeBoosters(numMatchedBlocks, out);
    return out;
}

// With the default thresholds a group of 8 yields HorizontalBomb, VerticalBomb and Dynamite, and a
// group of 4 yields nothing. `GameCore` then keeps those tied for the largest threshold, here
// Dynamite, and draws among ties by index, so the order affects which booster a given draw picks.
void GameConfiguration::GetMergeBoosters(int numMatchedBlocks, std::vector<BoosterNeed>& out) const {
    out.clear();
    for (const auto& need : boosterNeededMatches)
        if (need.second <= numMatchedBlocks) out.push_back(need);
}

// The entry is picked by its position in the list; `playerType` is not compared, so reordering the
// list changes who gets which ratio.
float GameConfiguration::ExchangeRatio(bool cashUser) const {
    const size_t entry = cashUser ? 1 : 0;
    if (entry >= piecesExchangeRatio.size()) {
        plat::Log::Warning("piecesExchangeRatio: no entry " + std::to_string(entry) + "; reward counted as 0");
        return 0.0f;
    }
    return piecesExchangeRatio[entry].ratioValue;
}

std::optional<GameConfiguration> ReadGameConfiguration(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "gameCommon: not an object";
        return std::nullopt;
    }
    GameConfiguration config;
    // The chain stops at the first bad member, so `error` names that one.
    bool ok = ReadInt(j, "defaultTileScore", config.defaultTileScore, error) &&
              ReadInt(j, "numExtraMoves", config.numExtraMoves, error) &&
              ReadInt(j, "numExtraTime", config.numExtraTime, error) &&
              ReadInt(j, "dynamitePowerRadius", config.dynamitePowerRadius, error) &&
              ReadInt(j, "comboDynamitePowerRadius", config.comboDynamitePowerRadius, error);
    // Once `ok` is false the later lists are skipped, which keeps the first error from being
    // overwritten.
    auto readList = [&](const char* key, auto&& each) {
        if (!ok) return;
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        if (!it->is_array()) {
            error = std::string("\"") + key + "\" is not a list";
            ok = false;
            return;
        }
        for (const auto& e : *it) {
            if (!e.is_object() || !each(e)) {
                error = std::string("\"") + key + "\": bad entry";
                ok = false;
                return;
            }
        }
    };
    readList("tileScoreOverride", [&](const nlohmann::json& e) {
        TileScoreOverrideItem item;
        std::string why;
        const auto t = e.find("type");
        // The type text is required, but a missing score leaves the item at 0. The detail in `why`
        // is dropped, since `readList` reports any refused entry as a bad one.
        if (t == e.end() || !t->is_string() || !ReadInt(e, "score", item.score, why)) return false;
        item.type = t->get<std::string>();
        config.tileScoreOverride.push_back(item);
        return true;
    });
    readList("boosterNeededMatch", [&](const nlohmann::json& e) {
        BoosterNeededMatches item;
        std::string why;
        const auto t = e.find("type");
        if (t == e.end() || !t->is_string() || !ReadInt(e, "count", item.count, why)) return false;
        item.type = t->get<std::string>();
        config.boosterNeededMatch.push_back(item);
        return true;
    });
    readList("piecesExchangeRatio", [&](const nlohmann::json& e) {
        PiecesExchangeRatio item;
        std::string why;
        if (!ReadInt(e, "playerType", item.playerType, why)) return false;
        const auto r = e.find("ratioValue");
        // A missing ratio stays 0 and whole numbers are accepted, but unlike in `ReadInt` an
        // explicit null is refused.
        if (r != e.end() && !r->is_number()) return false;
        if (r != e.end()) item.ratioValue = r->get<float>();
        config.piecesExchangeRatio.push_back(item);
        return true;
    });
    if (!ok) {
        error = "gameCommon: " + error;
        return std::nullopt;
    }
    std::string why;
    // This has to follow the list reading, which fills the raw entries it resolves.
    if (!config.AnalysisBoosterNeededMatches(why)) {
        error = "gameCommon: " + why;
        return std::nullopt;
    }
    config.AnalysisTileScoreOverrides();
    return config;
}

} // namespace game
