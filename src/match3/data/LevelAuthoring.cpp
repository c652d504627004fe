/*
 * Builds one module text from a content folder in three passes: the table file is parsed, the
 * layouts are read and indexed by id, then each row is checked against those layouts. The layouts
 * come first because a row names its layout by id. The first problem ends the build with its
 * reason in `error`, and nothing is written to disk or logged. The readers and the packing are
 * those the loading side uses, so both agree on what a valid row or layout is.
 */
#include "match3/data/LevelAuthoring.h"

#include "match3/core/Level.h"
#include "match3/data/LevelTable.h"

#include "platform/sys/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace game {

namespace {

// Applies to each file on its own, the table and every layout, not to their total.
constexpr size_t kMaxFile = 4u * 1024u * 1024u;

} // namespace

std::optional<std::string> BuildLevelModule(const std::string& levelsDir, std::string& error) {
    namespace fs = std::filesystem;
    const std::string tablePath = levelsDir + "/table.json";
    const auto tableText = plat::ReadFile(tablePath, kMaxFile);
    if (!tableText) {
        error = tablePath + ": cannot be read";
        return std::nullopt;
    }
    // The ordered form keeps the members of each row in the order the table file has them when the
    // module is written out. The last argument turns a syntax error into a discarded value instead
    // of an exception.
    auto table = nlohmann::ordered_json::parse(*tableText, nullptr, false);
    if (table.is_discarded() || !table.is_object() || !table.contains("levels") || !table["levels"].is_array()) {
        error = tablePath + ": not an object with a \"levels\" list";
        return std::nullopt;
    }

    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(levelsDir + "/layouts", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path().string());
    // When the folder cannot be opened the iterator starts at its end, so the loop above runs zero
    // times and only this check tells that apart from an empty folder.
    if (ec) {
        error = levelsDir + "/layouts: cannot be listed";
        return std::nullopt;
    }
    // Directory order is unspecified; sorting by path makes the joined text independent of the
    // file system.
    std::sort(files.begin(), files.end());

    std::vector<std::string> texts;
    std::map<int, Level> layouts;
    for (const auto& file : files) {
        const auto text = plat::ReadFile(file, kMaxFile);
        if (!text) {
            error = file + ": cannot be read";
            return std::nullopt;
        }
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            error = file + ": not JSON";
            return std::nullopt;
        }
        std::string why;
        auto layout = ReadLayout(j, why);
        if (!layout) {
            error = file + ": " + why;
            return std::nullopt;
        }
        if (layouts.count(layout->id)) {
            error = file + ": layout id " + std::to_string(layout->id) + " used twice";
            return std::nullopt;
        }
        // The compact form keeps "|" out of the joined text but inside no string: layouts hold no texts with it.
        const std::string compact = j.dump();
        // UnpackLayouts cuts the joined text at every "|" without regard to JSON strings, so a
        // single one inside a layout would split it into two broken pieces.
        if (compact.find('|') != std::string::npos) {
            error = file + ": a layout may not contain \"|\"";
            return std::nullopt;
        }
        texts.push_back(compact);
        layouts.emplace(layout->id, std::move(*layout));
    }

    std::vector<LevelConfig> rows;
    std::set<int> ids;
    for (size_t i = 0; i < table["levels"].size(); ++i) {
        std::string why;
        // ReadLevelConfig is handed the unordered JSON type, so the row is written to text and
        // parsed again to change over.
        const auto row = ReadLevelConfig(nlohmann::json::parse(table["levels"][i].dump()), why);
        if (!row) {
            error = tablePath + ": row " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        // The insert reports false for an id already in the set, so this one test both records the
        // id and finds a repeat.
        if (row->id < 1 || !ids.insert(row->id).second) {
            error = tablePath + ": row " + std::to_string(i) + ": id below 1 or used twice";
            return std::nullopt;
        }
        const auto layout = layouts.find(row->chessboardID);
        if (layout == layouts.end()) {
            error = tablePath + ": level " + std::to_string(row->id) + ": layout " + std::to_string(row->chessboardID) +
                    " missing";
            return std::nullopt;
        }
        if (row->limit < 1) {
            error = tablePath + ": level " + std::to_string(row->id) + ": limit below 1";
            return std::nullopt;
        }
        // The level made here is dropped; the call is a trial that shows whether the row's text
        // fields parse with this layout.
        if (!MakeLevel(*row, layout->second, why)) {
            error = tablePath + ": " + why;
            return std::nullopt;
        }
        rows.push_back(*row);
    }

    const auto packed = PackLayouts(texts);
    if (!packed) {
        error = levelsDir + ": layouts could not be packed";
        return std::nullopt;
    }
    nlohmann::ordered_json module;
    // The rows go out as the authors wrote them, not rebuilt from the records read above, so
    // members the row reader does not know are kept. Other members of the table file are not
    // copied.
    module["levels"] = table["levels"];
    module["levelConfig"] = *packed;
    return module.dump();
}

} // namespace game
