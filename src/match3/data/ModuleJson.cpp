/*
 * Checks that a module text is a JSON object before a record is mapped from it, and sends the
 * mapper's problem lines to the log.
 */
#include "match3/data/ModuleJson.h"

#include "platform/sys/Log.h"

namespace game::modulejson {

void Mapper::LogProblem(const std::string& line) {
    plat::Log::Warning("module " + line);
}

std::optional<nlohmann::json> ParseModule(const std::string& moduleName, const std::string& text) {
    if (text.empty()) {
        plat::Log::Error("module \"" + moduleName + "\": no text; defaults used");
        return std::nullopt;
    }
    // Without exceptions, a syntax error arrives as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        plat::Log::Error("module \"" + moduleName + "\": not a JSON object; defaults used");
        return std::nullopt;
    }
    return j;
}

} // namespace game::modulejson
