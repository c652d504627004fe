/*
 * Loads the settings from JSON and holds one shared copy for the process. Instance loads on first
 * use through LoadAsset, which reads the file at AssetPath and hands its text to FromJson.
 * Failures end in a default object, so the holder is filled either way and the load is not tried
 * again until Reload, Reset or a null SetInstance. SetAssetPath only affects later loads, so it
 * has to come before the first Instance call or be followed by Reload.
 */
#include "sdk/backend/TWConfig.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "sdk/backend/RecordJson.h"

#include <mutex>

namespace Tarnwick {

namespace {

// Caps a settings asset; anything larger is not ours.
constexpr size_t kMaxAssetBytes = 1u << 20;

// A null config means not loaded yet; an unset path means the default location.
struct Holder {
    std::shared_ptr<TWConfig> config;
    std::optional<std::string> path;
};

Holder& Held() {
    static Holder holder;
    return holder;
}

// The warning names the member but leaves out its value, since some members are secrets.
template <class T> void Field(const Json& j, const char* name, T& field) {
    if (!record_json::Take(j, name, field)) plat::Log::Warning(std::string("TWConfig: ignoring bad value of ") + name);
}

// Never returns null, which lets Instance and Reload dereference the result unchecked.
std::shared_ptr<TWConfig> LoadAsset() {
    const std::string path = TWConfig::AssetPath();
    auto text = plat::ReadFile(path, kMaxAssetBytes);
    if (!text) {
        plat::Log::Error("TWConfig: no settings asset at " + path + "; using the defaults");
        return std::make_shared<TWConfig>();
    }
    auto config = TWConfig::FromJson(*text);
    if (!config) {
        plat::Log::Error("TWConfig: settings asset " + path + " is not a JSON object; using the defaults");
        return std::make_shared<TWConfig>();
    }
    return std::make_shared<TWConfig>(std::move(*config));
}

} // namespace

std::optional<TWConfig> TWConfig::FromJson(std::string_view text) {
    // The false argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    TWConfig c;
// The member name doubles as the JSON key, so renaming a member also changes the key read from the
// asset. A new setting needs its own line here to be loaded.
#define TW_CONFIG_FIELD(name) Field(j, #name, c.name);
    TW_CONFIG_FIELD(serverUrl)
    TW_CONFIG_FIELD(serverUrlTmp)
    TW_CONFIG_FIELD(statUrl)
    TW_CONFIG_FIELD(appKey)
    TW_CONFIG_FIELD(appSecret)
    TW_CONFIG_FIELD(appId)
    TW_CONFIG_FIELD(ironSourceAppKey)
    TW_CONFIG_FIELD(afDevKey)
    TW_CONFIG_FIELD(afAppId)
    TW_CONFIG_FIELD(oneLinkID)
    TW_CONFIG_FIELD(nmKey)
    TW_CONFIG_FIELD(monetizationType)
    TW_CONFIG_FIELD(insUnitId)
    TW_CONFIG_FIELD(videoUnitId)
    TW_CONFIG_FIELD(bannerUnitId)
    TW_CONFIG_FIELD(maxAppKey)
    TW_CONFIG_FIELD(enableAdDebug)
    TW_CONFIG_FIELD(insDebugUnitId)
    TW_CONFIG_FIELD(videoDebugUnitId)
    TW_CONFIG_FIELD(email)
    TW_CONFIG_FIELD(trackingUsageDescription)
    TW_CONFIG_FIELD(calendarsUsageDescription)
    TW_CONFIG_FIELD(photoLibraryAddUsageDescription)
    TW_CONFIG_FIELD(photoLibraryUsageDescription)
    TW_CONFIG_FIELD(debug)
    TW_CONFIG_FIELD(printLog)
    TW_CONFIG_FIELD(enableFirebase)
    TW_CONFIG_FIELD(enableLocalValue)
    TW_CONFIG_FIELD(forceLocalValueConfig)
    TW_CONFIG_FIELD(localValueConfig)
    TW_CONFIG_FIELD(usesCleartextTraffic)
    TW_CONFIG_FIELD(usesHardwareAccelerated)
    TW_CONFIG_FIELD(usesAdSkin)
    TW_CONFIG_FIELD(tag)
#undef TW_CONFIG_FIELD
    return c;
}

TWConfig& TWConfig::Instance() {
    auto& held = Held();
    if (!held.config) held.config = LoadAsset();
    return *held.config;
}

// Drops the holder's share of the old settings, so references from Instance may dangle afterwards.
// Passing null makes the next Instance call load the asset.
void TWConfig::SetInstance(std::shared_ptr<TWConfig> config) {
    Held().config = std::move(config);
}

TWConfig& TWConfig::Reload() {
    Held().config = LoadAsset();
    return *Held().config;
}

void TWConfig::SetAssetPath(std::string path) {
    Held().path = std::move(path);
}

std::string TWConfig::AssetPath() {
    const auto& held = Held();
    if (held.path) return *held.path;
    return plat::Paths::StreamingAssetsPath() + "/backend/TWConfig.json";
}

void TWConfig::Reset() {
    Held().config.reset();
    Held().path.reset();
}

} // namespace Tarnwick
