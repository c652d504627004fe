// The level's panels from their shipped templates, opened through the panel manager on the virtual clock and
// read back through the UI dump: the get-prop offer with its video and its close interstitial, the prop unlock
// and booster unlock notices, the award banner and the start-booster toggles.

#include "match3/data/DataTestSupport.h"
#include "match3/panels/BoosterAwardPopupView.h"
#include "match3/panels/BoosterUnlockView.h"
#include "match3/panels/GameEnterBoosterGroup.h"
#include "match3/panels/GetPropView.h"
#include "match3/panels/PropUnlockView.h"
#include "match3/play/PropGuide.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/PanelManager.h"
#include "framework/ResourceTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDump.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each test gets booted templates, a canvas and a fresh panel manager, while popup and enter-game
// events are noted as short strings. Tests press buttons by their bound names, then look at the UI
// dump, the manager's panel list, the stock or the noted events.
class PanelsTest : public datatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        assets = std::make_unique<testing_support::PackedGameAssets>(TAPBLAST_SOURCE_DIR "/assets");
        assets->Boot();
        root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
        PanelManager::Reset();
        PanelManager::instance().Init();
        // The four amounts all differ, so a panel that showed the count of another prop would be
        // caught.
        context.data.gameConfiguration.givePropCount = {{0, 3}, {1, 2}, {2, 4}, {3, 1}};
        for (const char* e : {EventNameDef::GAME_VIEW_POPUP_VIEW, EventNameDef::ENTER_GAME})
            EventDispatcher::instance().Register(e, MyEventHandler(&PanelsTest::Record));
        // The list is static and would otherwise still hold the events of the test that ran
        // before.
        events.clear();
    }
    // The ad slot is emptied first because tests put a non-owning pointer to the ads member in it,
    // which must not outlive the fixture. The assets go only after the panels made from them.
    void TearDown() override {
        AdManagerSlot::Reset();
        PanelManager::Reset();
        EventDispatcher::Reset();
        assets.reset();
        DataTest::TearDown();
    }
    // The two events are told apart by their arguments: enter-game has none, while a popup event
    // leads with a bool, true for opening. Any other type in first place would make any_cast
    // throw.
    static void Record(const EventObjects& objs) {
        std::string e = objs.empty() ? "ENTER_GAME" : (std::any_cast<bool>(objs[0]) ? "popup+" : "popup-");
        events.push_back(e);
    }
    std::string Dump() {
        plat::Canvas::ForceUpdateCanvases();
        return plat::UiDump::DumpAll();
    }
    // ASSERT macros need a function returning void, and they leave only this function: after a
    // missing button the calling test carries on, with the failure recorded.
    static void Click(BasePanel* panel, const std::string& name) {
        auto* binder = panel->gameObject()->GetComponent<PrefabBinder>();
        ASSERT_NE(binder, nullptr);
        auto* button = binder->GetObj<plat::Button>(name);
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    // A panel still playing its closing animation counts as open, because the manager keeps it
    // until the animation is over.
    bool Open(const char* name) { return PanelManager::instance().GetPanel(name) != nullptr; }

    std::unique_ptr<testing_support::PackedGameAssets> assets;
    plat::GameObject* root = nullptr;
    RecordingAdManager ads;
    static inline std::vector<std::string> events;
};

TEST_F(PanelsTest, TheGetPropPanelShowsTheOfferOfItsProp) {
    struct Case {
        PropType type;
        const char* title;
        const char* num;
        const char* tips;
        const char* icon;
    };
    const Case cases[] = {
        {PropType::Shovel, "Shovel", "3", "Use to remove the selected piece!", "icon_Prop_Shovel"},
        {PropType::Rake, "Rake", "2", "Use to remove a column of pieces!", "icon_Prop_Rake"},
        {PropType::LawnMower, "LawnMower", "4", "Use to remove a row of pieces!", "icon_Prop_LawnMower"},
        {PropType::Basket, "Basket", "1", "Use to remove all the pieces of a single color!", "icon_Prop_Basket"},
    };
    for (const auto& c : cases) {
        auto* panel = GetPropView::CreateView(c.type);
        ASSERT_NE(panel, nullptr);
        const std::string dump = Dump();
        // The object's name is part of the searched text, so the title is not mistaken for the
        // same word elsewhere in the dump. The closing quote after the value rules out longer
        // texts.
        EXPECT_NE(dump.find("Text_Title [Text \"" + std::string(c.title) + "\""), std::string::npos) << dump;
        EXPECT_NE(dump.find("Text_Num [Text \"" + std::string(c.num) + "\""), std::string::npos) << dump;
        EXPECT_NE(dump.find("Text_Tips [Text \"" + std::string(c.tips) + "\""), std::string::npos) << dump;
        EXPECT_EQ(panel->propType, c.type);
        PanelManager::instance().HidePanel(GetPropView::kPanelName);
        plat::Engine::Current().Tick();
        EXPECT_EQ(Dump().find("GamePropView"), std::string::npos);
        (void)c.icon;
    }
    // Four cases give four pairs: every opening is announced and matched by one closing, even when
    // the panel is hidden through the manager and not by its own button.
    EXPECT_EQ(events, (std::vector<std::string>{"popup+", "popup-", "popup+", "popup-", "popup+", "popup-", "popup+",
                                                "popup-"}));
}

TEST_F(PanelsTest, AClaimGivesThePropsOnlyForAWatchedVideoAndClosesThroughTheAnimation) {
    struct Case {
        const char* name;
        bool port;
        bool rewarded;
        int amountAfter;
        bool closed;
    };
    // The amount 2 is what givePropCount holds for the Rake. A video closed early must leave both
    // the stock and the panel as they were, so the player can try again.
    const Case cases[] = {
        {"a watched video", true, true, 2, true},
        {"a video closed early", true, false, 0, false},
        {"no ad facade yet: given at once", false, true, 2, true},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so the stock is brought to zero by adding its own negative.
        // Without this the 2 rakes of the first case would still be there in the second.
        context.data.AddPropAmount(PropType::Rake, -context.data.GetPropAmount(PropType::Rake), true);
        ads.placements.clear();
        ads.videoRewarded = c.rewarded;
        // The empty deleter lets the slot hold a shared_ptr to a member of the fixture without
        // ever deleting it.
        if (c.port) AdManagerSlot::Install(std::shared_ptr<AdManagerPort>(&ads, [](AdManagerPort*) {}));
        else AdManagerSlot::Reset();
        int refreshed = 0;
        struct Counter {
            int* n;
            void On(const EventObjects&) { ++*n; }
        };
        auto* panel = GetPropView::CreateView(PropType::Rake);
        ASSERT_NE(panel, nullptr) << c.name;
        const auto refresh = EventNameDef::RefreshPropNum("Rake");
        Counter counter{&refreshed};
        // Registering after the panel is created counts only refreshes that the claim itself
        // causes. The counter lives for one pass of the loop, so it is unregistered straight after
        // the click.
        EventDispatcher::instance().Register(refresh, &counter, &Counter::On);
        Click(panel, "Button_Claim");
        EventDispatcher::instance().Unregister(refresh, &counter, &Counter::On);
        // No tick has run since the click, so stock and refresh event must both have been handled
        // within the press. Only the panel's removal takes time.
        EXPECT_EQ(context.data.GetPropAmount(PropType::Rake), c.amountAfter) << c.name;
        EXPECT_EQ(refreshed, c.closed ? 1 : 0) << c.name;
        // Without an ad facade nothing may be recorded, which shows that the props came without a
        // video.
        EXPECT_EQ(ads.placements, c.port ? std::vector<std::string>{GetPropView::kVideoPlacement}
                                         : std::vector<std::string>{})
            << c.name;
        // The closing animation runs before the panel goes.
        EXPECT_TRUE(Open(GetPropView::kPanelName)) << c.name;
        plat::Engine::Current().RunFor(0.5);
        EXPECT_EQ(Open(GetPropView::kPanelName), !c.closed) << c.name;
        // The case with the unfinished video leaves its panel open, so it is hidden by hand before
        // the next case creates one.
        PanelManager::instance().HidePanel(GetPropView::kPanelName);
        plat::Engine::Current().Tick();
    }
}

TEST_F(PanelsTest, OnlyTheFirstClosePressCountsAndMayCostOneInterstitial) {
    AdManagerSlot::Install(std::shared_ptr<AdManagerPort>(&ads, [](AdManagerPort*) {}));
    // The recording ad manager now keeps the hide callback in pendingHide instead of finishing the
    // ad, which lets the test decide when the interstitial ends.
    ads.holdHide = true;
    // The close interstitial from the first level on, every time.
    context.data.adConfiguration.getProp.getPropCloseBtn_ins_begin = 1;
    context.data.adConfiguration.getProp.getProp_insList = {{1, 1}};
    auto* panel = GetPropView::CreateView(PropType::Shovel);
    ASSERT_NE(panel, nullptr);
    Click(panel, "Button_close");
    // The second press comes while the first is still waiting for its ad. A single placement in
    // the list proves that it was ignored.
    Click(panel, "Button_close");
    ASSERT_EQ(ads.placements, std::vector<std::string>{GetPropView::kClosePlacement});
    // A full second is twice the time the closing animation is given below, so a panel that didn't
    // wait would be gone by now.
    plat::Engine::Current().RunFor(1.0);
    EXPECT_TRUE(Open(GetPropView::kPanelName)) << "the panel waits for the interstitial";
    ASSERT_EQ(ads.pendingHide.size(), 1u);
    // Calling the held callback plays the part of the interstitial being closed, and only then
    // does the panel start to go.
    ads.pendingHide[0]();
    plat::Engine::Current().RunFor(0.5);
    EXPECT_FALSE(Open(GetPropView::kPanelName));
    EXPECT_EQ(context.data.GetPropAmount(PropType::Shovel), 0);
}

TEST_F(PanelsTest, TheUnlockPanelsStartTheLevelOrJustClose) {
    // Only the basket has 2 and the other props have 5, so "x2" can come from the right entry
    // alone.
    context.data.gameConfiguration.initialPropCount = {{0, 5}, {1, 5}, {2, 5}, {3, 2}};
    auto* unlock = PropUnlockView::CreateView(PropType::Basket);
    ASSERT_NE(unlock, nullptr);
    std::string dump = Dump();
    EXPECT_NE(dump.find("Text_Num [Text \"x2\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("Text_Tips [Text \"Use to remove all the pieces of a single color!\""), std::string::npos)
        << dump;
    EXPECT_EQ(unlock->initialPropCount, 2);
    Click(unlock, "Button_Claim");
    // Both buttons are pressed before a tick can remove the panel, yet the level may be entered
    // only once.
    Click(unlock, "Button_close");
    plat::Engine::Current().Tick();
    EXPECT_FALSE(Open(PropUnlockView::kPanelName));
    // The comparison covers the whole list, so it also shows that this panel sends no popup event,
    // unlike the get-prop panel.
    EXPECT_EQ(events, std::vector<std::string>{"ENTER_GAME"});

    // Either button closes the notice by the next tick. The events compared after the loop are
    // still those of the unlock panel, so the notice neither enters the level nor announces a
    // popup.
    for (const char* button : {"Button_OK", "Button_close"}) {
        auto* notice = BoosterUnlockView::CreateView();
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(Dump().find("BoosterUnlockView"), std::string::npos);
        Click(notice, button);
        plat::Engine::Current().Tick();
        EXPECT_FALSE(Open(BoosterUnlockView::kPanelName)) << button;
    }
    EXPECT_EQ(events, std::vector<std::string>{"ENTER_GAME"});
}

TEST_F(PanelsTest, TheMainViewOpensThePropUnlockPanelAtThePropsUnlockLevel) {
    RecordingPropGuideFlags flags;
    // The flags are a local object held through an empty deleter, so the slot has to be reset
    // before the test returns.
    PropGuideFlags::Install(std::shared_ptr<PropGuideFlagsPort>(&flags, [](PropGuideFlagsPort*) {}));
    context.data.gameConfiguration.propUnlockLevel = {{static_cast<int>(PropType::LawnMower), 1}};
    // The lawn mower's 4 differs from the 2 of the other props, so "x4" shows that the panel
    // looked up the right one.
    context.data.gameConfiguration.initialPropCount = {{0, 2}, {1, 2}, {2, 4}, {3, 2}};
    ASSERT_TRUE(PropGuide::CheckPropUnlock());
    auto* unlock = dynamic_cast<PropUnlockView*>(PanelManager::instance().GetPanel(PropUnlockView::kPanelName));
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->propType, PropType::LawnMower);
    EXPECT_NE(Dump().find("Text_Num [Text \"x4\""), std::string::npos) << Dump();
    PanelManager::instance().HidePanel(PropUnlockView::kPanelName);
    plat::Engine::Current().Tick();
    // The unlock level still matches here. The completed flag alone now makes the check return
    // false and open nothing.
    flags.complete[static_cast<size_t>(PropType::LawnMower)] = true;
    EXPECT_FALSE(PropGuide::CheckPropUnlock());
    EXPECT_FALSE(Open(PropUnlockView::kPanelName));
    PropGuideFlags::Reset();
}

TEST_F(PanelsTest, TheAwardBannerOpensAndHidesByName) {
    ASSERT_NE(BoosterAwardPopupView::CreateView(), nullptr);
    EXPECT_NE(Dump().find("Text_Title [Text \"Bonus boosters!\""), std::string::npos) << Dump();
    // Hiding needs no pointer to the banner, so code that didn't create it can still close it.
    BoosterAwardPopupView::HideView();
    plat::Engine::Current().Tick();
    EXPECT_EQ(Dump().find("BoosterAwardPopup"), std::string::npos);
}

TEST_F(PanelsTest, TheStartBoosterGroupSetsEveryToggleBelowIt) {
    auto* group = plat::CreateUIObject("BoosterGroup", root->transform());
    for (int i = 0; i < 3; ++i)
        plat::CreateUIObject("Toggle" + std::to_string(i), group->transform())->AddComponent<plat::Toggle>();
    plat::CreateUIObject("Hidden", group->transform())->SetActive(false);
    // Child 3 is the inactive object, since the three visible toggles were created before it.
    group->transform()->GetChild(3)->gameObject()->AddComponent<plat::Toggle>();
    auto* component = group->AddComponent<GameEnterBoosterGroup>();
    // Going on, off and on again tests both directions, whatever state the toggles start in.
    for (bool on : {true, false, true}) {
        component->Init(on);
        // The count is 3 active toggles plus the inactive one. It must stay 4 on each call, so
        // Init may not add the same toggles a second time.
        ASSERT_EQ(component->toggles.size(), 4u);
        for (const auto& t : component->toggles) EXPECT_EQ(t->isOn(), on);
    }
}

} // namespace
} // namespace game

#include "match3/play/PlayTestSupport.h"

namespace game {
namespace {

// A level played headless with the shipped templates: its panels open from the board's own steps.
class LevelPanelsTest : public playtest::PlayTest {
protected:
    // The assets object exists before the base set-up and is released after the base tear-down, so
    // it outlasts the level. Booting it waits until the base has run, and panels are switched on
    // last, once the manager is ready to open them.
    void SetUp() override {
        assets = std::make_unique<testing_support::PackedGameAssets>(TAPBLAST_SOURCE_DIR "/assets");
        PlayTest::SetUp();
        assets->Boot();
        auto* root = plat::CreateUIObject("Canvas");
        root->AddComponent<plat::Canvas>();
        PanelManager::Reset();
        PanelManager::instance().Init();
        panels = true;
    }
    void TearDown() override {
        PanelManager::Reset();
        PlayTest::TearDown();
        assets.reset();
    }
    std::string Dump() {
        plat::Canvas::ForceUpdateCanvases();
        return plat::UiDump::DumpAll();
    }
    std::unique_ptr<testing_support::PackedGameAssets> assets;
};

TEST_F(LevelPanelsTest, TheAwardBannerShowsForItsTimeWhenMovesTurnIntoBoosters) {
    auto row = datatest::Row(1, 1);
    // One tap wins this level: the centre cell belongs to a single group of nine equal pieces,
    // which is the whole goal of 9. That uses one of the 4 moves and leaves 3 for the award phase.
    row["limit"] = 4;
    row["goals"] = "0,9";
    LoadTable({row}, {playtest::FixedLayout(1, {"YYY", "YYY", "YYY"})});
    ASSERT_TRUE(Open(1));
    plat::Input::QueueTap(scene().CellScreenPoint(4));
    engine->Tick();
    ASSERT_TRUE(engine->RunUntil([this] { return scene().Core().GameFinished(); }, 60 * 60));
    // The game counts as finished before the banner exists, so the wait below measures the award
    // phase and not the winning tap.
    EXPECT_EQ(Dump().find("BoosterAwardPopup"), std::string::npos);
    // The banner opens a second into the award phase and hides 1.5 seconds later.
    ASSERT_TRUE(engine->RunUntil([this] { return Dump().find("BoosterAwardPopup") != std::string::npos; }, 60 * 5));
    const std::string shown = Dump();
    EXPECT_NE(shown.find("Text_Title [Text \"Bonus boosters!\""), std::string::npos) << shown;
    EXPECT_EQ(scene().Core().CurrentLimit(), 3) << "no move is awarded while the banner shows";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Dump().find("BoosterAwardPopup"), std::string::npos);
    // The 3 moves left over have all been turned into boosters by the time the board is at rest.
    EXPECT_EQ(scene().Core().CurrentLimit(), 0);
    EXPECT_EQ(spinWheel.calls.size(), 1u);
}

TEST_F(LevelPanelsTest, APropButtonWithoutStockOpensTheGetPropPanelWhoseClaimFillsIt) {
    LoadTable({datatest::Row(1, 1)}, {datatest::Layout(1, 5, 5)});
    ASSERT_TRUE(Open(1));
    context.data.gameConfiguration.givePropCount = {{0, 3}, {1, 2}, {2, 4}, {3, 1}};
    // The lawn mower has no stock yet, so the press must open the offer and leave prop mode off.
    session->props().OnPropBtnClick(PropType::LawnMower, scene());
    EXPECT_FALSE(scene().propMode);
    auto* panel = dynamic_cast<GetPropView*>(PanelManager::instance().GetPanel(GetPropView::kPanelName));
    ASSERT_NE(panel, nullptr) << Dump();
    EXPECT_NE(Dump().find("Text_Title [Text \"LawnMower\""), std::string::npos) << Dump();
    EXPECT_NE(Dump().find("Text_Num [Text \"4\""), std::string::npos) << Dump();
    // The claim handler is called directly, without going through the button. The half second
    // after it lets the closing animation finish.
    panel->OnClaimClick();
    engine->RunFor(0.5);
    EXPECT_EQ(PanelManager::instance().GetPanel(GetPropView::kPanelName), nullptr);
    EXPECT_EQ(context.data.GetPropAmount(PropType::LawnMower), 4);
    // The button's own text has to follow the stock, so the claim must reach the level's prop bar
    // as well as the saved amount.
    EXPECT_EQ(session->props().Button(PropType::LawnMower).amountText, "4");
    // With stock the button arms the prop instead.
    session->props().OnPropBtnClick(PropType::LawnMower, scene());
    EXPECT_TRUE(scene().propMode);
    EXPECT_EQ(PanelManager::instance().GetPanel(GetPropView::kPanelName), nullptr);
}

} // namespace
} // namespace game
