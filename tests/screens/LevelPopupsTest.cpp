// The level flow's popups on their packaged templates, pressed by binder name on the virtual clock: the entry and
// retry popups' states and buttons, the loss popup's continue and close, the star settlement's texts and its
// release of the step the level held back, and the guide data and overlays.

#include "ScreenTestSupport.h"

#include "cash/ports/fakes/RecordingCashScreens.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventNameDef.h"
#include "framework/PrefabBinder.h"
#include "framework/ports/ToastPort.h"
#include "framework/ports/fakes/FakeToast.h"
#include "match3/data/GameContext.h"
#include "match3/panels/GameEnterBoosterGroup.h"
#include "match3/ports/fakes/RecordingPorts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "screens/ScreenUtil.h"
#include "screens/guide/GuideManager.h"
#include "screens/guide/GuideTipsUI.h"
#include "screens/guide/NewPlayerGuide.h"
#include "screens/level/GameEnterView.h"
#include "screens/level/GameLoseView.h"
#include "screens/level/StarSettlementView.h"
#include "sdk/device/TWBase.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using game::EventNameDef;
using game::LevelFlowFlags;

// Records the bus events the popups raise, by name, with an int payload after the name.
class BusLog {
public:
    // A handler is given the payload but not the event's name, so each name gets a listener of its
    // own that remembers it. The listeners sit behind unique_ptr because the dispatcher keeps
    // their addresses, which must not move when the vector grows.
    explicit BusLog(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            m_listeners.push_back(std::make_unique<Listener>(Listener{n, &seen}));
            game::EventDispatcher::instance().Register(n, m_listeners.back().get(), &Listener::On);
        }
    }
    // The dispatcher is a singleton and outlives this log. Unregistering with the same name,
    // object and method keeps it from calling a listener that is gone once a test's scope ends.
    ~BusLog() {
        for (const auto& l : m_listeners) game::EventDispatcher::instance().Unregister(l->name, l.get(), &Listener::On);
    }
    // One list for all names, in the order the events were raised, so a test can check the
    // sequence as well as the events.
    std::vector<std::string> seen;

private:
    struct Listener {
        std::string name;
        std::vector<std::string>* log;
        // Only the first payload object is looked at. The pointer form of any_cast gives null for
        // another type instead of throwing, so such an event is logged by its name alone:
        // ADD_LIMIT_GAME with the int 5 becomes "ADD_LIMIT_GAME 5", ENTER_GAME without a payload
        // stays "ENTER_GAME".
        void On(const game::EventObjects& objs) {
            std::string entry = name;
            if (!objs.empty())
                if (const int* n = std::any_cast<int>(&objs[0])) entry += " " + std::to_string(*n);
            log->push_back(entry);
        }
    };
    std::vector<std::unique_ptr<Listener>> m_listeners;
};

class LevelPopupsTest : public screens_test::ScreenBench {
protected:
    void SetUp() override {
        ScreenBench::SetUp();
        // The slot takes a shared_ptr but the recorder is a plain member of the fixture. The empty
        // deleter makes a pointer that does not own it, so the slot has to be reset in TearDown
        // before the member dies.
        game::AdManagerSlot::Install(std::shared_ptr<game::AdManagerPort>(&ads, [](game::AdManagerPort*) {}));
        game::Toast::Install(toast);
        game::CashScreens::Install(cash);
        // This 5 comes back in the loss popup's "+5", in its tip text and in the payload of
        // ADD_LIMIT_GAME.
        context.data.gameConfiguration.numExtraMoves = 5;
    }
    // The guide manager is reset as well, because its singleton holds completion flags that a test
    // may have changed.
    void TearDown() override {
        game::AdManagerSlot::Reset();
        game::Toast::Reset();
        game::CashScreens::Reset();
        game::GuideManager::Reset();
        ScreenBench::TearDown();
    }
    // False also stands for a panel that is not open, a name that is not bound and an object under
    // an inactive parent. A test expecting false should therefore check by another line that the
    // panel is there.
    bool Shown(const std::string& panel, const std::string& name) {
        auto* binder = BinderOf(panel);
        plat::GameObject* obj = binder ? game::screens::BoundObject(*binder, name) : nullptr;
        return obj != nullptr && obj->activeInHierarchy();
    }
    // The marker keeps a missing panel or text apart from a text that is present but empty.
    std::string TextOf(const std::string& panel, const std::string& name) {
        auto* binder = BinderOf(panel);
        auto* text = binder ? binder->GetObj<plat::Text>(name) : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    // Lets the closing animation run to its end.
    void Settle() { engine().RunFor(0.5); }

    game::RecordingAdManager ads;
    std::shared_ptr<game::FakeToast> toast = std::make_shared<game::FakeToast>();
    std::shared_ptr<game::RecordingCashScreens> cash = std::make_shared<game::RecordingCashScreens>();
};

} // namespace

// ---- Entry and retry ---------------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, TheEntryPopupsAdStateFollowsItsBeginLevel) {
    // A begin level of -1 turns the ad state off at every level, 40 included. Otherwise it starts
    // at the begin level itself: 5 at level 5 has it, 5 at level 4 does not, and 0 at level 1
    // does.
    const struct {
        int begin;
        int level;
        bool adState;
    } cases[] = {{-1, 1, false}, {-1, 40, false}, {5, 5, true}, {5, 4, false}, {0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin) + " at level " + std::to_string(c.level));
        // Level and configuration are set before the view is created, and each case creates a new
        // one.
        plat::Prefs::Current().SetInt("next_level", c.level);
        context.data.adConfiguration.gameEnter.playBoosterBtn_video_begin = c.begin;
        auto* view = game::GameEnterView::CreateView(true);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Shown("GameEnterView", "adState"), c.adState);
        EXPECT_EQ(Shown("GameEnterView", "normalState"), !c.adState);
        EXPECT_EQ(Shown("GameEnterView", "boosterGroupBg"), c.adState);
        ASSERT_NE(view->boosterGroup.Get(), nullptr);
        // In the ad state the boosters come already selected, so all toggles share one value: on
        // with the ad, off without it.
        for (const auto& toggle : view->boosterGroup->toggles) EXPECT_EQ(toggle->isOn(), c.adState);
        EXPECT_EQ(TextOf("GameEnterView", "Text_Title"), "Level " + std::to_string(c.level));
        // The old popup has to be gone before the next case, as the helpers find a panel by its
        // name.
        game::PanelManager::instance().HidePanel("GameEnterView");
        engine().Tick();
    }
}

TEST_F(LevelPopupsTest, ThePlayButtonsStartOnceAndTheRewardedPlayStartsWithTheBoosters) {
    // Level 5 lies past the begin level 4 in both configurations, so the entry and the retry popup
    // both offer their ad buttons.
    plat::Prefs::Current().SetInt("next_level", 5);
    context.data.adConfiguration.gameEnter.playBoosterBtn_video_begin = 4;
    context.data.adConfiguration.gameRetry.playBoosterBtn_video_begin = 4;
    struct Case {
        bool first;
        const char* button;
        bool rewarded;
        std::vector<std::string> events;
        bool boosters;
    };
    // Button_PlayAdState starts without boosters; Button_adplay starts with them, but only after a
    // rewarded video. The first flag decides which event a start raises, ENTER_GAME or
    // RESTART_GAME. The unrewarded case raises nothing and leaves the popup open for another try.
    const std::vector<Case> cases = {
        {true, "Button_PlayAdState", true, {"ENTER_GAME"}, false},
        {true, "Button_adplay", true, {"ENTER_GAME"}, true},
        {true, "Button_adplay", false, {}, false},
        {false, "Button_adplay", true, {"RESTART_GAME"}, true},
        {false, "Button_PlayAdState", true, {"RESTART_GAME"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first ? "entry " : "retry ") + c.button + (c.rewarded ? " rewarded" : ""));
        // Created inside the loop, so each case begins with an empty log and its listeners are
        // gone before the next one.
        BusLog bus({EventNameDef::ENTER_GAME, EventNameDef::RESTART_GAME});
        ads.videoRewarded = c.rewarded;
        // Cleared by hand because the second case sets it, which would make the third one,
        // expecting no boosters, fail.
        context.flags.StartGameWithBooster = false;
        game::GameEnterView::CreateView(c.first);
        Press("GameEnterView", c.button);
        Press("GameEnterView", c.button); // a second press while the first acts does nothing
        EXPECT_EQ(bus.seen, c.events);
        EXPECT_EQ(context.flags.StartGameWithBooster, c.boosters);
        Settle();
        EXPECT_EQ(IsOpen("GameEnterView"), c.events.empty()) << "the popup closes by its animation after a start";
        game::PanelManager::instance().HidePanel("GameEnterView");
        engine().Tick();
    }
}

TEST_F(LevelPopupsTest, TheRetryPopupsCloseQuitsAtOnceAndALateInterstitialAnswerDoesNothing) {
    plat::Prefs::Current().SetInt("next_level", 2);
    BusLog bus({EventNameDef::QUIT_GAME});
    game::GameEnterView::CreateView(false);
    EXPECT_EQ(TextOf("GameEnterView", "Text_Title"), "Retry");
    Press("GameEnterView", "Button_close");
    // The event and the closing are both checked without a frame after the press, so the quit must
    // happen inside the press itself.
    EXPECT_EQ(bus.seen, (std::vector<std::string>{"QUIT_GAME"}));
    EXPECT_FALSE(IsOpen("GameEnterView")) << "no closing animation";

    // At the interstitial's level the quit waits for the ad; an answer after the popup went does nothing.
    bus.seen.clear();
    plat::Prefs::Current().SetInt("next_level", 8);
    context.data.adConfiguration.gameRetry.gameEnterCloseBtn_ins_begin = 6;
    context.data.adConfiguration.gameRetry.gameRetryCloseBtn_insList = {{6, 2}};
    // The recorder now keeps the hide callback in pendingHide instead of answering at once. That
    // lets the test choose when the ad ends, here after the popup has gone.
    ads.holdHide = true;
    engine().Tick();
    game::GameEnterView::CreateView(false);
    Press("GameEnterView", "Button_close");
    Press("GameEnterView", "Button_close");
    ASSERT_EQ(ads.pendingHide.size(), 1u) << "a second press while the ad shows does nothing";
    EXPECT_TRUE(bus.seen.empty());
    game::PanelManager::instance().HidePanel("GameEnterView");
    engine().Tick();
    // The callback outlives the view it was made for. Run now, it must notice that the view is
    // gone and raise no QUIT_GAME.
    ads.pendingHide[0]();
    EXPECT_TRUE(bus.seen.empty());
}

// ---- Loss popup ----------------------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, TheLossPopupsContinueCostsWhatItsConfigurationSays) {
    struct Case {
        const char* name;
        int begin;
        int adSwitch;
        bool rewarded;
        std::vector<std::string> placements;
        bool continued;
    };
    // A begin of -1 makes the continue free. From there the switch picks the format: with 0 an
    // interstitial is asked for and the game goes on even though rewarded is false, with 1 a video
    // is asked for and only a watched one goes on.
    const std::vector<Case> cases = {
        {"no ad", -1, 0, true, {}, true},
        {"an interstitial, shown or not", 1, 0, false, {"ins_ad_gameLosePlayBtn"}, true},
        {"a rewarded video watched", 1, 1, true, {"video_ad_gameLosePlayBtn"}, true},
        {"a rewarded video not watched", 1, 1, false, {"video_ad_gameLosePlayBtn"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BusLog bus({EventNameDef::ADD_LIMIT_GAME});
        ads.placements.clear();
        ads.videoRewarded = c.rewarded;
        context.data.adConfiguration.gameLose.playBtn_videoAndIns_begin = c.begin;
        context.data.adConfiguration.gameLose.playBtn_videoOrIns_switch = c.adSwitch;
        game::GameLoseView::CreateView({{game::BlockType::Block1, 3}}, 1.5f);
        EXPECT_EQ(Shown("GameLoseView", "playBtnAdIcon"), c.begin >= 0);
        EXPECT_EQ(Shown("GameLoseView", "closeBtn"), c.begin < 0) << "the close button waits 2 s behind an ad";
        Press("GameLoseView", "playBtn");
        EXPECT_EQ(ads.placements, c.placements);
        // The 5 after the name is numExtraMoves from SetUp, sent as the event's payload. An
        // unwatched video must raise nothing at all.
        EXPECT_EQ(bus.seen, c.continued ? std::vector<std::string>{"ADD_LIMIT_GAME 5"} : std::vector<std::string>{});
        // Just past the 2 s the close button waits, and longer than the closing animation needs. A
        // continued popup is gone by then, and one that stayed open has its close button showing.
        engine().RunFor(2.1);
        EXPECT_EQ(IsOpen("GameLoseView"), !c.continued);
        if (!c.continued) {
            EXPECT_TRUE(Shown("GameLoseView", "closeBtn"));
        }
        game::PanelManager::instance().HidePanel("GameLoseView");
        engine().Tick();
    }
}

TEST_F(LevelPopupsTest, TheLossPopupShowsTheMovesAndTheRewardAndItsCloseOpensTheRetryPopup) {
    context.data.adConfiguration.gameLose.playBtn_videoAndIns_begin = 1;
    game::GameLoseView::CreateView({{game::BlockType::Block2, 4}}, 1.5f);
    // Both move texts come from numExtraMoves, and the reward 1.5 is written with two decimals.
    EXPECT_EQ(TextOf("GameLoseView", "Text_Steps"), "+5");
    EXPECT_EQ(TextOf("GameLoseView", "Text (TMP)_StepsTips"), "Get 5 more moves to continue");
    EXPECT_EQ(TextOf("GameLoseView", "Text_Reward"), "1.50");
    // The dump is searched for the goal row's name, which shows that the remaining goal handed to
    // CreateView got a row of its own.
    EXPECT_NE(Dump("GameLoseView").find("GoalItem(Clone)"), std::string::npos) << Dump("GameLoseView");
    // Hidden before its 2 seconds, the close button's showing is cancelled with the popup.
    game::PanelManager::instance().HidePanel("GameLoseView");
    engine().Tick();
    // The delayed call is filed under a tag. An entry left in the table would fire two seconds
    // later on a popup that no longer exists.
    EXPECT_EQ(game::DelayCallMgr::instance()->table().count(game::GameLoseView::kCloseBtnShowTag), 0u);

    // With the ad turned off the close button is there from the start, so it can be pressed
    // without waiting. The empty goals and the zero reward must not keep the popup from opening.
    context.data.adConfiguration.gameLose.playBtn_videoAndIns_begin = -1;
    game::GameLoseView::CreateView({}, 0.0f);
    Press("GameLoseView", "closeBtn");
    Press("GameLoseView", "closeBtn");
    Settle();
    EXPECT_FALSE(IsOpen("GameLoseView"));
    ASSERT_TRUE(IsOpen("GameEnterView"));
    // The entry and the retry popup share one panel name, so being open does not tell them apart;
    // isFirst does.
    auto* retry = dynamic_cast<game::GameEnterView*>(game::PanelManager::instance().GetPanel("GameEnterView"));
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->isFirst);
}

// ---- Star settlement -----------------------------------------------------------------------------------------

TEST(StarSettlementText, TheMultipleReadsWholeWithinATenthElseWithOneDecimal) {
    // Only the part above the lower whole number counts. 2.09 is 0.09 above 2 and reads "x2",
    // while 2.5 keeps its decimal. 1.95 is 0.95 above 1, so it takes the decimal form and is
    // rounded to "x2.0", not "x2".
    const struct {
        float multiple;
        const char* text;
    } cases[] = {{2.0f, "x2"}, {2.05f, "x2"}, {2.5f, "x2.5"}, {1.95f, "x2.0"}, {3.0f, "x3"}, {2.09f, "x2"}};
    for (const auto& c : cases) EXPECT_EQ(game::StarSettlementView::MultipleText(c.multiple), c.text) << c.multiple;
}

TEST_F(LevelPopupsTest, TheSettlementsHideReleasesOnlyTheFirstStepTheLevelHeldBack) {
    struct Case {
        bool award, spin, lose;
        std::vector<std::string> dispatched;
    };
    // The order of precedence is boosters, then spin, then loss. In each of the first two cases
    // two steps wait, and only the one that comes first may be released.
    const std::vector<Case> cases = {
        {true, true, false, {"AWARDBOOSTERS"}},
        {false, true, true, {"SPINSETTLEMENT"}},
        {false, false, true, {"LOSEVIEW"}},
        {false, false, false, {}},
    };
    for (const auto& c : cases) {
        BusLog bus({EventNameDef::AWARDBOOSTERS, EventNameDef::SPINSETTLEMENT, EventNameDef::LOSEVIEW});
        context.flags.isStarSettlementShowing = true;
        context.flags.isWaitForAwardBoosters = c.award;
        context.flags.isWaitForSpinSettlementView = c.spin;
        context.flags.isWaitForLoseView = c.lose;
        game::StarSettlementView::CreateView();
        // Before a login the settlement books nothing, and the popup still closes by its animation.
        Press("StarSettlement", "Button_claim");
        Settle();
        EXPECT_FALSE(IsOpen("StarSettlement"));
        EXPECT_EQ(bus.seen, c.dispatched);
        EXPECT_FALSE(context.flags.isStarSettlementShowing);
        // Only the flag of the released step is cleared. In the first case the award goes and the
        // spin keeps waiting; in the second the spin goes and the loss keeps waiting. The award
        // flag ends false in every case, since nothing comes before it.
        EXPECT_EQ(context.flags.isWaitForAwardBoosters, false);
        EXPECT_EQ(context.flags.isWaitForSpinSettlementView, c.award && c.spin);
        EXPECT_EQ(context.flags.isWaitForLoseView, (c.award || c.spin) && c.lose);
        EXPECT_EQ(cash->calls, (std::vector<std::string>{"FlyReward 0 0"})) << "flies 0, books nothing";
        // The next case compares the whole list again, so it has to start empty.
        cash->calls.clear();
        context.flags = game::LevelFlowFlags{};
    }
}

TEST_F(LevelPopupsTest, AtTheConfiguredMultipleTheClaimCostsAVideoAndTheCloseButtonShowsAfterThreeSeconds) {
    context.data.starSettlementConfig.multiple = 0.0f; // every multiple needs the video
    // The video's answer is held back in pendingVideo, so the second press falls while the first
    // claim is still undecided.
    ads.holdVideo = true;
    game::StarSettlementView::CreateView();
    EXPECT_TRUE(Shown("StarSettlement", "claimBtnADIcon"));
    EXPECT_FALSE(Shown("StarSettlement", "Button_close"));
    Press("StarSettlement", "Button_claim");
    Press("StarSettlement", "Button_claim");
    ASSERT_EQ(ads.pendingVideo.size(), 1u) << "the claim acts once";
    // False means the video was not watched to its reward. The popup has to stay open, which
    // leaves the close button as the way out.
    ads.pendingVideo[0](false);
    // Just past the three seconds after which the close button appears.
    engine().RunFor(3.1);
    EXPECT_TRUE(Shown("StarSettlement", "Button_close"));
    EXPECT_TRUE(IsOpen("StarSettlement"));
    Press("StarSettlement", "Button_close");
    Press("StarSettlement", "Button_close");
    Settle();
    EXPECT_FALSE(IsOpen("StarSettlement"));
    // One entry for the whole test: the refused claim and the repeated presses add no further
    // flight.
    EXPECT_EQ(cash->calls, (std::vector<std::string>{"FlyReward 0 0"}));
}

// ---- Guides --------------------------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, TheGuideDataReadsWhatWasStoredAndStartsAnewFromABrokenText) {
    // Members missing from the text read as false, and a name the program does not know, such as
    // Future, is passed over without spoiling its neighbours. Text that is no JSON, or a string
    // where a flag belongs, gives data with nothing completed instead of an error.
    const struct {
        const char* stored;
        bool enterDone;
        bool rakeDone;
        bool basketDone;
    } cases[] = {
        {"", false, false, false},
        {R"({"enterLevelGuideComplete":true,"propGuideComplete":{"Rake":true}})", true, true, false},
        {R"({"propGuideComplete":{"Basket":true,"Future":true}})", false, false, true},
        {"{not json", false, false, false},
        {R"({"levelGuideComplete":"yes"})", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        plat::Prefs::Current().SetString("GuideData", c.stored);
        // The manager reads the stored text when it is created, so the text is set first and the
        // old instance dropped after it.
        game::GuideManager::Reset();
        auto& guides = game::GuideManager::instance();
        EXPECT_EQ(guides.data.enterLevelGuideComplete, c.enterDone);
        EXPECT_EQ(guides.CheckPropGuideComplete(game::PropType::Rake), c.rakeDone);
        EXPECT_EQ(guides.CheckPropGuideComplete(game::PropType::Basket), c.basketDone);
        EXPECT_FALSE(guides.CheckPropGuideComplete(game::PropType::Shovel));
        EXPECT_EQ(plat::Prefs::Current().GetString("GuideData"), c.stored) << "read, never written back";
    }
    // A flag set is written at once, with every member in its place.
    game::GuideManagerPorts ports;
    // The manager still holds the last case's data, in which nothing is complete, so this is the
    // one flag that becomes true. Resetting the manager right away means the next answer can only
    // come from Prefs, which proves that the flag was written at once.
    ports.SetComplete(game::WithdrawGuideFlag::NewWithdrawComplete, true);
    game::GuideManager::Reset();
    EXPECT_TRUE(ports.IsComplete(game::WithdrawGuideFlag::NewWithdrawComplete));
    // The comparison is on the text itself, so the order of the members and the absence of spaces
    // belong to the check. A new member in the guide data changes this string.
    EXPECT_EQ(plat::Prefs::Current().GetString("GuideData"),
              R"({"enterLevelGuideComplete":false,"levelGuideComplete":false,"propGuideComplete":{"Shovel":false,)"
              R"("Rake":false,"LawnMower":false,"Basket":false},"WithdrawGuideComplete":false,)"
              R"("NewWithdrawGuideComplete":false,"NewWithdrawBackComplete":false,"NewWithdrawComplete":true,)"
              R"("NewWithdrawFirstRedComplete":false})");
}

TEST_F(LevelPopupsTest, AGuideOverlayRaisesItsButtonAndATapEndsIt) {
    game::GameEnterView::CreateView(true);
    auto* binder = BinderOf("GameEnterView");
    auto* button = binder->GetObj<plat::Button>("Button_PlayNormalState");
    ASSERT_NE(button, nullptr);
    int followed = 0;
    game::GuideTipsData data;
    data.showBg = true;
    data.showFinger = true;
    data.textStr = "tip";
    data.btn = button;
    data.cb = [&followed] { ++followed; };
    // The Ref turns false once its object is destroyed, so the test can ask about the overlay
    // after its end without touching a dead pointer.
    plat::Ref<plat::GameObject> overlay(game::GuideTipsUI::CreateGuideUI(binder->transform(), data));
    ASSERT_TRUE(overlay);
    // The button is raised by a Canvas of its own with a sorting override, which draws it above
    // the overlay's background.
    auto* raised = button->gameObject()->GetComponent<plat::Canvas>();
    ASSERT_NE(raised, nullptr);
    EXPECT_TRUE(raised->overrideSorting());
    EXPECT_EQ(raised->sortingOrder(), game::GuideTipsUI::kRaisedOrder);
    // Both presses come before the frame that removes the overlay, so the callback has to guard
    // itself against running twice.
    button->Press();
    button->Press();
    engine().Tick();
    EXPECT_FALSE(overlay);
    // The canvas stays on the button and only its override is switched off, which puts the button
    // back in its usual drawing order.
    EXPECT_FALSE(raised->overrideSorting());
    EXPECT_EQ(followed, 1);

    // With the background as its target nothing is raised; a tap on the background ends it.
    data.bg2btn = true;
    data.cb = [&followed] { ++followed; };
    overlay = game::GuideTipsUI::CreateGuideUI(binder->transform(), data);
    EXPECT_FALSE(raised->overrideSorting());
    // In this mode the background itself must carry the Button that takes the tap, hence the check
    // before it is pressed.
    auto* bg = game::screens::BoundObject(*overlay->GetComponent<game::PrefabBinder>(), "bg");
    ASSERT_NE(bg->GetComponent<plat::Button>(), nullptr);
    bg->GetComponent<plat::Button>()->Press();
    engine().Tick();
    EXPECT_FALSE(overlay);
    EXPECT_EQ(followed, 2);

    // A second finger on the same button adds none.
    game::GuideTipsUI::CreateGuideFinger(button, {});
    game::GuideTipsUI::CreateGuideFinger(button, {});
    int fingers = 0;
    // Fingers are counted by name among the button's direct children, each match adding 1. A
    // second copy would make the sum 2.
    for (int i = 0; i < button->transform()->childCount(); ++i)
        fingers += button->transform()->GetChild(i)->gameObject()->name() == game::GuideTipsUI::kFingerName;
    EXPECT_EQ(fingers, 1);
}

// The main view's tutorial step: a cash user sees the first-withdrawal guide first and the finger only once it has
// closed; a coin user gets the finger at once; a finished tutorial shows neither. A view gone while the guide was
// open gets no finger.
TEST_F(LevelPopupsTest, TheMainViewsTutorialWaitsForTheWithdrawalGuideOfACashUser) {
    // Row by row: a cash user gets the guide and then the finger; a coin user gets the finger
    // without a guide; a finished tutorial brings neither, even for a cash user; and in the last
    // row the guide opens, but the view goes before it closes, so no finger follows.
    const struct {
        bool cashUser;
        bool tutorialDone;
        bool viewGoneFirst;
        bool guideOpened;
        bool fingerShown;
    } cases[] = {
        {true, false, false, true, true},
        {false, false, false, false, true},
        {true, true, false, false, false},
        {true, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cash " << c.cashUser << " done " << c.tutorialDone << " gone "
                                          << c.viewGoneFirst);
        auto user = std::make_shared<Tarnwick::UserInfo>();
        user->reward(c.cashUser);
        Tarnwick::TWBase::SetUserInfo(user);
        cash->calls.clear();
        // Some cases open no guide and so set no callback. One left from an earlier case would
        // then be run below for a view that is long gone.
        cash->withdrawGuideThen = nullptr;

        // Any panel with a button serves; the entry popup's own tutorial step is kept out of it.
        game::GuideManager::instance().data.enterLevelGuideComplete = true;
        auto* view = game::GameEnterView::CreateView(true);
        ASSERT_NE(view, nullptr);
        // The same flag decides the tutorial in CheckMainView, so it takes the case's value only
        // now, after the popup has been created with it set.
        game::GuideManager::instance().data.enterLevelGuideComplete = c.tutorialDone;
        auto* button = BinderOf("GameEnterView")->GetObj<plat::Button>("Button_PlayNormalState");
        game::NewPlayerGuide::CheckMainView(*view, button);
        // Opening the guide has to be the last cash call made, and an empty list is ruled out
        // first because back() needs an element.
        const bool opened = !cash->calls.empty() && cash->calls.back() == "OpenWithdrawGuide";
        EXPECT_EQ(opened, c.guideOpened);
        // No canvas and a canvas without the override both mean that no finger has come yet.
        if (opened) {
            auto* early = button->gameObject()->GetComponent<plat::Canvas>();
            EXPECT_FALSE(early != nullptr && early->overrideSorting()) << "the finger came before the guide";
        }
        if (c.viewGoneFirst) {
            game::PanelManager::instance().HidePanel("GameEnterView");
            // Frames have to run here so that the view is really gone before the guide's callback
            // arrives.
            Settle();
        }
        // The recorder opens no real guide and only keeps what should follow it. Calling that here
        // plays the part of the guide being closed.
        if (cash->withdrawGuideThen) cash->withdrawGuideThen();
        engine().Tick();
        // When the view has gone its button went with it, so the pointer must not be used; null
        // then counts as no finger.
        auto* raised = c.viewGoneFirst ? nullptr : button->gameObject()->GetComponent<plat::Canvas>();
        EXPECT_EQ(raised != nullptr && raised->overrideSorting(), c.fingerShown);
        game::PanelManager::instance().HidePanel("GameEnterView");
        Settle();
        game::GuideManager::Reset();
    }
    // The user is held outside the fixture and would otherwise still be logged in for the tests
    // that follow.
    Tarnwick::TWBase::SetUserInfo(nullptr);
}
