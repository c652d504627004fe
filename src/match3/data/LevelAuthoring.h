#pragma once
// The level table as content authors write it, and its packing into the "level" module the backend serves.
//
// A content folder holds "table.json" (an object with "levels": the table rows, in the row format of the module)
// and "layouts/" (one board layout object per .json file). Packing is strict, unlike loading: any row or layout
// that would be left out at load time fails the whole pack, so shipped content never loses a level.

#include <optional>
#include <string>

namespace game {

// The "level" module's JSON text built from a content folder; nullopt with `error` naming the file and the reason.
std::optional<std::string> BuildLevelModule(const std::string& levelsDir, std::string& error);

} // namespace game
