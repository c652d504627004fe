// GameUtil: the weighted index and the sprite names of pieces, boosters and props.

#include "match3/data/GameUtil.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Pins GameUtil's answers by calling its functions with fixed inputs. The weighted index is
// checked twice: a scripted source makes each draw exact, then a seeded source shows the
// proportions over many draws. The sprite lookups are checked on known numbers and on numbers
// outside their range.
TEST(GameUtil, GetAdTypeAnswersTheFirstIndexWhoseRunningTotalReachesTheDraw) {
    struct Case {
        const char* weights;
        int value; // the scripted value; the draw is 1 + value mod sum
        int expected;
    };
    // With "1,3" the sum is 4, so value 1 draws 2; the running totals 1, 4 first reach it at index
    // 1. In "3,x,2" the unreadable piece weighs 0 but keeps its place: value 3 draws 4, and the
    // totals 3, 3, 5 give index 2.
    const Case cases[] = {
        {"1,3", 0, 0},   {"1,3", 1, 1}, {"1,3", 3, 1}, {"0,0,5", 0, 2},
        {"0,0,5", 4, 2}, {"2", 1, 0},   {"0,0", 0, 1}, // weights summing to 0: the last index
        {"3,x,2", 3, 2}, {"", 0, 0},
    };
    for (const auto& c : cases) {
        plat::ScriptedSource random({c.value});
        EXPECT_EQ(GameUtil::GetAdType(c.weights, random), c.expected) << c.weights << " / " << c.value;
    }
}

TEST(GameUtil, GetAdTypeDrawsInProportionToTheWeights) {
    plat::SeededSource random(11);
    int ones = 0;
    // Two weights allow only indexes 0 and 1, so adding the answers counts the ones.
    for (int i = 0; i < 4000; ++i) ones += GameUtil::GetAdType("1,3", random);
    EXPECT_NEAR(ones / 4000.0, 0.75, 0.03);
}

TEST(GameUtil, SpriteNames) {
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(static_cast<int>(BlockType::Block1)), "icon_ptqz_yellow");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(static_cast<int>(BlockType::Block2)), "icon_ptqz_green");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(5), "icon_ptqz_red");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(9), "icon_ptqz_yellow");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(11), "icon_coins_01");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(12), "icon_coins_02");
    EXPECT_EQ(GameUtil::BlockTypeSpriteName(99), "icon_ptqz_yellow");
    EXPECT_EQ(GameUtil::BlockerTypeSpriteName(1), "icon_ptqz_outlight");
    EXPECT_EQ(GameUtil::RocketSpriteName(0), "icon_tsqz_29");
    EXPECT_EQ(GameUtil::DynamiteSpriteName(5), "icon_tsqz_37");
    EXPECT_EQ(GameUtil::CloverSpriteName(3), "icon_tsqz_42");
    for (const int outside : {6, -1}) {
        EXPECT_EQ(GameUtil::RocketSpriteName(outside), "icon_ptqz_outlight");
        EXPECT_EQ(GameUtil::DynamiteSpriteName(outside), "icon_ptqz_outlight");
        EXPECT_EQ(GameUtil::CloverSpriteName(outside), "icon_ptqz_outlight");
    }
    EXPECT_EQ(GameUtil::GetPropIcon(2), "icon_Prop_LawnMower");
    EXPECT_EQ(GameUtil::GetPropIcon(4), "");
}

} // namespace
} // namespace game
