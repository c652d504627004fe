#pragma once
// GameTrackUtil: how game code sends analytics events (a name and optional text parameters) to the SDK's
// channel, queued with the next batch or immediately. Main thread only.

#include "framework/ports/AnalyticsPort.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameTrackUtil {
public:
    GameTrackUtil() = delete;

    // Queued / immediate events without parameters.
    static void GameTrack(std::string_view name);
    static void GameTrackImmediately(std::string_view name);

    // Parameters from a list key1, value1, key2, value2, ...; an odd count or a repeated key is the caller's
    // error: nothing is sent, one line is logged and the answer is false.
    static bool GameTrack(std::string_view name, const std::vector<std::string>& pairs);
    static bool GameTrackImmediately(std::string_view name, const std::vector<std::string>& pairs);
    // The pair list written out: GameTrack("evt", "key", value, "key2", value2).
    template <class K, class V, class... Rest>
    static bool GameTrack(std::string_view name, const K& key, const V& value, const Rest&... rest) {
        return GameTrack(name, std::vector<std::string>{std::string(key), std::string(value), std::string(rest)...});
    }
    template <class K, class V, class... Rest>
    static bool GameTrackImmediately(std::string_view name, const K& key, const V& value, const Rest&... rest) {
        return GameTrackImmediately(
            name, std::vector<std::string>{std::string(key), std::string(value), std::string(rest)...});
    }

    // Parameters from a map.
    static void GameTrack(std::string_view name, const std::map<std::string, std::string>& params);
    static void GameTrackImmediately(std::string_view name, const std::map<std::string, std::string>& params);

    // Parameters from a JSON object text; empty text sends the event without parameters. A text that is not an
    // object of plain values sends nothing, logs one line and answers false.
    static bool GameTrack(std::string_view name, std::string_view json);
};

} // namespace game
