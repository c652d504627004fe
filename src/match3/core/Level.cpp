/*
 * Turns level data from JSON and separator-delimited text into the Level that play uses, in two
 * halves that meet in MakeLevel. ReadLayout checks a board's size and its tiles, while
 * ReadLevelConfig copies a table row whose list fields stay plain text. That text is parsed by the
 * LevelConfig methods, which MakeLevel calls one after another before it joins row and layout.
 * Failure travels the same way throughout: an empty optional or false is returned, and the
 * caller's error string says which field or tile was refused.
 */
#include "match3/core/Level.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace game {

namespace {

// Strips spaces and tabs only, so a line break at either end stays and makes the number parsers
// refuse the text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece,
// never an empty list. Callers that allow an empty field must therefore test for it before
// splitting. The pieces are views into the text, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Accepts a whole decimal number that fits 32 bits, with blanks around it: " +12 " gives 12, while
// "12x", "" and "3000000000" give nothing.
std::optional<int32_t> ParseInt(std::string_view s) {
    s = Trim(s);
    // std::from_chars takes a minus sign but no plus sign, so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer has to be tested as well as the error code, because from_chars stops at the
    // first character it can't use and still reports success: "12x" would pass as 12.
    if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    s = Trim(s);
    float v = 0.0f;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which would spoil the arithmetic on weights, so only
    // finite values pass.
    if (s.empty() || ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A "a,b" pair of a bar-separated list.
bool ParsePair(std::string_view piece, std::string_view& first, std::string_view& second) {
    // Exactly one comma is required: "3,10" splits into "3" and "10", while "3" and "3,10,5" fail
    // and leave both outputs untouched. The halves are not trimmed here, as the number parsers do
    // that.
    const auto parts = Split(piece, ',');
    if (parts.size() != 2) return false;
    first = parts[0];
    second = parts[1];
    return true;
}

// An enumerator given as a JSON integer, a digit string or an exact-case name, checked against [0, count).
template <typename E>
std::optional<E> ReadEnum(const nlohmann::json& v, int count, std::optional<E> (*byName)(std::string_view)) {
    if (v.is_number_integer()) {
        // Range-checked in 64 bits before the cast, so a large value can't wrap round to a valid
        // enumerator.
        const auto n = v.get<int64_t>();
        if (n < 0 || n >= count) return std::nullopt;
        return static_cast<E>(n);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        // Names are tried before digits. The digits-only test then refuses forms that ParseInt
        // alone would take, such as " 3" or "+3".
        if (const auto named = byName(s)) return named;
        if (const auto n = ParseInt(s); n && *n >= 0 && *n < count && s.find_first_not_of("0123456789") == s.npos)
            return static_cast<E>(*n);
    }
    return std::nullopt;
}

// Reads an optional integer member; false when present with another kind or out of the 32-bit range.
bool ReadIntMember(const nlohmann::json& j, const char* key, int32_t& out, std::string& error) {
    const auto it = j.find(key);
    // An absent member and a null one both count as success and leave the output as it was, so the
    // caller's initial value acts as the default.
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
        error = std::string("\"") + key + "\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(it->get<int64_t>());
    return true;
}

bool ReadStringMember(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadFloatMember(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    // Integers count as numbers here too, so 2 is read as 2.0.
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

} // namespace

// Any index outside the list, or a level with no tile list, yields a default tile instead of an
// error. The negative test comes before the cast to size_t, which would turn -1 into a huge index.
LevelTile Level::Tile(int idx) const {
    if (!tiles || idx < 0 || static_cast<size_t>(idx) >= tiles->size()) return {};
    return (*tiles)[static_cast<size_t>(idx)];
}

// Tested from the highest threshold down, so the first one reached decides: with thresholds 100,
// 200 and 300, a score of 250 gives 2. The order relies on score1 <= score2 <= score3.
int Stars(const Level& level, int32_t score) {
    if (score >= level.score3) return 3;
    if (score >= level.score2) return 2;
    if (score >= level.score1) return 1;
    return 0;
}

// ---- row parsers ----

std::optional<std::vector<Goal>> LevelConfig::Goals(std::string& error) const {
    std::vector<Goal> out;
    // A bonus level gets one fixed goal, and its goals text is not looked at, so even malformed
    // text passes.
    if (levelType == static_cast<int32_t>(LevelType::Bonus)) {
        out.push_back(CollectBlockGoal{BlockType::Cash, INT32_MAX});
        return out;
    }
    // An empty field means no goals. Without this return, Split would hand back one empty piece
    // and the loop would report it as bad.
    if (Trim(goals).empty()) return out;
    for (const auto piece : Split(goals, '|')) {
        std::string_view t, a;
        // Each step runs only if the one before succeeded, so a single test below covers a
        // malformed pair, a bad type and a bad amount.
        const auto type = ParsePair(piece, t, a) ? ParseInt(t) : std::nullopt;
        const auto amount = type ? ParseInt(a) : std::nullopt;
        if (!type || !amount || *type < 0 || *type >= kBlockTypeCount || *amount < 0) {
            error = "goals: bad piece \"" + std::string(piece) + "\"";
            return std::nullopt;
        }
        // Only CollectBlockGoal is ever put in the list here, which the std::get below depends on:
        // it throws for another kind of goal.
        const auto bt = static_cast<BlockType>(*type);
        // Goal targets are keyed by type, so a type may be named once.
        for (const auto& g : out)
            if (std::get<CollectBlockGoal>(g).blockType == bt) {
                error = "goals: type " + std::to_string(*type) + " named twice";
                return std::nullopt;
            }
        out.push_back(CollectBlockGoal{bt, *amount});
    }
    return out;
}

// The result is never an empty list: an empty text still splits into one empty piece, which
// ParseInt refuses. The order of the text is kept.
std::optional<std::vector<ColorBlockType>> LevelConfig::AvailableColors(std::string& error) const {
    std::vector<ColorBlockType> out;
    for (const auto piece : Split(availableColors, ',')) {
        const auto c = ParseInt(piece);
        if (!c || *c < 0 || *c >= kColorCount) {
            error = "availableColors: bad colour \"" + std::string(piece) + "\"";
            return std::nullopt;
        }
        const auto colour = static_cast<ColorBlockType>(*c);
        if (std::find(out.begin(), out.end(), colour) != out.end()) {
            error = "availableColors: colour " + std::to_string(*c) + " named twice";
            return std::nullopt;
        }
        out.push_back(colour);
    }
    return out;
}

// Gives each available colour a weight, read as a share of 100. Colours without a written weight
// split what is left equally: with colours 0 to 3 and "0,40|1,20", the rest is 40, so colours 2
// and 3 get 20 each.
std::optional<std::map<ColorBlockType, float>> LevelConfig::ChessWeight(std::string& error) const {
    const auto colours = AvailableColors(error);
    if (!colours) return std::nullopt;
    std::map<ColorBlockType, float> weights;
    // At least 1, since AvailableColors fails rather than return an empty list, so the division
    // below is never by zero.
    const auto n = static_cast<float>(colours->size());
    if (Trim(chessWeight).empty()) {
        for (const auto c : *colours) weights[c] = 100.0f / n;
        return weights;
    }
    float rest = 100.0f;
    for (const auto piece : Split(chessWeight, '|')) {
        std::string_view cs, ws;
        const auto c = ParsePair(piece, cs, ws) ? ParseInt(cs) : std::nullopt;
        const auto w = c ? ParseFloat(ws) : std::nullopt;
        if (!c || !w || *w < 0.0f) {
            error = "chessWeight: bad piece \"" + std::string(piece) + "\"";
            return std::nullopt;
        }
        const auto colour = static_cast<ColorBlockType>(*c);
        // Skipped before the rest is reduced, so a weight for a colour this level doesn't use
        // takes nothing from the others.
        if (std::find(colours->begin(), colours->end(), colour) == colours->end()) continue; // takes no share
        if (!weights.emplace(colour, *w).second) {
            error = "chessWeight: colour " + std::to_string(*c) + " weighted twice";
            return std::nullopt;
        }
        rest -= *w;
        // Once 100 is used up, the remaining pieces are not read, and colours still without a
        // weight get 0. Written weights are not scaled down: "0,70|1,50" keeps 70 and 50.
        if (rest <= 0.0f) {
            rest = 0.0f;
            break;
        }
    }
    // Can't go below zero, because the weights hold only available colours and AvailableColors
    // admits no duplicates.
    const size_t unweighted = colours->size() - weights.size();
    if (unweighted > 0) {
        const float share = rest / static_cast<float>(unweighted);
        for (const auto c : *colours)
            if (!weights.count(c)) weights[c] = share;
    }
    return weights;
}

// Needs at least three numbers; parts after the third are ignored, and the order of the values is
// not checked.
std::optional<std::array<int32_t, 3>> LevelConfig::StarTarget(std::string& error) const {
    const auto parts = Split(starTarget, ',');
    std::array<int32_t, 3> out{};
    for (size_t i = 0; i < 3; ++i) {
        const auto v = i < parts.size() ? ParseInt(parts[i]) : std::nullopt;
        if (!v) {
            error = "starTarget: needs three numbers, got \"" + starTarget + "\"";
            return std::nullopt;
        }
        out[i] = *v;
    }
    return out;
}

// An empty field gives an empty list. Unlike colours and goals, a booster may be named more than
// once, and each mention is kept.
std::optional<std::vector<BoosterType>> LevelConfig::AwardBoostersTypes(std::string& error) const {
    std::vector<BoosterType> out;
    if (Trim(awardBoostersType).empty()) return out;
    for (const auto piece : Split(awardBoostersType, ',')) {
        const auto t = ParseInt(piece);
        if (!t || *t < 0 || *t >= kBoosterTypeCount) {
            error = "awardBoostersType: bad booster \"" + std::string(piece) + "\"";
            return std::nullopt;
        }
        out.push_back(static_cast<BoosterType>(*t));
    }
    return out;
}

// ---- readers ----

std::optional<Level> ReadLayout(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "layout: not an object";
        return std::nullopt;
    }
    Level level;
    for (const char* key : {"id", "width", "height"}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) {
            error = std::string("layout: \"") + key + "\" missing or not an integer";
            return std::nullopt;
        }
    }
    // Clamped because an id beyond 32 bits is not refused; it becomes the nearest limit.
    level.id = static_cast<int32_t>(std::clamp<int64_t>(j["id"].get<int64_t>(), INT32_MIN, INT32_MAX));
    const auto width = j["width"].get<int64_t>();
    const auto height = j["height"].get<int64_t>();
    const std::string where = "layout " + std::to_string(level.id) + ": ";
    // Compared in 64 bits before narrowing: a width of 4294967297 would otherwise become 1 and
    // pass. It also bounds the product of the sides used below.
    if (width < 1 || width > kMaxBoardSide || height < 1 || height > kMaxBoardSide) {
        error = where + "\"width\"/\"height\" out of range";
        return std::nullopt;
    }
    level.width = static_cast<int32_t>(width);
    level.height = static_cast<int32_t>(height);
    const auto tilesIt = j.find("tiles");
    if (tilesIt == j.end() || !tilesIt->is_array()) {
        error = where + "\"tiles\" missing or not a list";
        return std::nullopt;
    }
    if (tilesIt->size() != static_cast<size_t>(width * height)) {
        error = where + "\"tiles\" holds " + std::to_string(tilesIt->size()) + " cells, expected " +
                std::to_string(width * height);
        return std::nullopt;
    }
    auto tiles = std::make_shared<std::vector<LevelTile>>();
    tiles->reserve(tilesIt->size());
    for (size_t i = 0; i < tilesIt->size(); ++i) {
        const auto& e = (*tilesIt)[i];
        const std::string cell = where + "tile " + std::to_string(i) + ": ";
        if (!e.is_object()) {
            error = cell + "not an object";
            return std::nullopt;
        }
        LevelTile tile;
        // A tile without "$type" keeps its default kind; a present but unknown one fails the whole
        // layout.
        if (const auto t = e.find("$type"); t != e.end()) {
            if (t->is_string() && t->get_ref<const std::string&>() == kBlockTileTypeName) {
                tile.kind = TileKind::BlockTile;
            } else if (t->is_string() && t->get_ref<const std::string&>() == kBoosterTileTypeName) {
                tile.kind = TileKind::BoosterTile;
            } else {
                error = cell + "unknown \"$type\"";
                return std::nullopt;
            }
        }
        // Read for every kind of tile, and optional for all of them.
        if (const auto b = e.find("blockerType"); b != e.end()) {
            const auto blocker = ReadEnum<BlockerType>(*b, kBlockerTypeCount, &ParseBlockerTypeName);
            if (!blocker) {
                error = cell + "bad \"blockerType\"";
                return std::nullopt;
            }
            tile.blockerType = *blocker;
        }
        if (tile.kind != TileKind::LevelTile) {
            const auto t = e.find("type");
            // Holds a BlockType or a BoosterType as a plain number, so the stored type has meaning
            // only together with the tile's kind.
            std::optional<int32_t> type;
            if (t != e.end() && tile.kind == TileKind::BlockTile) {
                if (const auto v = ReadEnum<BlockType>(*t, kBlockTypeCount, &ParseBlockTypeName))
                    type = static_cast<int32_t>(*v);
            } else if (t != e.end()) {
                if (const auto v = ReadEnum<BoosterType>(*t, kBoosterTypeCount, &ParseBoosterTypeName))
                    type = static_cast<int32_t>(*v);
            }
            if (!type) {
                error = cell + "\"type\" missing or out of range";
                return std::nullopt;
            }
            tile.type = *type;
        }
        tiles->push_back(tile);
    }
    level.tiles = std::move(tiles);
    return level;
}

std::optional<Level> ReadLayoutText(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that can be tested.
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "layout: not valid JSON";
        return std::nullopt;
    }
    return ReadLayout(j, error);
}

std::optional<LevelConfig> ReadLevelConfig(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "level row: not an object";
        return std::nullopt;
    }
    LevelConfig row;
    // The chain stops at the first member that fails, so the error names that one. List fields are
    // only checked to be strings here; their contents are parsed in MakeLevel.
    const bool ok = ReadIntMember(j, "id", row.id, error) &&
                    ReadIntMember(j, "chessboardID", row.chessboardID, error) &&
                    ReadIntMember(j, "levelType", row.levelType, error) &&
                    ReadIntMember(j, "limit", row.limit, error) && ReadStringMember(j, "goals", row.goals, error) &&
                    ReadStringMember(j, "availableColors", row.availableColors, error) &&
                    ReadStringMember(j, "starTarget", row.starTarget, error) &&
                    ReadStringMember(j, "chessWeight", row.chessWeight, error) &&
                    ReadIntMember(j, "awardBoostersWithRemainingMoves", row.awardBoostersWithRemainingMoves, error) &&
                    ReadStringMember(j, "awardBoostersType", row.awardBoostersType, error) &&
                    ReadIntMember(j, "starTriggerCount", row.starTriggerCount, error) &&
                    // the level tables spell this key "starMultipleVaule"
                    ReadFloatMember(j, "starMultipleVaule", row.starMultipleValue, error) &&
                    ReadStringMember(j, "availableBoosters", row.availableBoosters, error) &&
                    ReadIntMember(j, "collectableChance", row.collectableChance, error) &&
                    ReadIntMember(j, "currencyChance", row.currencyChance, error);
    if (!ok) {
        error = "level row: " + error;
        return std::nullopt;
    }
    if (row.levelType < 0 || row.levelType >= kLevelTypeCount) {
        error = "level row: \"levelType\" out of range";
        return std::nullopt;
    }
    return row;
}

std::optional<Level> MakeLevel(const LevelConfig& row, const Level& layout, std::string& error) {
    // Checked again because a LevelConfig can also be filled in without ReadLevelConfig, and the
    // value is cast to an enumerator below.
    if (row.levelType < 0 || row.levelType >= kLevelTypeCount) {
        error = "level " + std::to_string(row.id) + ": \"levelType\" out of range";
        return std::nullopt;
    }
    std::string why;
    // Each parser runs only if the previous one succeeded, so the reason kept is that of the first
    // failure. A value in weights proves that all five results are present, which is why it alone
    // is tested.
    const auto stars = row.StarTarget(why);
    const auto goals = stars ? row.Goals(why) : std::nullopt;
    const auto colours = goals ? row.AvailableColors(why) : std::nullopt;
    const auto awards = colours ? row.AwardBoostersTypes(why) : std::nullopt;
    const auto weights = awards ? row.ChessWeight(why) : std::nullopt;
    if (!weights) {
        error = "level " + std::to_string(row.id) + ": " + why;
        return std::nullopt;
    }
    if (colours->empty()) {
        error = "level " + std::to_string(row.id) + ": no available colours";
        return std::nullopt;
    }
    Level level;
    // The id comes from the row, not from the layout, which supplies only the board's size and
    // tiles.
    level.id = row.id;
    level.levelType = static_cast<LevelType>(row.levelType);
    level.width = layout.width;
    level.height = layout.height;
    // Copies the pointer and not the tiles, so levels made from the same layout share one list.
    level.tiles = layout.tiles;
    level.score1 = (*stars)[0];
    level.score2 = (*stars)[1];
    level.score3 = (*stars)[2];
    level.limitType = LimitType::Moves;
    level.limit = row.limit;
    level.goals = *goals;
    level.availableColors = *colours;
    // Any nonzero number in the row counts as true.
    level.awardBoostersWithRemainingMoves = row.awardBoostersWithRemainingMoves != 0;
    level.awardedBoosterTypes = *awards;
    level.ChessWeight = *weights;
    level.collectableChance = 0;
    level.currencyChance = row.currencyChance;
    level.starTriggerCount = row.starTriggerCount;
    level.starMultipleValue = row.starMultipleValue;
    return level;
}

} // namespace game
