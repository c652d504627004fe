#pragma once
// The simulated Android side of the game, as stand-in classes of the Java bridge: the native device helper (device
// values, the advertising-id request answered as an engine message, app checks, toasts), intents, URIs and the
// current activity (e-mail chooser, review page), the two native dialogs and the ad-help helper. What it answers
// is a setting (AndroidSimSettings); every call is kept by the bridge for tests.

#include "platform/vendor/JavaBridge.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The Java names the game calls.
namespace AndroidNames {
inline constexpr std::string_view kNativeHelper = "com.tapblast.sdk.NativeHelper";
inline constexpr std::string_view kRequestAdvertisingId = "requestAdvertisingId";
inline constexpr std::string_view kAnswerMessage = "UniqueIdBack"; // the engine message of the answer
inline constexpr std::string_view kIntent = "android.content.Intent";
inline constexpr std::string_view kUri = "android.net.Uri";
inline constexpr std::string_view kPlayer = "com.tapblast.engine.Player";
inline constexpr std::string_view kActivity = "android.app.Activity";
inline constexpr std::string_view kProgressDialog = "com.tapblast.sdk.ProgressDialog";
inline constexpr std::string_view kTouchDialog = "com.tapblast.sdk.TouchDetectDialog";
inline constexpr std::string_view kAdHelpHelper = "com.tapblast.sdk.AdHelpHelper";
inline constexpr std::string_view kLocale = "java.util.Locale"; // getDefault() answers the phone's locale,
inline constexpr std::string_view kLocaleDefault = "getDefault";  // whose toString() is its text ("pt_BR")
inline constexpr std::string_view kLocaleText = "toString";
} // namespace AndroidNames

struct AndroidSimSettings {
    // Device values by the helper's method name (texts and flags); missing ones answer "" or false.
    nlohmann::json values = nlohmann::json::object();
    std::optional<std::string> advertisingId = std::string("00000000-0000-4000-8000-00000000a11d"); // nullopt: never answers
    std::string answerObject = "TarnwickSDK"; // the scene object the answer is sent to
    int answerDelayMs = 0;
    std::vector<std::string> installedPackages;
    std::vector<std::string> failingMethods; // these throw on the Java side
    // The phone's locale text as Java writes it ("pt_BR"); nullopt: the environment's locale (LC_ALL, LC_MESSAGES,
    // LANG), written as Java writes it, old language codes included ("id_ID" -> "in_ID").
    std::optional<std::string> locale;

    // "values" (object), "advertisingId" (text or null), "answerObject", "answerDelayMs", "installedPackages",
    // "failingMethods", "locale" (text). Unknown members are ignored; a bad member refuses the whole text.
    static std::optional<AndroidSimSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

// Defines every stand-in class on the shared bridge (replacing earlier ones).
void InstallAndroidStandIns(const AndroidSimSettings& settings = {});

} // namespace plat
