/*
 * Converts between the packed configuration text and its JSON, and merges a folder of module files
 * into such a JSON document. Encode has ConfigMgr::Read try the document before packing it, so a
 * configuration the reader refuses is not written out. The error strings are optional.
 */
#include "rewards/ValueConfigText.h"

#include "rewards/ConfigMgr.h"
#include "rewards/Util.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"

#include <algorithm>
#include <filesystem>

namespace Oriel {

std::optional<nlohmann::ordered_json> ValueConfigText::Decode(std::string_view text, std::string* error) {
    const auto json = Util::Decompress(text);
    if (!json) {
        if (error) *error = "not a Base64 GZip UTF-16 text";
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error yields a discarded value, tested below.
    auto doc = nlohmann::ordered_json::parse(*json, nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "the text does not hold a JSON document";
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ValueConfigText::Encode(const nlohmann::ordered_json& json, std::string* error) {
    std::string why;
    if (!ConfigMgr::Read(json, &why)) {
        if (error) *error = "not a usable value configuration: " + why;
        return std::nullopt;
    }
    auto text = plat::codec::PackText(json.dump());
    if (!text) {
        if (error) *error = "the JSON is not valid UTF-8";
        return std::nullopt;
    }
    return text;
}

// A false return can leave root partly merged: files handled before the failing one stay in it.
bool ValueConfigText::AddModuleFiles(nlohmann::ordered_json& root, const std::string& modulesDir, std::string* error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(modulesDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A folder that cannot be opened gives an end iterator, so the loop is skipped and the reason
    // is found here.
    if (ec) {
        if (error) *error = modulesDir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes new modules append in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    if (!root.is_object()) root = nlohmann::ordered_json::object();
    auto& modules = root["moduleConfigs"];
    if (!modules.is_array()) modules = nlohmann::ordered_json::array();
    for (const auto& file : files) {
        const auto bytes = plat::ReadFile(file.string());
        auto content = bytes ? nlohmann::ordered_json::parse(*bytes, nullptr, false) : nlohmann::ordered_json();
        if (!bytes || content.is_discarded()) {
            if (error) *error = file.string() + ": " + (bytes ? "not JSON" : "cannot be read");
            return false;
        }
        const std::string name = file.stem().string();
        auto it = std::find_if(modules.begin(), modules.end(), [&](const nlohmann::ordered_json& m) {
            // The contains test must come first, because reading a missing key of a const object
            // is undefined.
            return m.is_object() && m.contains("name") && m["name"] == name;
        });
        if (it != modules.end()) {
            (*it)["extraJson"] = std::move(content);
        } else {
            // A file without a matching module gets its own row: unlimited uses (total -1), no
            // daily reset (lifeType is not 1) and payment at settlement (isWithholding 0).
            modules.push_back({{"name", name},
                               {"total", -1},
                               {"lifeType", 3},
                               {"isWithholding", 0},
                               {"extraJson", std::move(content)}});
        }
    }
    return true;
}

} // namespace Oriel
