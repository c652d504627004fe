/*
 * Holds one process-wide set of level-scene tuning values and turns JSON text into such a set.
 * Parsing leaves the values in force alone: FromJson fills a fresh SceneSettings, which takes
 * effect once a caller hands it to Set. A table ties a JSON key to a float member and its accepted
 * range, and the parse is one loop over that table. A setting that is absent or refused keeps its
 * default.
 */
#include "match3/scene/SceneSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <iterator>

namespace game {

namespace {

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialization. Instance returns a reference to this same object: a caller that keeps the
// reference sees later Set and Reset calls, and one that needs fixed values must copy.
SceneSettings& Held() {
    static SceneSettings settings;
    return settings;
}

// One setting's key, place and accepted range; `above` excludes the lower bound (a size or a speed).
struct Field {
    const char* key;
    // A pointer to member lets the parse loop write to a setting without code for its name.
    float SceneSettings::*member;
    float low;
    bool above;
    float high;
};

// Also the upper limit for the two spacings and blockFallSpeed, not just for waits.
constexpr float kMaxWait = 60.0f;
constexpr float kMaxSize = 1000.0f;

// A new setting needs a row here, otherwise its key in the JSON is ignored without a message. Row
// order is also the order of the names in the error text.
constexpr Field kFields[] = {
    {"horizontalSpacing", &SceneSettings::horizontalSpacing, 0.0f, false, kMaxWait},
    {"verticalSpacing", &SceneSettings::verticalSpacing, 0.0f, false, kMaxWait},
    {"blockWidth", &SceneSettings::blockWidth, 0.0f, true, kMaxSize},
    {"blockHeight", &SceneSettings::blockHeight, 0.0f, true, kMaxSize},
    {"propExitDistance", &SceneSettings::propExitDistance, 0.0f, false, kMaxSize},
    {"basketDrop", &SceneSettings::basketDrop, 0.0f, false, kMaxSize},
    {"blockFallSpeed", &SceneSettings::blockFallSpeed, 0.0f, false, kMaxWait},
    {"colorBombLineSpeed", &SceneSettings::colorBombLineSpeed, 0.0f, true, kMaxSize},
    // The two award-booster keys keep the spelling of the settings files.
    {"AwardBooseterInterval", &SceneSettings::AwardBoosterInterval, 0.0f, false, kMaxWait},
    {"AwardBooseterOnceTime", &SceneSettings::AwardBoosterOnceTime, 0.0f, false, kMaxWait},
    {"createBoosterMerge", &SceneSettings::createBoosterMerge, 0.0f, false, kMaxWait},
    {"afterGroupDestroyed", &SceneSettings::afterGroupDestroyed, 0.0f, false, kMaxWait},
    {"settleBeforeGravity", &SceneSettings::settleBeforeGravity, 0.0f, false, kMaxWait},
    {"settleAfterGravity", &SceneSettings::settleAfterGravity, 0.0f, false, kMaxWait},
    {"boosterAfterWaves", &SceneSettings::boosterAfterWaves, 0.0f, false, kMaxWait},
    {"mergeAniWaitTime", &SceneSettings::mergeAniWaitTime, 0.0f, false, kMaxWait},
    {"colorBombLineTail", &SceneSettings::colorBombLineTail, 0.0f, false, kMaxWait},
    {"propBeforeScore", &SceneSettings::propBeforeScore, 0.0f, false, kMaxWait},
    {"countdownStep", &SceneSettings::countdownStep, 0.0f, true, kMaxWait},
    {"endPopup", &SceneSettings::endPopup, 0.0f, false, kMaxWait},
    {"awardStart", &SceneSettings::awardStart, 0.0f, false, kMaxWait},
    {"awardBanner", &SceneSettings::awardBanner, 0.0f, false, kMaxWait},
    {"awardSettleExtra", &SceneSettings::awardSettleExtra, 0.0f, false, kMaxWait},
    {"overlayFadeIn", &SceneSettings::overlayFadeIn, 0.0f, false, kMaxWait},
    {"overlayFadeOut", &SceneSettings::overlayFadeOut, 0.0f, false, kMaxWait},
};

// With `above` false the lower bound itself passes: 0 is fine for horizontalSpacing but refused
// for blockWidth. The upper bound is inclusive, so a wait of 60 passes and 60.5 does not.
bool InRange(const Field& f, double v) {
    if (!std::isfinite(v) || v > f.high) return false;
    return f.above ? v > f.low : v >= f.low;
}

} // namespace

const SceneSettings& SceneSettings::Instance() {
    return Held();
}

void SceneSettings::Set(const SceneSettings& settings) {
    Held() = settings;
}

void SceneSettings::Reset() {
    Held() = SceneSettings{};
}

std::optional<SceneSettings> SceneSettings::FromJson(std::string_view text, std::string* error) {
    if (error) error->clear();
    // The last two arguments turn exceptions off and let the text contain comments; malformed text
    // comes back as a discarded value.
    const auto j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SceneSettings s;
    const auto scene = j.find("scene");
    if (scene == j.end()) return s;
    if (!scene->is_object()) {
        if (error) *error = "\"scene\" is not a JSON object";
        return std::nullopt;
    }
    std::string bad;
    for (const Field& f : kFields) {
        const auto it = scene->find(f.key);
        if (it == scene->end()) continue;
        // The type test must come first, because get<double>() throws on a string or an object.
        if (it->is_number() && InRange(f, it->get<double>())) {
            s.*f.member = static_cast<float>(it->get<double>());
            continue;
        }
        bad += (bad.empty() ? "" : ", ") + std::string(f.key);
    }
    // Refused values are not a failure: the settings are still returned, with `error` filled.
    // Callers must tell failure by the empty optional, not by the text.
    if (error && !bad.empty()) *error = "scene settings out of range or not numbers kept their defaults: " + bad;
    return s;
}

} // namespace game
