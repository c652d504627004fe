// Taps through the pointer's path: the delays before score and move, the gate during the settle, iced cells,
// the tutorial gate, and fast-forward giving the same game as stepping every frame.

#include "SceneHarness.h"

#include "framework/ResourceTestSupport.h"

#include "platform/ui/Input.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

int IndexOf(const RecordingBoardPresenter& p, std::string_view what, size_t from = 0) {
    for (size_t i = from; i < p.calls.size(); ++i)
        if (p.calls[i].what == what) return static_cast<int>(i);
    return -1;
}

// The score waits for the destruction (and, for a group that earns a booster, the merge before it); the move
// counter changes right after the score, never before.
TEST(GameSceneTap, TheScoreAndTheMoveChangeOnlyAfterTheirDelays) {
    struct Case {
        const char* board;
        int tap;
        int score;
        double delay; // seconds from the tap to the score
    };
    const Case cases[] = {
        {"112/323/232", 0, 20, 0.2},              // a pair: destruction only
        {"11111/23232/32323", 0, 50, 0.35 + 0.2}, // five in a row: the merge into a rocket first
    };
    for (const auto& c : cases) {
        SceneHarness h({c.board});
        h.Tap(c.tap);
        EXPECT_TRUE(h.scene().playAnimation) << c.board;
        h.engine().RunFor(c.delay - 0.05);
        EXPECT_EQ(h.core().GetGameState().score, 0) << c.board;
        EXPECT_EQ(h.core().CurrentLimit(), 20) << c.board;
        h.engine().RunFor(0.1);
        EXPECT_EQ(h.core().GetGameState().score, c.score) << c.board;
        EXPECT_EQ(h.core().CurrentLimit(), 19) << c.board;
        const int score = IndexOf(h.presenter, "ScoreChanged", 1);
        const int limit = IndexOf(h.presenter, "LimitChanged", static_cast<size_t>(std::max(score, 0)));
        ASSERT_GE(score, 0) << c.board;
        EXPECT_GT(limit, score) << c.board;
        EXPECT_TRUE(h.Settle());
        EXPECT_FALSE(h.scene().playAnimation);
    }
}

TEST(GameSceneTap, AGroupThatEarnsABoosterLeavesItOnTheTappedCell) {
    SceneHarness h({"11111/23232/32323"});
    h.Tap(2);
    ASSERT_TRUE(h.Settle());
    const Piece& p = h.core().GetBoard().At(2);
    ASSERT_TRUE(p.booster);
    EXPECT_TRUE(IsRocket(p.Booster()));
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

// A press counts for the cell whose box holds its world point; the gaps between cells and the space around the
// board hit nothing.
TEST(GameSceneTap, APressCountsOnlyInsideACellsBox) {
    struct Case {
        float dx; // world units from the centre of cell 0 (cells are 1 wide, 0.1 apart)
        float dy;
        bool played;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},   {0.45f, 0.45f, true}, {-0.45f, 0.0f, true}, // inside cell 0
        {0.53f, 0.0f, false},                                             // the gap towards cell 1
        {-0.6f, 0.0f, false}, {0.0f, 0.6f, false},                        // off the board
    };
    for (const auto& c : cases) {
        SceneHarness h({"112/323/232"});
        auto* cam = h.scene().mainCamera.Get();
        ASSERT_NE(cam, nullptr);
        const plat::Vector3 centre = h.scene().tilePositions()[0];
        const plat::Vector3 p = cam->WorldToScreenPoint({centre.x + c.dx, centre.y + c.dy, 0.0f});
        plat::Input::QueueTap({p.x, p.y});
        h.engine().Tick();
        EXPECT_EQ(h.scene().playAnimation, c.played) << c.dx << "," << c.dy;
    }
}

// Every destroyed piece is shown to the goal display as it goes; a coin next to the group flies there too.
TEST(GameSceneTap, DestroyedPiecesReachTheGoalDisplay) {
    SceneHarness h({"11$/323/232"});
    h.Tap(0);
    h.engine().RunFor(0.05);
    ASSERT_EQ(h.goals.added.size(), 3u);
    EXPECT_EQ(h.goals.added[0].cell, 0);
    EXPECT_EQ(h.goals.added[2].type, static_cast<int>(BlockType::Coin));
    EXPECT_TRUE(h.goals.added[2].fly);
    EXPECT_EQ(h.goals.goals.size(), 1u) << "the level's goals were set when it started";
}

TEST(GameSceneTap, ASecondTapDuringTheSettleIsIgnored) {
    SceneHarness h({"112/332/232"});
    h.Tap(0);
    h.engine().RunFor(0.3); // the settle routine is waiting
    h.Tap(3);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
    EXPECT_EQ(h.Board().substr(4, 3), "332") << "the second pair is untouched: " << h.Board();
    h.Tap(3); // the board is idle again: the same tap counts
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 18);
}

TEST(GameSceneTap, ALonePieceShakesAndSpendsNothing) {
    SceneHarness h({"123/231/312"});
    h.Tap(4);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 20);
    ASSERT_NE(h.presenter.First("Trigger", "shaketips"), nullptr);
    EXPECT_EQ(h.Board(), "123/231/312");
}

// An iced piece refuses taps, outside prop mode and in it; prop mode then stays on.
TEST(GameSceneTap, IcedCellsRefuseTapsInBothModes) {
    for (const bool propMode : {false, true}) {
        SceneHarness h({"112/323/232", "*"});
        h.props.stock[0] = 1;
        if (propMode) h.scene().OnPropButtonPressed(PropType::Shovel);
        h.Tap(0);
        ASSERT_TRUE(h.Settle());
        EXPECT_EQ(h.Board(), "112/323/232") << propMode;
        EXPECT_EQ(h.core().CurrentLimit(), 20) << propMode;
        EXPECT_EQ(h.presenter.First("Trigger", "shaketips"), nullptr) << propMode;
        EXPECT_EQ(h.scene().propMode, propMode);
        EXPECT_TRUE(h.props.used.empty());
    }
}

TEST(GameSceneTap, AGroupReachingUnderIceBreaksTheIce) {
    SceneHarness h({"112/323/232", ".*"});
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().GetBoard().Blocker(1), BlockerType::None);
    EXPECT_EQ(h.core().GetGameState().Blockers(BlockerType::Ice), 1);
    EXPECT_EQ(h.core().GetGameState().score, 25);
}

TEST(GameSceneTap, WhileTheLevelGuideRunsOnlyTheGuidedCellTakesTaps) {
    // Cells 0-1 and 21-22 hold pairs; cell 21 is the guided one.
    SceneHarness h({"113123123/231231231/312112312"});
    h.guide.levelComplete = false;
    for (const int cell : {0, 22}) {
        h.Tap(cell);
        ASSERT_TRUE(h.Settle());
        EXPECT_EQ(h.core().CurrentLimit(), 20) << cell;
    }
    h.Tap(21);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

TEST(GameSceneTap, APopupOverTheBoardBlocksTaps) {
    SceneHarness h({"112/323/232"});
    h.scene().currentPopupCount = 1;
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 20);
    h.scene().currentPopupCount = 0;
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

// The in-game settings control opens the settings popup over the board, which then takes no taps, and closes it
// on the next press.
TEST(GameSceneTap, TheSettingsControlOpensAndClosesTheSettingsPopup) {
    testing_support::PackedGameAssets assets;
    SceneHarness h({"112/323/232"});
    h.scene().OnSettingsButtonPressed();
    ASSERT_TRUE(h.engine().RunUntil([&] { return !h.scene().currentPopups.empty(); }, 10));
    EXPECT_EQ(h.scene().currentPopups.back()->name(), "InGameSettingsPopup(Clone)");
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 20);
    h.scene().OnSettingsButtonPressed();
    EXPECT_TRUE(h.scene().currentPopups.empty());
    h.engine().RunFor(1.0);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

// Fast-forward skips only frames in which nothing happens: a whole seeded game gives the same board, counters and
// presenter calls (with their times) as stepping every frame.
TEST(GameSceneTap, FastForwardPlaysTheSameGameAsSteppingEveryFrame) {
    LevelSpec spec{"rrrrrr/rrrrrr/rrrrrr/rrrrrr/rrrrrr/rrrrrr"};
    spec.colours = {ColorBlockType::ColorBlock1, ColorBlockType::ColorBlock2, ColorBlockType::ColorBlock3,
                    ColorBlockType::ColorBlock4};
    struct Run {
        std::string board;
        int score = 0;
        int limit = 0;
        std::vector<std::pair<double, std::string>> calls;
    };
    auto play = [&](bool fastForward) {
        SceneHarness h(spec, {}, 99, fastForward);
        for (int i = 0; i < 12; ++i) {
            h.Tap((i * 7) % 36);
            EXPECT_TRUE(h.Settle());
        }
        Run r{h.Board(), h.core().GetGameState().score, h.core().CurrentLimit(), {}};
        for (const auto& c : h.presenter.calls) r.calls.emplace_back(c.time, c.what + ":" + c.text);
        return r;
    };
    const Run fast = play(true);
    const Run stepped = play(false);
    EXPECT_EQ(fast.board, stepped.board);
    EXPECT_EQ(fast.score, stepped.score);
    EXPECT_EQ(fast.limit, stepped.limit);
    ASSERT_EQ(fast.calls.size(), stepped.calls.size());
    for (size_t i = 0; i < fast.calls.size(); ++i) {
        EXPECT_DOUBLE_EQ(fast.calls[i].first, stepped.calls[i].first) << i;
        EXPECT_EQ(fast.calls[i].second, stepped.calls[i].second) << i;
    }
    EXPECT_LT(fast.limit, 20) << "the taps played moves";
}

} // namespace
} // namespace game::test
