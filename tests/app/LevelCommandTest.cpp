// `tapblast level N` driven through its input stream: a scripted player types lines (or sends mouse reports) and
// the test reads the frames and the end line the command writes. The fixture levels have fixed boards so every
// session is the same.

#include "app/LevelCommand.h"

#include "ads/ADUtil.h"
#include "ads/Ad.h"
#include "ads/AdPlacementPorts.h"
#include "ads/AdStart.h"
#include "framework/ports/fakes/FakeToast.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/vendor/MaxSdk.h"
#include "sdk/backend/TWConfig.h"

#include "framework/EventNameDef.h"
#include "framework/LevelFlowFlags.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"
#include "platform/engine/Engine.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace game {
namespace {

class LevelCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Prefs::Install(plat::Prefs::InMemory());
        plat::Random::ResetShared();
        plat::Random::Shared().Seed(11);
        VelmothManager::instance = nullptr;
    }
    void TearDown() override {
        VelmothManager::instance = nullptr;
        plat::Random::ResetShared();
        plat::Prefs::Reset();
        plat::Engine::Reset();
        plat::Clock::Reset();
    }

    struct Session {
        int code = -1;
        std::string out;
        std::string err;
    };
    Session Play(int level, const std::string& script, bool colour = false) {
        LevelOptions options;
        options.game = &context;
        options.level = level;
        options.colour = colour;
        options.modulesDir = testing_support::FixturePath("play/modules");
        std::istringstream in(script);
        std::ostringstream out, err;
        Session s;
        s.code = RunLevelScript(options, in, out, err);
        s.out = out.str();
        s.err = err.str();
        return s;
    }

    // This test's game data and flags, handed to each run.
    GameContext context;
};

// Level 1: a 3x3 board of yellow pieces, 9 yellow in 1 move. Level 2: the same board, 20 yellow in 1 move.
TEST_F(LevelCommandTest, ASessionEndsWithItsWinOrLossLineAndExitCode) {
    struct Case {
        const char* name;
        int level;
        std::string script;
        int code;
        const char* line; // expected in the output
    };
    const Case cases[] = {
        {"typed cell wins", 1, "a1\n", 0, "You won level 1 with 1 star and a score of 180!"},
        {"capital letter and spaces", 1, "  B2 \n", 0, "You won level 1"},
        {"last move used with the goal open", 2, "c3\n", 1, "Level 2 lost: no moves left, score 180."},
        {"quit before the end", 1, "q\n", 3, "Goals:  Y yellow 9 left"},
        {"input ends before the end", 1, "", 3, "Moves: 1"},
        {"cells off the board change nothing", 1, "d1\na4\nz9\nq\n", 3, "Unknown command \"z9\""},
        {"a line of escape bytes is no command, the next line counts", 1, "\x1b[<0;1\na1\n", 0, "You won level 1"},
    };
    for (const auto& c : cases) {
        const Session s = Play(c.level, c.script);
        EXPECT_EQ(s.code, c.code) << c.name << "\n" << s.out << s.err;
        EXPECT_NE(s.out.find(c.line), std::string::npos) << c.name << "\n" << s.out;
    }
}

TEST_F(LevelCommandTest, AWinMovesTheStoredLevelCounterOn) {
    const Session s = Play(1, "a1\n");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_EQ(plat::Prefs::Current().GetInt(kNextLevelKey), 2);
    EXPECT_EQ(plat::Prefs::Current().GetInt(kRandomLevelKey), -1);
}

TEST_F(LevelCommandTest, TheFrameShowsTheFrameGoalsMovesScoreAndColours) {
    // Level 3: a 4x3 board with a hole in its top-right corner, ice on the bottom-left cell.
    const Session plain = Play(3, "q\n");
    EXPECT_NE(plain.out.find("Level 3"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Moves: 5"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Score: 0"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Y yellow 6 left  G green 6 left"), std::string::npos) << plain.out;
    // The frame steps in around the hole and the ice cell is bracketed.
    EXPECT_NE(plain.out.find("┌───────────┐"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("└───┐"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("[Y]"), std::string::npos) << plain.out;

    const Session coloured = Play(3, "q\n", true);
    EXPECT_NE(coloured.out.find(";38;5;220;48;5;236m●"), std::string::npos) << coloured.out; // yellow pieces
    EXPECT_NE(coloured.out.find(";38;5;40;48;5;236m●"), std::string::npos);                  // green pieces
    EXPECT_NE(coloured.out.find(";48;5;153m"), std::string::npos);                           // ice
}

// Every group big enough for a booster shows, on each of its pieces, the booster a tap on it would leave.
TEST_F(LevelCommandTest, TheBoardMarksTheBoosterEachLargeGroupWouldLeave) {
    struct Case {
        const char* name;
        int level;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // Nine yellow pieces: a colour bomb.
        {"a group of nine", 1, {"│ Y◎  Y◎  Y◎│", "the booster its group leaves"}, {"│ Y  "}},
        // Six yellow and five green: both leave a rocket (in letters, the iced cell keeps its brackets).
        {"two groups of rocket size", 3, {"│ Y↔  Y↔  G↔│", "│[Y]  Y↔  G↔  G↔│"}, {"│ Y  ", " G  "}},
    };
    for (const auto& c : cases) {
        const Session s = Play(c.level, "q\n");
        for (const auto& text : c.shown) EXPECT_NE(s.out.find(text), std::string::npos) << c.name << "\n" << s.out;
        for (const auto& text : c.absent) EXPECT_EQ(s.out.find(text), std::string::npos) << c.name << "\n" << s.out;
    }
    // In colour the mark follows the piece in the piece's colour.
    const Session coloured = Play(1, "q\n", true);
    EXPECT_NE(coloured.out.find("\x1b[0;1;38;5;220;48;5;236m●◎"), std::string::npos) << coloured.out;
}

TEST_F(LevelCommandTest, APropWithoutStockOffersItsVideoAndAClaimFillsTheButton) {
    const Session s = Play(3, "s\ny\nq\n");
    EXPECT_NE(s.out.find("No Shovel left: type y to watch a video for 3."), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("You got 3 Shovel."), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("[s] Shovel 3"), std::string::npos) << s.out;
    EXPECT_EQ(context.data.GetPropAmount(PropType::Shovel), 3);
}

// With the ad facade installed over a started ad layer, the offer plays a rewarded ad from the simulated MAX
// network, and only its reward gives the props.
TEST_F(LevelCommandTest, APropOfferIsAnsweredByTheSimulatedNetworksAd) {
    struct Case {
        const char* name;
        double fillRate;
        double noRewardRate;
        const char* message;
        int shovels;
        bool toast;
    };
    const Case cases[] = {
        {"rewarded", 1.0, 0.0, "You got 3 Shovel.", 3, false},
        {"closed before its reward", 1.0, 1.0, "No Shovel: the video was not watched to its end.", 0, true},
        {"no fill", 0.0, 0.0, "No Shovel: the video was not watched to its end.", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->maxAppKey = "sim-max-key";
        config->videoUnitId = "max-video";
        config->insUnitId = "max-ins";
        Tarnwick::TWConfig::SetInstance(config);
        plat::AdNetworkSimSettings max = plat::AdSimSettings::Defaults().max;
        max.fillRate = c.fillRate;
        max.noRewardRate = c.noRewardRate;
        max.showFailRate = 0;
        max.rewardAfterCloseRate = 0;
        max.clickRate = 0;
        max.loadLatencyMs = {100, 100};
        max.initLatencyMs = 10;
        plat::MaxSdk::Shared().network().Configure(max);
        auto toast = std::make_shared<FakeToast>();
        Toast::Install(toast);
        InstallAdPlacementPorts();

        GameContext run; // each case starts from fresh game data
        LevelOptions options;
        options.game = &run;
        options.level = 3;
        options.colour = false;
        options.modulesDir = testing_support::FixturePath("play/modules");
        options.startAds = [] {
            Tarnwick::Ad::Init();
            // The player opens the level once the networks have answered (or not).
            plat::Engine::Current().RunUntil([] { return ADUtil::IsAvailable(); }, 120);
        };
        std::istringstream in("s\ny\nq\n");
        std::ostringstream out, err;
        RunLevelScript(options, in, out, err);
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();
        EXPECT_EQ(run.data.GetPropAmount(PropType::Shovel), c.shovels);
        EXPECT_EQ(toast->shown.size(), c.toast ? 1u : 0u);

        ResetAdPlacementPorts();
        Toast::Reset();
        Tarnwick::ForgetAdState();
        plat::MainThreadQueue::Clear();
        Tarnwick::TWConfig::Reset();
        plat::Prefs::Current().DeleteAll();
    }
}

TEST_F(LevelCommandTest, AShovelRemovesTheCellItIsAimedAt) {
    context.data.AddPropAmount(PropType::Shovel, 1, true);
    // The shovel takes one green piece; the green goal counts it once its icon has flown.
    const Session s = Play(3, "s\nd3\nq\n");
    EXPECT_NE(s.out.find("Shovel armed: type a cell."), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find("ready"), std::string::npos) << "one message for an armed prop:\n" << s.out;
    EXPECT_NE(s.out.find("G green 5 left"), std::string::npos) << s.out;
}

TEST_F(LevelCommandTest, AMissingLevelTableIsReportedNotPlayed) {
    LevelOptions options;
    options.modulesDir = testing_support::FixturePath("play/nowhere");
    std::istringstream in("a1\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunLevelScript(options, in, out, err), 2);
    EXPECT_NE(err.str().find("no level table"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace game
