#pragma once
// FileUtils: maps a JSON text, or a packaged text resource, onto a record through the record's reader. A text that
// does not map cleanly is refused whole (one error line naming the source), never half-used.

#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/sys/Log.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// How a record is read from JSON text: a specialisation offers
//     static std::optional<T> Read(std::string_view text, std::string& error);
// which answers nullopt and sets `error` for a text that is no valid JSON or does not fit the record.
template <class T> struct JsonReader;

class FileUtils {
public:
    FileUtils() = delete;

    // The record that `text` describes; nullopt, with the reader's reason logged, when it does not map.
    template <class T> static std::optional<T> DeserializeJsonString(std::string_view text) {
        std::string error;
        std::optional<T> record = JsonReader<T>::Read(text, error);
        if (!record) plat::Log::Error("DeserializeJsonString: " + (error.empty() ? "the text does not map" : error));
        return record;
    }

    // The same for the packaged text resource at `path`; nullopt when there is none or it does not map.
    template <class T> static std::optional<T> LoadJsonFile(const std::string& path) {
        const auto asset = plat::Resources::Load<plat::TextAsset>(path);
        if (!asset) {
            plat::Log::Error("LoadJsonFile: no text resource " + path);
            return std::nullopt;
        }
        std::string error;
        std::optional<T> record = JsonReader<T>::Read(asset->text(), error);
        if (!record)
            plat::Log::Error("LoadJsonFile " + path + ": " + (error.empty() ? "the text does not map" : error));
        return record;
    }
};

} // namespace game
