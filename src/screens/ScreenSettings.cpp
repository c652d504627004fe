/*
 * Keeps one settings record for the whole process and builds such records from JSON text. FromJson
 * only returns a record: the screens see it once a caller passes it to Set, which replaces the
 * held value as a whole. Instance returns a reference to that one object, so a reference taken
 * before Set or Reset reads the new values afterwards.
 */
#include "screens/ScreenSettings.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
ScreenSettings& Held() {
    static ScreenSettings settings;
    return settings;
}

// A missing key returns without a trace, while a value of the wrong kind leaves `out` untouched
// and adds the key to `bad`.
template <class T> void Read(const nlohmann::json& j, const char* key, T& out, std::string& bad) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            out = it->get<std::string>();
            return;
        }
    } else {
        if (it->is_number()) {
            out = it->get<T>();
            return;
        }
    }
    bad += (bad.empty() ? "" : ", ") + std::string(key);
}
} // namespace

ScreenSettings& ScreenSettings::Instance() {
    return Held();
}

void ScreenSettings::Set(ScreenSettings settings) {
    Held() = std::move(settings);
}

void ScreenSettings::Reset() {
    Held() = ScreenSettings{};
}

std::optional<ScreenSettings> ScreenSettings::FromJson(std::string_view text, std::string* error) {
    const auto j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    ScreenSettings s;
    std::string bad;
    Read(j, "conversionBaseUrl", s.conversionBaseUrl, bad);
    Read(j, "conversionDevToken", s.conversionDevToken, bad);
    Read(j, "conversionLinkId", s.conversionLinkId, bad);
    Read(j, "appVersion", s.appVersion, bad);
    Read(j, "termsUrl", s.termsUrl, bad);
    Read(j, "privacyUrl", s.privacyUrl, bad);
    Read(j, "loginAdWaitSeconds", s.loginAdWaitSeconds, bad);
    // Both bounds are accepted: 3600 stays, 7200 goes back to 10.0 and is named in `error`.
    if (s.loginAdWaitSeconds < 0.0 || s.loginAdWaitSeconds > 3600.0) {
        s.loginAdWaitSeconds = ScreenSettings{}.loginAdWaitSeconds;
        bad += (bad.empty() ? "" : ", ") + std::string("loginAdWaitSeconds");
    }
    if (error) *error = bad.empty() ? "" : "members of the wrong kind kept their defaults: " + bad;
    return s;
}

} // namespace game
