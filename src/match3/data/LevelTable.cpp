/*
 * Turns the text of the level module into playable levels and, for content tools, packs layouts
 * the other way. Reading goes in steps: ReadLevelsConfig yields the rows and the still packed
 * layouts, UnpackLayouts yields the layouts by id, and BuildLevelTable joins the two. The steps
 * share no state, so a caller can keep unpacked layouts and build a new table from them.
 */
#include "match3/data/LevelTable.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<LevelsConfig> ReadLevelsConfig(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        plat::Log::Error("level: module text is not a JSON object; no level table");
        return std::nullopt;
    }
    LevelsConfig config;
    if (const auto it = j.find("levelConfig"); it != j.end() && it->is_string()) {
        config.levelConfig = it->get<std::string>();
    } else {
        // A missing member is no reason to give up: the record is returned with that part empty,
        // and nullopt is kept for a text that is no object at all.
        plat::Log::Error("level: \"levelConfig\" missing or not a text; no layouts");
    }
    const auto rows = j.find("levels");
    if (rows == j.end() || !rows->is_array()) {
        plat::Log::Error("level: \"levels\" missing or not a list; no rows");
        return config;
    }
    for (size_t i = 0; i < rows->size(); ++i) {
        std::string error;
        if (auto row = ReadLevelConfig((*rows)[i], error)) {
            config.levels.push_back(std::move(*row));
        } else {
            plat::Log::Error("level: row " + std::to_string(i) + " left out: " + error);
        }
    }
    return config;
}

std::map<int, Level> UnpackLayouts(const std::string& packed, size_t maxBytes) {
    std::map<int, Level> layouts;
    const auto text = plat::codec::UnpackText(packed, maxBytes);
    if (!text) {
        plat::Log::Error("level: \"levelConfig\" does not unpack (bad Base64, GZip or UTF-16, or over " +
                         std::to_string(maxBytes) + " bytes); no layouts");
        return layouts;
    }
    // The pieces below are views into `text`, which must stay alive and unchanged until the loop
    // ends.
    const std::string_view all = *text;
    size_t start = 0;
    size_t index = 0;
    // The bound includes the end of the text, so a trailing "|" yields one last empty piece,
    // logged like other unreadable layouts. "A|B" gives pieces 0 and 1 and leaves through the
    // break.
    while (start <= all.size()) {
        const size_t end = all.find('|', start);
        const auto piece = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (auto layout = FileUtils::DeserializeJsonString<Level>(piece)) {
            // The id is copied first because the message below needs it after the layout has been
            // moved from.
            const int id = layout->id;
            // The map refuses a second entry under the same id, so the earlier layout in the text
            // wins.
            if (!layouts.emplace(id, std::move(*layout)).second)
                plat::Log::Error("level: layout " + std::to_string(index) + " repeats layout id " + std::to_string(id) +
                                 "; left out");
        } else {
            plat::Log::Error("level: layout " + std::to_string(index) + " left out"); // the reason is logged above
        }
        // Counts unreadable pieces too, so the index in a log line is the position in the packed
        // text.
        ++index;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return layouts;
}

// The texts are joined as they are, with no check for "|" inside them; the caller must rule that
// out, as BuildLevelModule does.
std::optional<std::string> PackLayouts(const std::vector<std::string>& layoutTexts) {
    std::string joined;
    for (size_t i = 0; i < layoutTexts.size(); ++i) {
        if (i) joined += '|';
        joined += layoutTexts[i];
    }
    return plat::codec::PackText(joined);
}

LevelTable BuildLevelTable(const std::vector<LevelConfig>& rows, const std::map<int, Level>& layouts) {
    LevelTable table;
    // Creates an empty list for each type up front, so a look-up by type finds an entry even when
    // no row has it.
    for (const auto type : {LevelType::Random, LevelType::Config, LevelType::Bonus}) table.LevelTypesID[type] = {};
    for (const auto& row : rows) {
        const std::string where = "level: row of level " + std::to_string(row.id) + " left out: ";
        if (row.id < 1) {
            plat::Log::Error(where + "id below 1");
            continue;
        }
        if (table.levelDatas.count(row.id)) {
            plat::Log::Error(where + "id already taken");
            continue;
        }
        if (row.limit < 1) {
            plat::Log::Error(where + "limit below 1");
            continue;
        }
        // Several rows may name the same layout; it is only read here, so each row gets its own
        // level from it.
        const auto layout = layouts.find(row.chessboardID);
        if (layout == layouts.end()) {
            plat::Log::Error(where + "layout " + std::to_string(row.chessboardID) + " missing");
            continue;
        }
        std::string error;
        auto level = MakeLevel(row, layout->second, error);
        if (!level) {
            plat::Log::Error(where + error);
            continue;
        }
        // Runs after the last check, so the type lists hold only ids that are in the table. It
        // must stay above the next line, which moves the level away.
        table.LevelTypesID[level->levelType].push_back(row.id);
        table.levelDatas.emplace(row.id, std::move(*level));
    }
    return table;
}

} // namespace game
