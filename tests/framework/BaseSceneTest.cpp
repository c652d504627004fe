// The scene popup stack: darkening panels on the shared sorting counter, fades, closing from the top.

#include "framework/BaseScene.h"
#include "ResourceTestSupport.h"
#include "framework/PanelManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using game::BaseScene;
using game::PanelManager;
using game::Popup;

namespace {

// Fixture with a canvas, a fresh panel manager and one scene wired to that canvas. The scene works
// through coroutines, so the tests step the engine by hand: a popup opened by id appears one frame
// after the call, and RunFor(0.3) covers that frame plus the 0.2 second fade.
class BaseSceneTest : public ::testing::Test {
protected:
    // The order matters: assets are booted before UI objects are built, the manager left by an
    // earlier test is reset before it is used, and the canvas exists before Init and before the
    // scene refers to it.
    void SetUp() override {
        assets.Boot();
        PanelManager::Reset();
        canvasObj = plat::CreateUIObject("Canvas");
        canvasObj->AddComponent<plat::Canvas>();
        PanelManager::instance().Init();
        scene = plat::GameObject::Create("GameScene")->AddComponent<BaseScene>();
        scene->canvas = plat::Ref<plat::Canvas>(canvasObj->GetComponent<plat::Canvas>());
    }
    void TearDown() override { PanelManager::Reset(); }
    plat::Engine& engine() { return plat::Engine::Current(); }
    // Null while no panel is open. The tests that dereference the result do so after a popup has
    // opened.
    plat::GameObject* TopPanel() { return scene->currentPanels.empty() ? nullptr : scene->currentPanels.back().Get(); }
    // Needs a panel that carries an Image, since the component is used without a null check.
    float PanelAlpha(plat::GameObject* panel) { return panel->GetComponent<plat::Image>()->color().a; }

    testing_support::PackedGameAssets assets;
    plat::GameObject* canvasObj = nullptr;
    BaseScene* scene = nullptr;
};

} // namespace

// Opening takes one tick to build the panel with the popup as its child. The panel has its own
// canvas with overridden sorting, so order 100 counts independently of the parent canvas.
TEST_F(BaseSceneTest, APopupByIdOpensOnADarkeningPanelAFrameLater) {
    Popup* opened = nullptr;
    scene->OpenPopup(70, [&](Popup* p) { opened = p; });
    EXPECT_TRUE(scene->currentPopups.empty()) << "the panel follows a frame later";
    engine().Tick();
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    ASSERT_EQ(scene->currentPanels.size(), 1u);
    plat::GameObject* panel = TopPanel();
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->transform()->parent(), canvasObj->transform());
    EXPECT_EQ(opened->transform()->parent(), panel->transform());
    EXPECT_EQ(opened->parentScene.Get(), scene);
    EXPECT_EQ(panel->GetComponent<plat::Canvas>()->sortingOrder(), 100);
    EXPECT_TRUE(panel->GetComponent<plat::Canvas>()->overrideSorting());
    EXPECT_EQ(plat::RectOf(panel)->anchorMax(), plat::Vector2(1, 1));
    EXPECT_TRUE(scene->HasOpenPopup());

    // The fade starts from zero on the frame that creates the panel. At 60 frames a second 0.2
    // seconds is 12 frames, so the next tick shows a twelfth of the final alpha, and the 15 frames
    // of RunFor(0.25) more than cover the rest.
    EXPECT_FLOAT_EQ(PanelAlpha(panel), 0.0f);
    engine().Tick();
    EXPECT_NEAR(PanelAlpha(panel), BaseScene::kPanelAlpha / 12.0f, 1e-4f) << "one sixtieth of a 0.2 second fade";
    engine().RunFor(0.25);
    EXPECT_FLOAT_EQ(PanelAlpha(panel), BaseScene::kPanelAlpha);
}

// Closing has two stages: the popup leaves the scene's list inside Close, while the panel keeps
// its place in the sorting counter until its fade ends and it is destroyed.
TEST_F(BaseSceneTest, ClosingTakesThePopupOffAndFadesThePanelOut) {
    scene->OpenPopup(70);
    engine().RunFor(0.3);
    // Held by Ref because the objects are destroyed during the test: a Ref then tests false, where
    // a raw pointer would dangle.
    plat::Ref<plat::GameObject> popup(scene->currentPopups.back().Get());
    plat::Ref<plat::GameObject> panel(TopPanel());
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 100);

    popup->GetComponent<Popup>()->Close();
    EXPECT_FALSE(scene->HasOpenPopup()) << "the board accepts taps again at once";
    engine().Tick();
    EXPECT_FALSE(popup) << "without an animator the popup goes at once";
    EXPECT_TRUE(panel) << "its panel is still fading out";
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 100);
    engine().RunFor(0.25);
    EXPECT_FALSE(panel);
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 0);
}

// The popup object outlives Close here, unlike popup 70, which has no animator. It is still there
// after 0.45 seconds and gone by 0.55.
TEST_F(BaseSceneTest, AnAnimatedPopupStaysForItsClosingAnimation) {
    scene->OpenPopup(71);
    engine().RunFor(0.3);
    plat::Ref<plat::GameObject> popup(scene->currentPopups.back().Get());
    auto* p = popup->GetComponent<Popup>();
    ASSERT_TRUE(p->animator);
    p->Close();
    EXPECT_EQ(p->animator->GetCurrentStateName(), "Close");
    engine().RunFor(0.45);
    EXPECT_TRUE(popup);
    engine().RunFor(0.1);
    EXPECT_FALSE(popup);
}

// Two popups opened in the same frame get a panel each, in call order: index 0 sits at sorting
// order 100 and index 1 at 200. No frame passes between the two closes, so the second takes the
// lower popup while the upper is still animating out.
TEST_F(BaseSceneTest, PopupsCloseFromTheTop) {
    scene->OpenPopup(70);
    scene->OpenPopup(71);
    engine().RunFor(0.3);
    ASSERT_EQ(scene->currentPopups.size(), 2u);
    EXPECT_EQ(scene->currentPanels[1]->GetComponent<plat::Canvas>()->sortingOrder(), 200);
    plat::Ref<plat::GameObject> lower(scene->currentPopups[0].Get());
    plat::Ref<plat::GameObject> upper(scene->currentPopups[1].Get());
    scene->CloseCurrentPopup();
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPopups[0], lower);
    scene->CloseCurrentPopup();
    EXPECT_TRUE(scene->currentPopups.empty());
    engine().RunFor(1.0);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(upper);
    // The counter is back at 0 once both panels are gone, so the next popup would start at 100
    // again.
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 0);
}

// Close must act on its own popup and not on whatever is now the top of the stack; otherwise the
// repeated call would remove popup 70 as well.
TEST_F(BaseSceneTest, ASecondCloseOfAClosingPopupLeavesThePopupBeneathOpen) {
    scene->OpenPopup(70);
    scene->OpenPopup(71);
    engine().RunFor(0.3);
    plat::Ref<plat::GameObject> lower(scene->currentPopups[0].Get());
    auto* top = scene->currentPopups[1]->GetComponent<Popup>();
    top->Close();
    top->Close(); // a second tap on its close button during the animation
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPopups[0], lower);
    // Still 200, because the closing panel holds its step of 100 until it has faded out;
    // afterwards the counter falls to the 100 of the lower panel.
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 200);
    engine().RunFor(1.0);
    EXPECT_TRUE(lower);
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 100);
}

// Both close calls must accept an empty stack without moving the sorting counter below 0.
TEST_F(BaseSceneTest, ClosingWithNothingOpenDoesNothing) {
    scene->CloseCurrentPopup();
    scene->ClosePopup();
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 0);
    // HasOpenPopup also looks at this count, so it can report true while the list of popups is
    // empty.
    scene->currentPopupCount = 1;
    EXPECT_TRUE(scene->HasOpenPopup()) << "the counter alone also blocks the board";
}

// Unlike opening by id, the number of frames is not fixed here, so the test waits on the callback
// with a limit. The instance is named after the last part of the path.
TEST_F(BaseSceneTest, APopupByPathLoadsOverTheNextFrames) {
    Popup* opened = nullptr;
    scene->OpenPopup("Popups/InGameSettingsPopup", [&](Popup* p) { opened = p; });
    EXPECT_EQ(opened, nullptr);
    ASSERT_TRUE(engine().RunUntil([&] { return opened != nullptr; }, 10));
    EXPECT_EQ(opened->gameObject()->name(), "InGameSettingsPopup(Clone)");
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 100);
}

// Covers both lookups, by path and by id, each with its own log text. A failed lookup must not
// leave an empty panel darkening the scene or use up a sorting step.
TEST_F(BaseSceneTest, AMissingTemplateOpensNothing) {
    testing_support::LogCapture log;
    scene->OpenPopup("Popups/Nope");
    scene->OpenPopup(999);
    engine().RunFor(0.1);
    EXPECT_TRUE(scene->currentPanels.empty());
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_EQ(PanelManager::instance().GetCurSortingOrder(), 0);
    EXPECT_TRUE(log.Contains("OpenPopup Error, no popup template: Popups/Nope"));
    EXPECT_TRUE(log.Contains("getResourceItem error, not contain id: 999"));
}

// PanelA takes the first step, 100, so the popup's panel lands on 200, above it.
TEST_F(BaseSceneTest, PopupsShareTheCounterWithPanels) {
    PanelManager::instance().ShowPanel("PanelA", 60, 0);
    scene->OpenPopup(70);
    engine().RunFor(0.3);
    EXPECT_EQ(TopPanel()->GetComponent<plat::Canvas>()->sortingOrder(), 200);
}

TEST_F(BaseSceneTest, DelayRunsItsActionAfterTheWait) {
    int runs = 0;
    scene->StartCoroutine(scene->Delay(0.5f, [&] { ++runs; }));
    // An empty action is a valid argument; the delay beside it must still run its own action
    // exactly once.
    scene->StartCoroutine(scene->Delay(0.5f, {}));
    engine().RunFor(0.45);
    EXPECT_EQ(runs, 0);
    engine().RunFor(0.1);
    EXPECT_EQ(runs, 1);
}
