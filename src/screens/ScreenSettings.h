#pragma once
// ScreenSettings: the settings of the screens that are not the SDK's: the conversion request's endpoint and
// tokens, the settings screen's document addresses, and the boot's bound on waiting for a login advertisement.
// The application reads them from its packaged "GameSettings.json"; tests set them directly. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct ScreenSettings {
    // Base address of the conversion endpoint (scheme and host); empty sends no conversion request.
    std::string conversionBaseUrl;
    std::string conversionDevToken; // 22 characters: letters, digits, "-"
    std::string conversionLinkId;   // 32 upper-case hexadecimal digits
    std::string appVersion = "1.0.0";
    std::string termsUrl = "https://tapblast.example/terms";
    std::string privacyUrl = "https://tapblast.example/privacy";
    // Seconds the boot waits for an ad to become ready for a wanted login advertisement, then enters without.
    double loginAdWaitSeconds = 10.0;

    static ScreenSettings& Instance();
    static void Set(ScreenSettings settings);
    static void Reset();

    // From a JSON object; unknown members are ignored, a member of the wrong kind keeps its default and is named in
    // `error`. Nullopt when the text is not a JSON object.
    static std::optional<ScreenSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

} // namespace game
