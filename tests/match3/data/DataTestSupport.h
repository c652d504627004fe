#pragma once
// Shared set-up of the game data tests: in-memory preferences, a virtual clock with the server time synced, a
// seeded random service, a fresh GameData fed by a recording module source, and helpers that write level modules.

#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/LevelTable.h"
#include "match3/data/VelmothManager.h"
#include "match3/ports/fakes/RecordingPorts.h"

#include "framework/TimeUtil.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game::datatest {

// 2026-03-10T12:00:00Z
inline constexpr double kNow = 1773144000.0;

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Prefs::Install(plat::Prefs::InMemory());
        plat::Clock::SetSource(std::make_shared<plat::VirtualTimeSource>());
        TimeUtil::Reset();
        TimeUtil::SetServerTime(kNow);
        plat::Random::ResetShared();
        plat::Random::Shared().Seed(7);
        VelmothManager::instance = nullptr;
        GameContext::MakeCurrent(&context);
    }
    void TearDown() override {
        GameContext::MakeCurrent(nullptr);
        VelmothManager::instance = nullptr;
        TimeUtil::Reset();
        plat::Clock::Reset();
        plat::Random::ResetShared();
        plat::Prefs::Reset();
    }
    plat::Prefs& prefs() { return plat::Prefs::Current(); }

    RecordingExtraJson modules;
    // This test's game data and flags, current while it runs.
    GameContext context{&modules};
};

// A layout of `width` x `height` random pieces with id `id`.
inline nlohmann::json Layout(int id, int width, int height) {
    nlohmann::json tiles = nlohmann::json::array();
    for (int i = 0; i < width * height; ++i)
        tiles.push_back(
            {{"$type", "Quillfen.Game.Common.BlockTile"}, {"blockerType", "None"}, {"type", "RandomBlock"}});
    return {{"id", id}, {"width", width}, {"height", height}, {"tiles", tiles}};
}

// A table row of level `id` on layout `board`.
inline nlohmann::json Row(int id, int board, int levelType = 1) {
    return {{"id", id},
            {"chessboardID", board},
            {"levelType", levelType},
            {"limit", 20},
            {"goals", "0,10"},
            {"availableColors", "0,1,2,3"},
            {"starTarget", "100,200,300"},
            {"chessWeight", ""},
            {"awardBoostersWithRemainingMoves", 1},
            {"awardBoostersType", "0,1,2"},
            {"starTriggerCount", 2},
            {"starMultipleVaule", 2.0},
            {"currencyChance", 0}};
}

// The "level" module text of rows and layouts, the layouts packed as the backend sends them.
inline std::string LevelModule(const std::vector<nlohmann::json>& rows, const std::vector<std::string>& layouts) {
    nlohmann::json module;
    module["levels"] = rows;
    module["levelConfig"] = *PackLayouts(layouts);
    return module.dump();
}

} // namespace game::datatest
