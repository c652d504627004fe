#pragma once
// SceneSettings: the level scene's tuning values: the board's layout, the speeds of its moves and the waits its
// routines spread the rule steps over. The defaults are the values the game ships with; the application reads
// changes from the "scene" member of its packaged "GameSettings.json", tests set them directly. A scene takes the
// values in force when it is made. Main thread only.

#include "match3/core/Delays.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct SceneSettings {
    // ---- Layout, in world units
    float horizontalSpacing = 0.1f;
    float verticalSpacing = 0.1f;
    float blockWidth = 1.0f;
    float blockHeight = 1.0f;
    // How far a rake or lawn mower leaves the board, and how far below its button the basket starts.
    float propExitDistance = 20.0f;
    float basketDrop = 10.0f;

    // ---- Speeds and flights, in seconds of game time (the line speed is the line template's `speed`)
    float blockFallSpeed = 0.3f;
    float colorBombLineSpeed = 1.0f;
    float AwardBoosterInterval = delays::AwardBoosterInterval;
    float AwardBoosterOnceTime = delays::AwardBoosterOnceTime;

    // ---- Waits of the board's routines, in seconds of game time
    float createBoosterMerge = delays::createBoosterMerge;
    float afterGroupDestroyed = delays::afterGroupDestroyed;
    float settleBeforeGravity = delays::settleBeforeGravity;
    float settleAfterGravity = delays::settleAfterGravity;
    float boosterAfterWaves = delays::boosterAfterWaves;
    float mergeAniWaitTime = delays::mergeAniWaitTime;
    float colorBombLineTail = delays::colorBombLineTail;
    float propBeforeScore = delays::propBeforeScore;
    float countdownStep = delays::countdownStep;
    float endPopup = delays::endPopup;
    float awardStart = delays::awardStart;
    float awardBanner = delays::awardBanner;
    float awardSettleExtra = delays::awardSettleExtra;
    float overlayFadeIn = delays::overlayFadeIn;
    float overlayFadeOut = delays::overlayFadeOut;

    bool operator==(const SceneSettings&) const = default;

    // The values in force (the defaults until `Set`).
    static const SceneSettings& Instance();
    static void Set(const SceneSettings& settings);
    static void Reset();

    // From the "scene" member of a JSON object (its other members are ignored); no such member keeps every
    // default. A value that is not a number, or out of its range (sizes and speeds above 0, waits and spacings
    // from 0 to 60), keeps its default and is named in `error`. Nullopt when the text is not a JSON object or its
    // "scene" member is not one.
    static std::optional<SceneSettings> FromJson(std::string_view text, std::string* error = nullptr);
};

} // namespace game
