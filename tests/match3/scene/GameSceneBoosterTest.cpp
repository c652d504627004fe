// Boosters through the scene: chain reactions, combinations, and the locks while they fire.

#include "SceneHarness.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

int CountTrigger(const RecordingBoardPresenter& p, std::string_view trigger) {
    int n = 0;
    for (const auto& c : p.calls) n += c.what == "Trigger" && c.text == trigger;
    return n;
}

// A rocket whose line reaches a dynamite sets it aside; the dynamite fires after the rocket, the whole chain spends
// the one move of the tap, and taps stay ignored until the last gravity pass.
TEST(GameSceneBooster, AChainReactionSpendsOneMove) {
    SceneHarness h({"h1d23/23232/32323"});
    h.Tap(0);
    EXPECT_TRUE(h.scene().playEliminateAnimation);
    EXPECT_EQ(h.core().CurrentLimit(), 19);
    h.engine().RunFor(0.45);
    EXPECT_GT(h.core().BoosterActiveCount(), 0) << "the dynamite is still at work";
    h.Tap(6); // ignored while the chain runs
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
    EXPECT_EQ(h.core().BoosterActiveCount(), 0);
    EXPECT_EQ(CountTrigger(h.presenter, "trigger"), 2) << "both boosters fired";
    EXPECT_EQ(h.Board().find_first_of("hvdc"), std::string::npos);
    EXPECT_FALSE(h.scene().playEliminateAnimation);
    EXPECT_FALSE(h.scene().playAnimation);
}

// Which combination touching boosters make, and whether the tap spends one move.
TEST(GameSceneBooster, TouchingBoostersFireTogether) {
    struct Case {
        const char* board;
        int tap;
        const char* firstTrigger; // the tapped booster's first trigger
        int comboAnimation;       // 0: none
    };
    const Case cases[] = {
        {"hh123/23232/32323", 0, "merge", 13},      // two rockets: double cross
        {"hd123/23232/32323", 0, "merge", 14},      // a rocket and a dynamite: wide cross
        {"dd123/23232/32323", 0, "mergeother", 11}, // two dynamites, a dynamite tapped: big blast
        {"ch121/23232/32323", 0, "merge", 0},       // a colour bomb and a rocket: colour conversion
        {"h2d23/23232/32323", 0, "trigger", 0},     // not touching: a lone rocket first
    };
    for (const auto& c : cases) {
        SceneHarness h({c.board});
        h.presenter.calls.clear(); // the boosters' "appear" when the board was built
        h.Tap(c.tap);
        ASSERT_TRUE(h.Settle()) << c.board;
        const PresenterCall* first = h.presenter.First("Trigger");
        ASSERT_NE(first, nullptr) << c.board;
        EXPECT_EQ(first->text, c.firstTrigger) << c.board;
        const PresenterCall* anim = h.presenter.First("ComboAnimation");
        EXPECT_EQ(anim ? anim->value : 0, c.comboAnimation) << c.board;
        EXPECT_EQ(h.core().CurrentLimit(), 19) << c.board;
        EXPECT_EQ(h.core().BoosterActiveCount(), 0) << c.board;
    }
}

// A lone rocket shows its effect for 0.195 s, then one wave per column 0.01 s apart: the far end of a row of five
// goes at 0.195 + 4 x 0.01 s.
// The colour conversion turns every block of the bomb's colour into a rocket as its line lands; the new rockets
// fire after the bomb, each alone, on the one move of the tap.
TEST(GameSceneBooster, TheColourConversionTurnsItsTargetsIntoRocketsThatFireAfterIt) {
    SceneHarness h({"ch121/23232/32323"});
    h.Tap(0);
    h.engine().RunFor(0.35 + 0.9 + 0.05);
    EXPECT_EQ(h.presenter.Of("Flight").size(), 2u);
    EXPECT_TRUE(h.core().GetBoard().At(2).IsBomb());
    EXPECT_TRUE(h.core().GetBoard().At(4).IsBomb());
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
    EXPECT_EQ(h.core().GetGameState().Blocks(BlockType::Block1), 2) << "the converted blocks count as collected";
    EXPECT_EQ(h.Board().find_first_of("hvdc"), std::string::npos);
}

TEST(GameSceneBooster, ALoneRocketClearsItsRowOutwardsAfterItsEffect) {
    SceneHarness h({"21h12/32323/23232"});
    h.Tap(2);
    h.engine().RunFor(0.18);
    EXPECT_EQ(h.Board().substr(0, 5), "21h12");
    h.engine().RunFor(0.1);
    EXPECT_EQ(h.core().GetGameState().score, 0) << "the score comes after the waves";
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().GetGameState().score, 50) << "five pieces; the rocket itself goes in wave 0 and scores";
}

TEST(GameSceneBooster, ALoneColourBombClearsItsColourWithLinesThatLandBeforeItFinishes) {
    SceneHarness h({"c2121/32323/23232"});
    h.Tap(0);
    h.engine().RunFor(1.2);
    EXPECT_EQ(h.presenter.Of("Flight").size(), 2u) << "one line per block of colour 1";
    EXPECT_EQ(h.Board().substr(0, 5), "c2121") << "the wave waits for the effect";
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().GetGameState().Blocks(BlockType::Block1), 2);
    EXPECT_EQ(h.core().CurrentLimit(), 19);
}

} // namespace
} // namespace game::test
