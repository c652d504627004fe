#pragma once
// ValueConfigText: the value configuration text as content authors and the packer handle it. Encoding checks
// that the JSON reads as a usable configuration before wrapping it, so a text that ships always logs in.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Oriel {

class ValueConfigText {
public:
    // The JSON inside a configuration text, members in their written order; nullopt with `error` when the text
    // does not unwrap or is not JSON.
    static std::optional<nlohmann::ordered_json> Decode(std::string_view text, std::string* error = nullptr);
    // The configuration text of `json` (compact JSON, UTF-16LE, GZip, Base64); nullopt with `error` when the JSON
    // is not a usable configuration.
    static std::optional<std::string> Encode(const nlohmann::ordered_json& json, std::string* error = nullptr);
    // Puts every NAME.json of `modulesDir` into the configuration's moduleConfigs, in file-name order: as the
    // extraJson of the module called NAME, or as a new configuration-only module (unlimited, never reset, not
    // withholding) when there is none. False with `error` on a file that cannot be read or is not JSON.
    static bool AddModuleFiles(nlohmann::ordered_json& root, const std::string& modulesDir,
                               std::string* error = nullptr);
};

} // namespace Oriel
