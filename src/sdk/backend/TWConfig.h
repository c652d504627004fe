#pragma once
// TWConfig: the SDK's build-time settings (server addresses, application keys, ad units, switches), read once
// from the packaged JSON asset "TWConfig.json" and held for the process. A field the asset leaves out keeps the
// default below. Credentials live only here and in the asset, never as literals elsewhere.

#include "framework/ports/SdkSettingsPort.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

class TWConfig {
public:
    static constexpr std::string_view sdk_Version_Name = "2.5.5";
    static constexpr std::string_view sdk_Version_Code = "30";

    std::string serverUrl;
    std::string serverUrlTmp;
    std::string statUrl;
    std::string appKey;
    std::string appSecret;
    std::string appId;
    std::string ironSourceAppKey;
    std::string afDevKey;
    std::string afAppId;
    std::string oneLinkID;
    std::string nmKey;
    int monetizationType = 0;
    std::string insUnitId;
    std::string videoUnitId;
    std::string bannerUnitId;
    std::string maxAppKey;
    bool enableAdDebug = false;
    std::string insDebugUnitId;
    std::string videoDebugUnitId;
    std::string email;
    std::string trackingUsageDescription;
    std::string calendarsUsageDescription = "For calendar events creation";
    std::string photoLibraryAddUsageDescription = "For photos saving";
    std::string photoLibraryUsageDescription = "For photo storage";
    // On unless the asset switches them off: a build without its settings asset is a development build. The
    // packaged asset switches both off.
    bool debug = true;
    bool printLog = true;
    bool enableFirebase = true;
    bool enableLocalValue = false;
    bool forceLocalValueConfig = false;
    std::string localValueConfig;
    bool usesCleartextTraffic = false;
    bool usesHardwareAccelerated = false;
    bool usesAdSkin = true;
    std::optional<std::string> tag;

    // The held settings, loaded on first use. A missing or unreadable asset is logged once and gives the defaults,
    // so readers always get settings.
    static TWConfig& Instance();
    // Replaces the held settings (tests, the app's start-up).
    static void SetInstance(std::shared_ptr<TWConfig> config);
    // Loads the asset again, whatever was held.
    static TWConfig& Reload();
    // The asset file read by Instance and Reload; defaults to <streaming assets>/backend/TWConfig.json.
    static void SetAssetPath(std::string path);
    static std::string AssetPath();
    // Back to nothing held and the default path (tests).
    static void Reset();

    // Settings from a JSON text; nullopt (and one log line) when the text is not a JSON object. Members of the
    // wrong kind are logged by name and keep their defaults.
    static std::optional<TWConfig> FromJson(std::string_view text);
};

// The `printLog` switch as the framework's logger asks for it.
class TWConfigSdkSettings final : public game::SdkSettingsPort {
public:
    bool PrintLog() const override { return TWConfig::Instance().printLog; }
};

} // namespace Tarnwick
