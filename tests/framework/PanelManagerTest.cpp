// Screens as panels: names, resource ids, the sorting counter, the hook order and end-of-frame destruction.

#include "framework/PanelManager.h"
#include "ResourceTestSupport.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using game::BasePanel;
using game::PanelManager;

namespace {

// One journal shared by every panel in this file. It outlives each test, so the fixture has to
// clear it.
std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

// Records its hooks, and whether its controls are still there when it is hidden.
class RecordingPanel : public BasePanel {
public:
    // Writes "?" if the object passed in is not the panel's own panelObj, so a mismatch shows up
    // in the journal comparison.
    void OnShow(plat::GameObject* obj) override {
        Hooks().push_back(panelName + ".OnShow(" + (obj == panelObj.Get() ? "panelObj" : "?") + ")");
    }
    void RegisterEvent() override { Hooks().push_back(panelName + ".RegisterEvent"); }
    // The label is looked up during the hook itself, which proves that the controls have not been
    // destroyed yet. A template without a child called "label" gives the plain entry, as PanelB
    // does.
    void OnHide() override {
        plat::Transform* label = panelObj ? panelObj->transform()->Find("label") : nullptr;
        Hooks().push_back(panelName + ".OnHide" + (label ? "(label reachable)" : ""));
    }
    void UnregisterEvent() override { Hooks().push_back(panelName + ".UnregisterEvent"); }
};

// A second screen class, used to ask for an open name under the wrong type.
class OtherPanel : public BasePanel {};

// Takes a text and records what its show saw.
class PanelWithText : public BasePanel {
public:
    // A plain aggregate, so a test can pass the arguments to ShowPanel as {"one"}.
    struct Args {
        std::string text;
    };
    // On a first opening this runs before panelName is set, so the entry begins with a bare dot:
    // ".ReceiveArgs(one)". On an open panel it reads "Offer.ReceiveArgs(two)".
    void ReceiveArgs(Args args) {
        text = std::move(args.text);
        Hooks().push_back(panelName + ".ReceiveArgs(" + text + ")");
    }
    void OnShow(plat::GameObject*) override { Hooks().push_back("OnShow(" + text + ")"); }

    std::string text;
};

// Gives each test booted assets, a root canvas and a newly initialised manager, so the sorting
// counter starts at 0. The journal is cleared last, which drops anything recorded during setup.
// TearDown resets the manager while the assets member still exists.
class PanelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Boot();
        plat::Screen::Reset();
        root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
        PanelManager::Reset();
        PanelManager::instance().Init();
        Hooks().clear();
    }
    void TearDown() override {
        PanelManager::Reset();
        plat::Screen::Reset();
    }
    PanelManager& pm() { return PanelManager::instance(); }

    testing_support::PackedGameAssets assets;
    plat::GameObject* root = nullptr;
};

// Reads the order from the Canvas on the panel's own object. The panel must not be null and must
// carry that component.
int OrderOf(BasePanel* panel) {
    return panel->gameObject()->GetComponent<plat::Canvas>()->sortingOrder();
}

} // namespace

TEST_F(PanelManagerTest, TwoPanelsOpenInOrderAndCloseAtTheEndOfTheFrame) {
    auto* a = pm().ShowPanel<RecordingPanel>("PanelA", 60, 0);
    auto* b = pm().ShowPanel<RecordingPanel>("PanelB", 61, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(OrderOf(a), 100);
    EXPECT_EQ(OrderOf(b), 200);
    EXPECT_EQ(pm().GetCurSortingOrder(), 200);
    EXPECT_TRUE(a->ctlSortingOrder);
    EXPECT_FALSE(a->prefabCtlSortingOrder);
    EXPECT_TRUE(a->gameObject()->GetComponent<plat::Canvas>()->overrideSorting());
    EXPECT_EQ(a->gameObject()->transform()->parent(), root->transform());
    EXPECT_EQ(a->luaName, "PanelA");
    EXPECT_EQ(pm().GetPanel("PanelA"), a);

    // The raw pointer a cannot be used once the object is destroyed. The Ref is taken before
    // hiding because it can still be tested afterwards and turns false.
    plat::Ref<plat::GameObject> aObj(a->gameObject());
    pm().HidePanel("PanelA");
    // A held 100 and B holds 200. The counter follows the highest order still held, so closing the
    // lower panel does not move it.
    EXPECT_EQ(pm().GetCurSortingOrder(), 200) << "B still holds its order";
    EXPECT_EQ(pm().GetPanel("PanelA"), nullptr);
    EXPECT_TRUE(aObj) << "still there until the end of the frame";
    // HidePanel forgets the name at once, but the object itself goes in this Tick.
    plat::Engine::Current().Tick();
    EXPECT_FALSE(aObj);

    pm().HidePanel("PanelB");
    EXPECT_EQ(pm().GetCurSortingOrder(), 0);
    const std::vector<std::string> expected = {
        "PanelA.OnShow(panelObj)",        "PanelA.RegisterEvent",   "PanelB.OnShow(panelObj)", "PanelB.RegisterEvent",
        "PanelA.OnHide(label reachable)", "PanelA.UnregisterEvent", "PanelB.OnHide",           "PanelB.UnregisterEvent",
    };
    EXPECT_EQ(Hooks(), expected);
}

TEST_F(PanelManagerTest, AnOpenNameIsReturnedAsItIs) {
    auto* first = pm().ShowPanel<RecordingPanel>("MainView", 60, 0);
    auto* again = pm().ShowPanel<RecordingPanel>("MainView", 60, 0);
    EXPECT_EQ(again, first);
    // The caller gets null rather than a pointer of the wrong type, and the open panel is left
    // alone.
    EXPECT_EQ(pm().ShowPanel<OtherPanel>("MainView", 60, 0), nullptr) << "open under another screen class";
    EXPECT_EQ(pm().ShowPanel("MainView", 60, 0), first) << "every panel is a BasePanel";
    // Four calls took a single step of 100: asking again for an open name uses no new order.
    EXPECT_EQ(pm().GetCurSortingOrder(), 100);
    EXPECT_EQ(std::count(Hooks().begin(), Hooks().end(), "MainView.OnShow(panelObj)"), 1);
}

// A panel's arguments reach it before its show; an open panel takes new ones in place and is not shown again.
TEST_F(PanelManagerTest, ArgumentsReachThePanelBeforeItsShowAndAnOpenPanelTakesNewOnes) {
    auto* first = pm().ShowPanel<PanelWithText>("Offer", 60, 0, {"one"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "one");
    auto* again = pm().ShowPanel<PanelWithText>("Offer", 60, 0, {"two"});
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->text, "two");
    EXPECT_EQ(pm().ShowPanel<PanelWithText>(std::nullopt, 60, 0, {"unnamed"})->text, "unnamed");
    EXPECT_EQ(Hooks(), (std::vector<std::string>{".ReceiveArgs(one)", "OnShow(one)", "Offer.ReceiveArgs(two)",
                                                 ".ReceiveArgs(unnamed)", "OnShow(unnamed)"}));
    pm().HidePanel("Offer");
    // The name is free as soon as HidePanel returns, so this opens a new panel without a Tick in
    // between.
    EXPECT_EQ(pm().ShowPanel<PanelWithText>("Offer", 60, 0, {"three"})->text, "three") << "a new panel, new arguments";
}

TEST_F(PanelManagerTest, OrdersFollowTheTemplateAndTheCaller) {
    struct Case {
        const char* what;
        int resId;
        int sortingOrder;
        int expectedOrder;
        int counterAfterOpen;
    };
    // Template 62 brings its own order, 5000, which the manager neither changes nor counts: the
    // counter stays at 0. An order given by the caller is held as it is, so 300 moves the counter
    // to 300, not to the next step.
    const Case cases[] = {
        {"own canvas keeps its order", 62, 0, 5000, 0},
        {"own canvas ignores a caller's order", 62, 300, 5000, 0},
        {"a caller's order is used as given, and held", 60, 300, 300, 300},
        {"order 0 takes a step", 60, 0, 100, 100},
    };
    for (const auto& c : cases) {
        // Each case needs its own manager, or an order held by an earlier case would shift the
        // expected numbers.
        PanelManager::Reset();
        PanelManager::instance().Init();
        auto* panel = pm().ShowPanel<RecordingPanel>("P", c.resId, c.sortingOrder);
        ASSERT_NE(panel, nullptr) << c.what;
        EXPECT_EQ(OrderOf(panel), c.expectedOrder) << c.what;
        EXPECT_EQ(pm().GetCurSortingOrder(), c.counterAfterOpen) << c.what;
        pm().HidePanel("P");
        EXPECT_EQ(pm().GetCurSortingOrder(), 0) << c.what << ": closing gives back the order it held";
    }
}

// Whatever closes in between, a screen or board popup opened later lies above every one still open: two open
// screens never share an order (among equals the deeper controls of the lower one would draw over and take the taps
// of the upper one).
TEST_F(PanelManagerTest, WhateverClosedBeneathTheNextScreenOpensAboveEveryOneStillOpen) {
    struct Step {
        const char* what;
        const char* open;  // a panel opened with order 0, or "popup" for a board popup, or null
        const char* close; // a panel closed, or "popup" for the last board popup, or null
        int explicitOrder; // the order the opened panel asks for (0: from the counter)
        int expectedOrder; // of the one opened
        int counterAfter;
    };
    // The next order is the counter plus 100, and closing sets the counter to the highest order
    // still held, or 0. With Main at 100 and Entry at 200, closing Main leaves 200, so Cover gets
    // 300. Taking 100 off at each close would give Cover 200, the same as Entry.
    const Step steps[] = {
        {"main view", "Main", nullptr, 0, 100, 100},
        {"level entry", "Entry", nullptr, 0, 200, 200},
        {"main view closes beneath the entry", nullptr, "Main", 0, 0, 200},
        {"loading cover", "Cover", nullptr, 0, 300, 300},
        {"entry closes beneath the cover", nullptr, "Entry", 0, 0, 300},
        {"level screen", "Level", nullptr, 0, 400, 400},
        {"cover closes beneath the level", nullptr, "Cover", 0, 0, 400},
        {"a board popup over the level", "popup", nullptr, 0, 500, 500},
        {"a screen over the popup", "Lose", nullptr, 0, 600, 600},
        {"the popup closes beneath it", nullptr, "popup", 0, 0, 600},
        {"a screen at a caller's order", "Wheel", nullptr, 900, 900, 900},
        {"the next one from the counter is above it", "Tips", nullptr, 0, 1000, 1000},
        {"closing the top comes down to the next held", nullptr, "Tips", 0, 0, 900},
        {"and further", nullptr, "Wheel", 0, 0, 600},
        {"the rest", nullptr, "Lose", 0, 0, 400},
        {"the last", nullptr, "Level", 0, 0, 0},
    };
    std::vector<int> popups;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.open != nullptr && std::string(s.open) == "popup") {
            // A board popup is not a panel: it takes an order straight from the counter, and
            // whoever opened it must hand back that same number through RefreshCurSortingOrder.
            popups.push_back(pm().GetNextSortingOrder(0));
            EXPECT_EQ(popups.back(), s.expectedOrder);
        } else if (s.open != nullptr) {
            auto* panel = pm().ShowPanel<RecordingPanel>(s.open, 60, s.explicitOrder);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(OrderOf(panel), s.expectedOrder);
        }
        if (s.close != nullptr && std::string(s.close) == "popup") {
            pm().RefreshCurSortingOrder(popups.back());
            popups.pop_back();
        } else if (s.close != nullptr) {
            pm().HidePanel(s.close);
        }
        EXPECT_EQ(pm().GetCurSortingOrder(), s.counterAfter);
    }
}

// A and B take 100 and 200. HideAllPanels releases both but leaves the counter at 200, so C opens
// at 300. The counter is worked out again when C is hidden, and drops to 0 because no order is
// held.
TEST_F(PanelManagerTest, HidingAllDoesNotRewindTheCounter) {
    pm().ShowPanel<RecordingPanel>("A", 60, 0);
    pm().ShowPanel<RecordingPanel>("B", 61, 0);
    pm().HideAllPanels();
    EXPECT_EQ(pm().GetCurSortingOrder(), 200) << "hiding all does not rewind";
    EXPECT_EQ(pm().GetPanel("A"), nullptr);
    EXPECT_EQ(pm().GetPanel("B"), nullptr);
    EXPECT_EQ(OrderOf(pm().ShowPanel<RecordingPanel>("C", 60, 0)), 300);
    pm().HidePanel("C");
    EXPECT_EQ(pm().GetCurSortingOrder(), 0) << "nothing is held any more";
}

// Without a name there is nothing to find an open panel by, so each call makes a new one and takes
// a step: 100, then 200. Hiding the empty name matches neither, and both keep their orders.
TEST_F(PanelManagerTest, APanelWithoutANameIsNeverRecorded) {
    auto* a = pm().ShowPanel<RecordingPanel>(std::nullopt, 60, 0);
    auto* b = pm().ShowPanel<RecordingPanel>(std::nullopt, 60, 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pm().GetCurSortingOrder(), 200);
    pm().HidePanel("");
    EXPECT_EQ(pm().GetCurSortingOrder(), 200);
}

// A failed opening must leave no trace: no step taken, no name recorded and no hook called.
// Otherwise the counter would hold an order that no panel could give back.
TEST_F(PanelManagerTest, AMissingTemplateOpensNothing) {
    testing_support::LogCapture log;
    EXPECT_EQ(pm().ShowPanel<RecordingPanel>("Ghost", 999, 0), nullptr);
    EXPECT_EQ(pm().GetCurSortingOrder(), 0);
    EXPECT_EQ(pm().GetPanel("Ghost"), nullptr);
    EXPECT_TRUE(log.Contains("getResourceItem error, not contain id: 999"));
    pm().HidePanel("Ghost"); // unknown: ignored
    EXPECT_TRUE(Hooks().empty());
}

TEST_F(PanelManagerTest, APanelDestroyedBehindTheManagersBackCanBeOpenedAgain) {
    auto* first = pm().ShowPanel<RecordingPanel>("A", 60, 0);
    // Destroys the object directly, so HidePanel never runs for it and the manager still has its
    // record. After the Tick the pointer first must not be used.
    plat::Destroy(first->gameObject());
    plat::Engine::Current().Tick();
    auto* second = pm().ShowPanel<RecordingPanel>("A", 60, 0);
    ASSERT_NE(second, nullptr);
    // The stale order has to be released before the new one is taken; otherwise the second panel
    // would open at 200.
    EXPECT_EQ(OrderOf(second), 100) << "the lost panel's step was given back";
    EXPECT_EQ(pm().GetPanel("A"), second);
}

TEST_F(PanelManagerTest, PanelsAreFittedToTheSafeAreaWhenTheyComeToLife) {
    // Set before the panel opens, because the fit is made once. The area runs from 96 to 96 + 1728
    // = 1824 of 1920 pixels, so the anchors are 0.05 and 0.95 in height and the width stays full.
    plat::Screen::SetSafeArea(plat::Rect(0, 96, 1080, 1728));
    auto* panel = pm().ShowPanel<RecordingPanel>("A", 60, 0);
    auto* rect = plat::RectOf(panel->gameObject());
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 96.0f / 1920.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, (96.0f + 1728.0f) / 1920.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f);
    // It does not follow later changes.
    plat::Screen::SetSafeArea(plat::Rect(0, 0, 1080, 1920));
    // Still 0.05; following the new full-screen area would have moved it to 0.
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 96.0f / 1920.0f);
}

TEST_F(PanelManagerTest, TheDiagnosticListsOpenPanelsAsErrors) {
    pm().ShowPanel<RecordingPanel>("A", 60, 0);
    // Capturing starts after the panel has opened, so the single entry comes from the listing.
    testing_support::LogCapture log;
    pm().ShowAllPanelsName();
    ASSERT_EQ(log.Entries().size(), 1u);
    // The entry is the name of the cloned template object, not the name "A" the panel was opened
    // under.
    EXPECT_EQ(log.Entries()[0].condition, "PanelA(Clone)");
    EXPECT_EQ(log.Entries()[0].type, plat::LogType::Error);
}
