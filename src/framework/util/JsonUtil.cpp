/*
 * Checks, reads and converts JSON values whose shape is not guaranteed. The readers test the type
 * before they touch a value and fall back to a default, zero or an empty list, so callers need no
 * shape checks of their own.
 */
#include "framework/util/JsonUtil.h"

#include "platform/sys/Culture.h"
#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

namespace game {

bool JsonUtil::IsDataContainKeys(const nlohmann::json& data, const std::vector<std::string>& keys,
                                 std::string& missing) {
    missing.clear();
    for (const auto& key : keys) {
        // A key whose value is null counts as present; when data is not an object, every key is
        // reported. Keys a, b, c against {"b":1} give "a, c".
        if (data.is_object() && data.contains(key)) continue;
        if (!missing.empty()) missing += ", ";
        missing += key;
    }
    return missing.empty();
}

std::string JsonUtil::TryGetValue(const nlohmann::json& data, std::string_view key, std::string_view def) {
    if (!data.is_object()) return std::string(def);
    const auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::string(def);
    // Strings skip dump(), which would add quotes and escapes; 12 becomes "12" and true becomes
    // "true".
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

namespace {

float Component(const nlohmann::json& data, const char* key) {
    if (!data.is_object()) return 0.0f;
    const auto it = data.find(key);
    // Text is not converted: the string "1.5" counts as non-numeric and gives 0.
    return (it != data.end() && it->is_number()) ? it->get<float>() : 0.0f;
}

std::string Number(float value) {
    return plat::FormatG(value, plat::Culture::Invariant());
}

} // namespace

plat::Vector3 JsonUtil::ConvertJsonToVector3(const nlohmann::json& data) {
    return {Component(data, "x"), Component(data, "y"), Component(data, "z")};
}

std::string JsonUtil::ConvertVector3ToJsonStr(const plat::Vector3& v) {
    return "{'x':" + Number(v.x) + ",'y':" + Number(v.y) + ",'z':" + Number(v.z) + "}";
}

std::string JsonUtil::ConvertVector2ToJsonStr(const plat::Vector2& v) {
    return "{'x':" + Number(v.x) + ",'y':" + Number(v.y) + "}";
}

std::vector<nlohmann::json> JsonUtil::ConvertJsonToList(std::string_view text) {
    if (text.empty()) return {};
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        plat::Log::Error("JsonUtil ConvertJsonToList: the text is not a JSON array");
        return {};
    }
    return std::vector<nlohmann::json>(parsed.begin(), parsed.end());
}

} // namespace game
