#pragma once
// The level table of the "level" module: its rows, the packed board layouts they point to, and the table built
// from both. Everything here reads outside input: a bad row or layout is logged and left out, and the rest of the
// table stays playable.
//
// Sections: 1. Module  2. Layouts  3. Table

#include "match3/core/Level.h"
#include "match3/data/FileUtils.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A board layout is read from its JSON text (`FileUtils::DeserializeJsonString<Level>`).
template <> struct JsonReader<Level> {
    static std::optional<Level> Read(std::string_view text, std::string& error) { return ReadLayoutText(text, error); }
};

// ---- 1. Module -----------------------------------------------------------------------------------------------

// The "level" module: the table rows and the packed layouts.
struct LevelsConfig {
    std::vector<LevelConfig> levels;
    std::string levelConfig;
};

// Reads the module text; rows that do not read are logged and left out. nullopt (logged) when the text is not a
// JSON object.
std::optional<LevelsConfig> ReadLevelsConfig(const std::string& text);

// ---- 2. Layouts ----------------------------------------------------------------------------------------------

// Cap on the unpacked layouts (UTF-16 bytes): room for a table of some 4000 boards of 9 x 9, far below what a
// hostile stream could make us allocate.
inline constexpr size_t kMaxLayoutBytes = 64u * 1024u * 1024u;

// Unpacks Base64(GZip(UTF-16LE(text))) and reads the "|"-separated layouts by their id. A layout that does not
// read, or repeats an earlier id, is logged and left out; an unpackable text gives no layouts (logged).
std::map<int, Level> UnpackLayouts(const std::string& packed, size_t maxBytes = kMaxLayoutBytes);

// The packed text of layouts given as JSON texts, joined by "|" (for content tools).
std::optional<std::string> PackLayouts(const std::vector<std::string>& layoutTexts);

// ---- 3. Table ------------------------------------------------------------------------------------------------

struct LevelTable {
    std::map<int, Level> levelDatas;                    // by level id
    std::map<LevelType, std::vector<int>> LevelTypesID; // level ids per type, in table order; every type present
};

// Builds the table in row order. A row with an id below 1 or already taken, a limit below 1, a missing layout or a
// text field that does not parse is logged and left out.
LevelTable BuildLevelTable(const std::vector<LevelConfig>& rows, const std::map<int, Level>& layouts);

} // namespace game
