#pragma once
// JsonUtil: small helpers over JSON trees.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonUtil {
public:
    JsonUtil() = delete;

    // Whether `data` is an object with every key of `keys`; the missing ones are joined by ", " into `missing`.
    static bool IsDataContainkeys(const nlohmann::json& data, const std::vector<std::string>& keys,
                                  std::string& missing);
    // The text of `data[key]` (a string's content, other values as JSON text), or `def` when absent or null.
    static std::string TryGetValue(const nlohmann::json& data, std::string_view key, std::string_view def = {});
    // The elements of a JSON array text; empty for empty text, and for malformed text or a non-array (logged).
    static std::vector<nlohmann::json> ConvetJsonToList(std::string_view text);
};

} // namespace game
