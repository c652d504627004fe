#pragma once
// JsonUtil: small helpers over JSON trees.

#include "platform/engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonUtil {
public:
    JsonUtil() = delete;

    // Whether `data` is an object with every key of `keys`; the missing ones are joined by ", " into `missing`.
    static bool IsDataContainKeys(const nlohmann::json& data, const std::vector<std::string>& keys,
                                  std::string& missing);
    // The text of `data[key]` (a string's content, other values as JSON text), or `def` when absent or null.
    static std::string TryGetValue(const nlohmann::json& data, std::string_view key, std::string_view def = {});
    // A vector from an object with keys "x", "y", "z"; a missing or non-numeric component is 0.
    static plat::Vector3 ConvertJsonToVector3(const nlohmann::json& data);
    // "{'x':1.5,'y':2,'z':0}" (the numbers in the invariant culture, so the text reads back on every device).
    static std::string ConvertVector3ToJsonStr(const plat::Vector3& v);
    // "{'x':1.5,'y':2}".
    static std::string ConvertVector2ToJsonStr(const plat::Vector2& v);
    // The elements of a JSON array text; empty for empty text, and for malformed text or a non-array (logged).
    static std::vector<nlohmann::json> ConvertJsonToList(std::string_view text);
};

} // namespace game
