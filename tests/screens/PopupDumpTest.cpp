// The UI dump of each popup of the level flow at 1080x1920, as checked in under tests/fixtures/screens/. A change
// of a template or of what a popup writes into it shows here; TAPBLAST_WRITE_FIXTURES=1 writes the files anew.

#include "ScreenTestSupport.h"

#include "framework/EventNameDef.h"
#include "match3/data/GameContext.h"
#include "match3/ports/fakes/RecordingPorts.h"
#include "platform/sys/Random.h"
#include "screens/level/GameEnterView.h"
#include "screens/level/GameLoseView.h"
#include "screens/level/StarSettlementView.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

class PopupDumpTest : public screens_test::ScreenBench {
protected:
    void SetUp() override {
        ScreenBench::SetUp();
        // All cases draw from this one sequence, in their order. If a popup draws random numbers,
        // a new case placed ahead of it can change its dump even though the popup itself did not
        // change.
        plat::Random::Shared().Seed(7);
        plat::Prefs::Current().SetInt("next_level", 3);
        context.data.gameConfiguration.numExtraMoves = 5;
        // The stored level is 3, so the enter value 4 lies above it and the retry value 2 below
        // it; the two GameEnterView fixtures are taken with different settings on purpose of
        // comparison.
        context.data.adConfiguration.gameEnter.playBoosterBtn_video_begin = 4;
        context.data.adConfiguration.gameRetry.playBoosterBtn_video_begin = 2;
        context.data.adConfiguration.gameLose.playBtn_videoAndIns_begin = -1;
    }
    void TearDown() override {
        // The generator is shared by the whole process, so the fixed seed must not carry over into
        // other tests.
        plat::Random::ResetShared();
        ScreenBench::TearDown();
    }
};

} // namespace

TEST_F(PopupDumpTest, EachPopupDumpsAsItsCheckedInFixture) {
    struct Case {
        const char* fixture;
        // Kept apart from the fixture name because two cases open the same panel: GameEnterView
        // with true and with false.
        const char* panel;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"GameEnterView.txt", "GameEnterView", [] { game::GameEnterView::CreateView(true); }},
        {"GameRetryView.txt", "GameEnterView", [] { game::GameEnterView::CreateView(false); }},
        {"GameBonusLevelEnterView.txt", "GameBonusLevelEnterView", [] { game::GameBonusLevelEnterView::CreateView(); }},
        {"GameLevelLoadingView.txt", "GameLevelLoadingView", [] { game::GameLevelLoadingView::CreateView({}); }},
        {"GameLoseView.txt", "GameLoseView",
         [] { game::GameLoseView::CreateView({{game::BlockType::Block1, 4}, {game::BlockType::Block3, 2}}, 1.5f); }},
        {"StarSettlement.txt", "StarSettlement", [] { game::StarSettlementView::CreateView(); }},
    };
    // Only the variable's presence counts: setting it to 0 also rewrites the files.
    const bool write = std::getenv("TAPBLAST_WRITE_FIXTURES") != nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        c.open();
        engine().Tick();
        const std::string dump = Dump(c.panel);
        // Stops the test before the write below, so a popup that failed to open cannot replace its
        // fixture with an empty file.
        ASSERT_FALSE(dump.empty());
        const std::string relative = std::string("screens/") + c.fixture;
        if (write) {
            // Binary mode keeps line ends byte for byte the same on every platform. Nothing is
            // compared in this mode, so a passing run says only that each dump was not empty.
            std::ofstream(testing_support::FixturePath(relative), std::ios::binary) << dump;
        } else {
            EXPECT_EQ(dump, testing_support::ReadFixture(relative));
        }
        // The next case may use the same panel name, so this one has to be gone before it opens.
        game::PanelManager::instance().HidePanel(c.panel);
        engine().Tick();
    }
}
