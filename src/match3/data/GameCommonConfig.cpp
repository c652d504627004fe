/*
 * Turns the text of the "gameCommon" module into a GameCommonConfig and answers prop counts from
 * it. The MapFields overloads pair JSON member names with record fields, one overload per nested
 * record and one for the whole. ReadGameCommonConfig runs the mapping, filters the booster
 * thresholds, and only then runs the two analysis steps that work on the mapped lists. The count
 * getters read the finished record by position and fall back to a fixed number.
 */
#include "match3/data/GameCommonConfig.h"

#include "match3/data/ModuleJson.h"

#include "platform/sys/Log.h"

#include <algorithm>

namespace game {

using modulejson::Mapper;

void MapFields(Mapper& m, TileScoreOverrideItem& r) {
    m("type", r.type)("score", r.score);
}
void MapFields(Mapper& m, BoosterNeededMatches& r) {
    m("type", r.type)("count", r.count);
}
void MapFields(Mapper& m, PiecesExchangeRatio& r) {
    m("playerType", r.playerType)("ratioValue", r.ratioValue);
}
void MapFields(Mapper& m, ResolutionOverride& r) {
    m("name", r.name)("width", r.width)("height", r.height)("zoomLevel", r.zoomLevel)("canvasScalingMatch",
                                                                                      r.canvasScalingMatch);
}
void MapFields(Mapper& m, PraiseGuidanceConfig& r) {
    m("startLevel", r.startLevel)("interval", r.interval)("lifeTimeLimit", r.lifeTimeLimit);
}
void MapFields(Mapper& m, FacebookConfig& r) {
    m("fbSwitch", r.fbSwitch)("beginLevel", r.beginLevel)("levelInterval", r.levelInterval)(
        "connectReward", r.connectReward)("dailyLimit", r.dailyLimit);
}
void MapFields(Mapper& m, GivePropCount& r) {
    m("type", r.type)("count", r.count);
}
void MapFields(Mapper& m, PropUnlockLevel& r) {
    m("proType", r.proType)("unlockLevel", r.unlockLevel);
}
void MapFields(Mapper& m, InitialPropCount& r) {
    m("proType", r.proType)("count", r.count);
}
// Binds the fields inherited from GameConfiguration and those added by GameCommonConfig in one
// chain, so a new field in either struct needs its name added here to be read.
void MapFields(Mapper& m, GameCommonConfig& r) {
    m("defaultTileScore", r.defaultTileScore)("numExtraMoves", r.numExtraMoves)("numExtraTime", r.numExtraTime)(
        "dynamitePowerRadius", r.dynamitePowerRadius)("comboDynamitePowerRadius", r.comboDynamitePowerRadius)(
        "tileScoreOverride", r.tileScoreOverride)("boosterUnlockLevel", r.boosterUnlockLevel)(
        "boosterNeededMatch", r.boosterNeededMatch)("defaultZoomLevel", r.defaultZoomLevel)(
        "defaultCanvasScalingMatch", r.defaultCanvasScalingMatch)("resolutionOverrides", r.resolutionOverrides)(
        "praiseGuidanceConfig", r.praiseGuidanceConfig)("facebookConfig", r.facebookConfig)(
        "piecesExchangeRatio", r.piecesExchangeRatio)("currencyPiecesExchangeRatio", r.currencyPiecesExchangeRatio)(
        "givePropCount", r.givePropCount)("propUnlockLevel", r.propUnlockLevel)("initialPropCount", r.initialPropCount);
}

// The position in the list decides, not the entry's own `type` member: a prop type of value 2
// reads the third entry whatever that entry calls itself. Reordering the module's list therefore
// changes the counts.
int32_t GameCommonConfig::GivePropCount(PropType type) const {
    const auto i = static_cast<size_t>(type);
    if (static_cast<int>(type) < 0 || i >= givePropCount.size()) {
        plat::Log::Error("GivePropCount Error");
        return 3;
    }
    return givePropCount[i].count;
}

int32_t GameCommonConfig::GetInitialPropCount(PropType type) const {
    // A list shorter than the prop types is tolerated: with two entries, type 1 is answered from
    // the list and type 2 gets the fallback of 3. An empty list gives 3 for every type.
    const auto i = static_cast<size_t>(type);
    if (static_cast<int>(type) < 0 || i >= initialPropCount.size()) {
        plat::Log::Error("InitialPropCount Error");
        return 3;
    }
    return initialPropCount[i].count;
}

GameCommonConfig ReadGameCommonConfig(const std::string& text) {
    bool mapped = false;
    auto config = modulejson::MapModule<GameCommonConfig>("gameCommon", text, &mapped);
    if (!mapped) return config; // the constructor's thresholds stay, so boosters can still be made
    // A bad threshold entry costs only that entry: the rest of the module still loads.
    std::vector<BoosterNeededMatches> kept;
    for (const auto& entry : config.boosterNeededMatch) {
        const auto type = ParseBoosterTypeName(entry.type);
        if (!type) {
            plat::Log::Error("gameCommon: boosterNeededMatch: unknown booster \"" + entry.type + "\" skipped");
            continue;
        }
        // Compares the parsed kinds rather than the texts. The first entry of a kind wins and
        // later ones are dropped, so the order in the module matters.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&](const BoosterNeededMatches& k) {
            return ParseBoosterTypeName(k.type) == type;
        });
        if (repeated) {
            plat::Log::Error("gameCommon: boosterNeededMatch: booster \"" + entry.type + "\" named twice; skipped");
            continue;
        }
        kept.push_back(entry);
    }
    // The filtered list must be in place before the analysis below, which works from the record's
    // own member.
    config.boosterNeededMatch = std::move(kept);
    std::string error;
    config.AnalysisBoosterNeededMatches(error); // cannot fail on the filtered list
    config.AnalysisTileScoreOverrides();
    return config;
}

} // namespace game
