#pragma once
// The "gameCommon" module: the board's tuning (the core `GameConfiguration`) together with the fields the screens
// read: the booster unlock level, rate-us and Facebook pacing, and the prop counts.

#include "match3/core/GameConfiguration.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct ResolutionOverride {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    float zoomLevel = 0.0f;
    float canvasScalingMatch = 0.0f;
};

struct PraiseGuidanceConfig {
    int32_t startLevel = 0;
    int32_t interval = 0;
    int32_t lifeTimeLimit = 0;
};

struct FacebookConfig {
    bool fbSwitch = false;
    int32_t beginLevel = 0;
    int32_t levelInterval = 0;
    int32_t connectReward = 0;
    int32_t dailyLimit = 0;
};

struct GivePropCount {
    int32_t type = 0;
    int32_t count = 0;
};

struct PropUnlockLevel {
    int32_t proType = 0;
    int32_t unlockLevel = 0;
};

struct InitialPropCount {
    int32_t proType = 0;
    int32_t count = 0;
};

// The whole "gameCommon" record; it is the board's `GameConfiguration`, so the scene takes it as it is.
struct GameCommonConfig : GameConfiguration {
    int32_t boosterUnlockLevel = 0;
    float defaultZoomLevel = 0.0f;          // carried, not used
    float defaultCanvasScalingMatch = 0.0f; // carried, not used
    std::vector<ResolutionOverride> resolutionOverrides;
    std::optional<PraiseGuidanceConfig> praiseGuidanceConfig;
    std::optional<FacebookConfig> facebookConfig;
    std::vector<PiecesExchangeRatio> currencyPiecesExchangeRatio; // carried, not used
    std::vector<game::GivePropCount> givePropCount;               // by position = prop type
    std::vector<PropUnlockLevel> propUnlockLevel;
    std::vector<InitialPropCount> initialPropCount; // by position = prop type

    // Props the get-prop panel gives: the entry at position `type`; 3 (logged "GivePropCount Error") without one.
    int32_t GivePropCount(PropType type) const;
    // Props given when a prop is introduced; 3 (logged "InitialPropCount Error") without an entry.
    int32_t GetInitialPropCount(PropType type) const;
};

// Reads "gameCommon". An unknown booster name or a repeated kind in `boosterNeededMatch` is logged and that entry
// skipped; a member of the wrong kind is logged and keeps its default; an unusable text gives the default record.
GameCommonConfig ReadGameCommonConfig(const std::string& text);

} // namespace game
