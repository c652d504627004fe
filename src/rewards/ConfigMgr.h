#pragma once
// ConfigMgr: reads the value configuration text (Base64 of a GZip stream of UTF-16LE JSON) into its records.
//
// Members are read in the order the JSON object lists them, so when a list key and its text key (rewardTypes
// and rewardTypeStr, idWeights and idWeight, weights and weight) both set a field, the later one wins. A JSON
// null leaves the field at its default. A malformed text or a configuration the engine cannot work with is
// rejected whole, with one error line naming the key and the reason; nothing of it is used.

#include "rewards/Records.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Oriel {

class ConfigMgr {
public:
    using OnLoaded = std::function<void(const ServerConfig& config)>;

    // Decodes `text`, logs the JSON it holds, reads it and calls `onLoaded` before returning. An empty or
    // unusable text is logged as an error and `onLoaded` is not called.
    static void FetchConfig(std::string_view text, const OnLoaded& onLoaded);

    // Decodes and reads `text` without logging it; nullopt with `error` set when it is unusable.
    static std::optional<ServerConfig> Decode(std::string_view text, std::string* error = nullptr);
    // Reads a JSON text (already unwrapped).
    static std::optional<ServerConfig> ReadJsonText(std::string_view json, std::string* error = nullptr);
    // Reads a parsed JSON document.
    static std::optional<ServerConfig> Read(const nlohmann::ordered_json& root, std::string* error = nullptr);

    // Splits a comma-separated list of decimal integers (spaces and a sign allowed around each); nullopt when a
    // piece is empty or not an integer.
    static std::optional<std::vector<int>> ParseNumberList(std::string_view text);
};

} // namespace Oriel
