// Props and the in-game booster overlay.

#include "SceneHarness.h"

#include "platform/engine/Tween.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// Each prop keeps others (and taps) out for its whole motion, spends no move, and takes its cells.
TEST(GameSceneProp, TapsAreRefusedWhileAPropIsInUse) {
    struct Case {
        PropType type;
        int cell;
        double inUse;
        const char* after; // the board once settled (refills are colour 1)
    };
    const Case cases[] = {
        {PropType::Shovel, 4, 2.0, "112/211/312"},
        {PropType::Rake, 5, 2.5, "111/231/311"},
        {PropType::LawnMower, 7, 2.2, "111/112/231"},
        {PropType::Basket, 5, 3.8, "111/212/332"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PropTypeName(c.type)));
        SceneHarness h({"112/231/312"});
        h.props.stock[static_cast<size_t>(c.type)] = 1;
        h.scene().OnPropButtonPressed(c.type);
        ASSERT_TRUE(h.scene().propMode);
        h.Tap(c.cell);
        EXPECT_FALSE(h.scene().propMode);
        ASSERT_EQ(h.props.used.size(), 1u);
        EXPECT_TRUE(h.scene().inUseProp);
        h.engine().RunFor(c.inUse - 0.1);
        EXPECT_TRUE(h.scene().inUseProp);
        h.Tap(0); // a pair: refused while the prop works
        EXPECT_FALSE(h.scene().playAnimation);
        h.engine().RunFor(0.2);
        EXPECT_FALSE(h.scene().inUseProp);
        ASSERT_TRUE(h.Settle());
        EXPECT_EQ(h.core().CurrentLimit(), 20) << "a prop spends no move";
        EXPECT_EQ(h.Board(), c.after);
    }
}

// The shovel works 0.2 s after the tap and adds its score 0.2 s after that.
TEST(GameSceneProp, TheShovelWaitsBeforeItDigsAndBeforeItScores) {
    SceneHarness h({"112/231/312"});
    h.props.stock[0] = 1;
    h.scene().OnPropButtonPressed(PropType::Shovel);
    h.Tap(4);
    h.engine().RunFor(0.15);
    EXPECT_EQ(h.Board(), "112/231/312");
    h.engine().RunFor(0.1);
    EXPECT_EQ(h.core().GetBoard().At(4).id, 0u);
    EXPECT_EQ(h.core().GetGameState().score, 0);
    h.engine().RunFor(0.2);
    EXPECT_EQ(h.core().GetGameState().score, 10);
}

// kept: a prop spends no move itself, but each booster in its area fires through the booster cycle and spends one.
TEST(GameSceneProp, ABoosterInAPropsAreaFiresAndSpendsAMove) {
    SceneHarness h({"1h2/231/312"});
    h.props.stock[static_cast<size_t>(PropType::LawnMower)] = 1;
    h.scene().OnPropButtonPressed(PropType::LawnMower);
    h.Tap(0);
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.core().CurrentLimit(), 19);
    EXPECT_NE(h.presenter.First("Trigger", "trigger"), nullptr);
}

TEST(GameSceneProp, APropWithNoneInStockOpensTheGetPropPanel) {
    SceneHarness h({"112/231/312"});
    h.scene().OnPropButtonPressed(PropType::Rake);
    EXPECT_FALSE(h.scene().propMode);
    ASSERT_EQ(h.props.getPanels.size(), 1u);
    EXPECT_EQ(h.props.getPanels[0], PropType::Rake);
}

TEST(GameSceneProp, TheBasketOnAStoneDoesNothingAndEndsPropMode) {
    SceneHarness h({"1S2/231/312"});
    h.props.stock[static_cast<size_t>(PropType::Basket)] = 1;
    h.scene().OnPropButtonPressed(PropType::Basket);
    h.Tap(1);
    EXPECT_FALSE(h.scene().propMode);
    EXPECT_TRUE(h.props.used.empty());
    EXPECT_FALSE(h.scene().inUseProp);
}

TEST(GameSceneProp, DuringThePropGuideATapThatMissesKeepsPropModeOn) {
    SceneHarness h({"112/231/312"});
    h.props.stock[0] = 1;
    h.guide.propGuideActive = true;
    h.scene().OnPropButtonPressed(PropType::Shovel);
    h.TapOutside();
    EXPECT_TRUE(h.scene().propMode);
}

// The overlay fades in over 0.4 s and blocks hits only once it is in; fading out always starts from full
// opacity, stops the fade-in, and unblocks only at its end, 0.2 s later.
TEST(GameSceneOverlay, FadesInAndOutWithTheirDurations) {
    SceneHarness h({"112/231/312"});
    h.props.stock[0] = 1;
    auto* panel = h.scene().ingameBoosterPanel.Get();
    auto* text = h.scene().ingameBoosterText.Get();
    ASSERT_NE(panel, nullptr);
    h.scene().OnPropButtonPressed(PropType::Shovel);
    h.engine().RunFor(0.2);
    EXPECT_GT(panel->alpha(), 0.0f);
    EXPECT_LT(panel->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(text->alpha(), panel->alpha());
    EXPECT_FALSE(panel->blocksRaycasts());
    h.engine().RunFor(0.25);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    EXPECT_TRUE(panel->blocksRaycasts());
    h.TapOutside();
    h.engine().RunFor(0.1);
    EXPECT_GT(panel->alpha(), 0.0f);
    EXPECT_TRUE(panel->blocksRaycasts());
    h.engine().RunFor(0.15);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
    EXPECT_FALSE(panel->blocksRaycasts());
}

TEST(GameSceneOverlay, EndingPropModeDuringTheFadeInFadesOutFromFull) {
    SceneHarness h({"112/231/312"});
    h.props.stock[0] = 1;
    auto* panel = h.scene().ingameBoosterPanel.Get();
    h.scene().OnPropButtonPressed(PropType::Shovel);
    h.engine().RunFor(0.1);
    const float during = panel->alpha();
    h.TapOutside();
    h.engine().Tick();
    EXPECT_GT(panel->alpha(), during) << "the fade-out starts from 1";
    h.engine().RunFor(0.5);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
    EXPECT_FALSE(panel->blocksRaycasts()) << "the stopped fade-in never blocked";
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

// A level left while a prop is still moving: the prop's motion must not call back into the scene that is gone.
TEST(GameSceneProp, ALevelLeftWhileAPropMovesIsNotCalledBackAfterwards) {
    for (const PropType type : {PropType::Rake, PropType::LawnMower, PropType::Basket}) {
        SCOPED_TRACE(std::string(PropTypeName(type)));
        SceneHarness h({"112/231/312"});
        h.props.stock[static_cast<size_t>(type)] = 1;
        h.scene().OnPropButtonPressed(type);
        h.Tap(5);
        ASSERT_TRUE(h.scene().inUseProp);
        h.engine().RunFor(0.5);
        plat::Destroy(h.scene().gameObject());
        h.engine().RunFor(4.0); // past the end of every prop's motion
    }
}

// The overlay may be a panel from outside the scene that outlives it: its fade must not reach the freed scene.
TEST(GameSceneOverlay, AFadeOfAnOutsidePanelStopsWithTheScene) {
    SceneHarness h({"112/231/312"});
    auto* outside = plat::GameObject::Create("outsideBoosterPanel");
    h.scene().ingameBoosterPanel = outside->AddComponent<plat::CanvasGroup>();
    h.props.stock[static_cast<size_t>(PropType::Rake)] = 1;
    h.scene().OnPropButtonPressed(PropType::Rake); // the overlay fades in
    h.engine().RunFor(0.05);
    plat::Destroy(h.scene().gameObject());
    h.engine().RunFor(1.0);
    EXPECT_NE(outside->GetComponent<plat::CanvasGroup>(), nullptr);
}

} // namespace
} // namespace game::test
