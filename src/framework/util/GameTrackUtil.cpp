/*
 * Turns the accepted parameter forms (key/value list, map, JSON text) into one TrackParams list
 * and hands it to the installed Analytics channel. List and JSON input is checked in full before
 * anything is sent, so an event goes out whole or not at all. A true answer means the input was
 * accepted, not that a channel was there to take it.
 */
#include "framework/util/GameTrackUtil.h"

#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>

namespace game {

namespace {

// For the items k, 1, k, 2 the second k fails the insert, and nullopt discards the k=1 already
// collected. An empty list is valid and gives empty params, not nullopt.
std::optional<TrackParams> PairsToParams(std::string_view name, const std::vector<std::string>& pairs) {
    if (pairs.size() % 2 != 0) {
        plat::Log::Error("GameTrackUtil: odd number of key/value items for event " + std::string(name));
        return std::nullopt;
    }
    TrackParams params;
    // Views suffice because pairs outlives the set and does not change meanwhile.
    std::set<std::string_view> keys;
    for (size_t i = 0; i < pairs.size(); i += 2) {
        if (!keys.insert(pairs[i]).second) {
            plat::Log::Error("GameTrackUtil: repeated key " + pairs[i] + " for event " + std::string(name));
            return std::nullopt;
        }
        params.emplace_back(pairs[i], pairs[i + 1]);
    }
    return params;
}

// Parameters come out sorted by key, the map's order; its keys are unique, so no repeat check is
// needed.
TrackParams MapToParams(const std::map<std::string, std::string>& map) {
    return TrackParams(map.begin(), map.end());
}

} // namespace

void GameTrackUtil::GameTrack(std::string_view name) {
    if (auto* channel = Analytics::Get()) channel->Track(name);
}

void GameTrackUtil::GameTrackImmediately(std::string_view name) {
    if (auto* channel = Analytics::Get()) channel->TrackImmediately(name);
}

bool GameTrackUtil::GameTrack(std::string_view name, const std::vector<std::string>& pairs) {
    const auto params = PairsToParams(name, pairs);
    if (!params) return false;
    if (auto* channel = Analytics::Get()) channel->Track(name, *params);
    return true;
}

bool GameTrackUtil::GameTrackImmediately(std::string_view name, const std::vector<std::string>& pairs) {
    const auto params = PairsToParams(name, pairs);
    if (!params) return false;
    if (auto* channel = Analytics::Get()) channel->TrackImmediately(name, *params);
    return true;
}

void GameTrackUtil::GameTrack(std::string_view name, const std::map<std::string, std::string>& params) {
    if (auto* channel = Analytics::Get()) channel->Track(name, MapToParams(params));
}

void GameTrackUtil::GameTrackImmediately(std::string_view name, const std::map<std::string, std::string>& params) {
    if (auto* channel = Analytics::Get()) channel->TrackImmediately(name, MapToParams(params));
}

bool GameTrackUtil::GameTrack(std::string_view name, std::string_view json) {
    if (json.empty()) {
        GameTrack(name);
        return true;
    }
    // Ordered, so the parameters keep the order of the text.
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    // With exceptions turned off, malformed text comes back as a discarded value, which must be
    // caught before the tree is walked.
    if (parsed.is_discarded() || !parsed.is_object()) {
        plat::Log::Error("GameTrackUtil: the parameters of event " + std::string(name) + " are not a JSON object");
        return false;
    }
    TrackParams params;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_object() || value.is_array()) {
            plat::Log::Error("GameTrackUtil: parameter " + key + " of event " + std::string(name) +
                             " is not a plain value");
            return false;
        }
        if (value.is_string()) {
            params.emplace_back(key, value.get<std::string>());
        } else if (value.is_boolean()) {
            // Booleans are sent capitalised, unlike the true and false that dump() would give.
            params.emplace_back(key, value.get<bool>() ? "True" : "False");
        } else if (value.is_null()) {
            params.emplace_back(key, "");
        } else {
            // Only numbers remain here: 3 becomes "3" and 1.50 becomes "1.5".
            params.emplace_back(key, value.dump());
        }
    }
    if (auto* channel = Analytics::Get()) channel->Track(name, params);
    return true;
}

} // namespace game
