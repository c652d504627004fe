/*
 * Turns an archived entry's bytes into the asset object for its kind. DecodeAsset picks the
 * decoder from the entry's kind: text is wrapped as it is, templates and atlases go to their own
 * parsers, and the two audio kinds are read here as small JSON objects. The decoders here report
 * failure by a null result with the reason in `error`.
 */
#include "platform/assets/AssetBundle.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Template.h"

#include <nlohmann/json.hpp>

namespace plat {

namespace {

// Both members are optional, but they treat bad values differently. A missing length becomes 0
// seconds while a negative or non-numeric one refuses the clip; a missing or non-text name falls
// back to the file name. For "Sounds/Pop.wav" holding {"length": 1.5}, the clip is named "Pop" and
// lasts 1.5 s.
std::shared_ptr<Asset> DecodeAudioClip(const std::string& path, std::string_view bytes, std::string& error) {
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    const auto length = doc.find("length");
    // The number test comes before get<double>(), which would throw on another type.
    if (length != doc.end() && (!length->is_number() || length->get<double>() < 0.0)) {
        error = "\"length\" is not a number of seconds";
        return nullptr;
    }
    const auto clip = doc.find("name");
    std::string clipName =
        clip != doc.end() && clip->is_string() ? clip->get<std::string>() : FileNameWithoutExtension(path);
    return std::make_shared<AudioClip>(path, std::move(clipName), length == doc.end() ? 0.0f : length->get<float>());
}

// A mixer without "groups" is valid and has none. One entry that is not a text refuses the whole
// mixer, so a partial group list is never returned.
std::shared_ptr<Asset> DecodeAudioMixer(const std::string& path, std::string_view bytes, std::string& error) {
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    std::vector<std::string> groups;
    if (const auto g = doc.find("groups"); g != doc.end()) {
        if (!g->is_array()) {
            error = "\"groups\" is not an array";
            return nullptr;
        }
        for (const auto& item : *g) {
            if (!item.is_string()) {
                error = "a group name is not a text";
                return nullptr;
            }
            groups.push_back(item.get<std::string>());
        }
    }
    return std::make_shared<AudioMixer>(path, std::move(groups));
}

} // namespace

std::shared_ptr<Asset> DecodeAsset(const BundleArchive::Entry& entry, std::string_view bytes, std::string& error) {
    switch (entry.kind) {
    case AssetKind::Text:
        // The bytes are copied, so the asset does not depend on the archive they were viewed in.
        // This case sets no error, as text has no format to check.
        return std::make_shared<TextAsset>(entry.name, std::string(bytes));
    case AssetKind::Template:
        return Template::Parse(entry.name, bytes, error);
    case AssetKind::SpriteAtlas:
        return SpriteAtlas::Parse(entry.name, bytes, error);
    case AssetKind::AudioClip:
        return DecodeAudioClip(entry.name, bytes, error);
    case AssetKind::AudioMixer:
        return DecodeAudioMixer(entry.name, bytes, error);
    }
    // Reached only when the kind matches no case above. A new asset kind needs its own case, or
    // its entries end here.
    error = "unknown kind";
    return nullptr;
}

} // namespace plat
