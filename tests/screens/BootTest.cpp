// The start-up's two halves (the SDK's completion and the bundle loading) join once, whichever comes second; the
// login advertisement decides when the game is entered; the loading panel's tips rotate and it finishes once.

#include "ScreenTestSupport.h"

#include "ads/ports/fakes/RecordingAdScreens.h"
#include "cash/ports/fakes/RecordingCashScreens.h"
#include "framework/EventNameDef.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/ports/fakes/FakeAnalytics.h"
#include "match3/data/VelmothManager.h"
#include "platform/engine/AnimatorController.h"
#include "screens/GameLoader.h"
#include "screens/MainView.h"
#include "sdk/backend/UserInfo.h"
#include "web/ports/fakes/RecordingWebScreens.h"

namespace {

class NoModules final : public game::ExtraJsonPort {
public:
    std::string GetExtraJson(const std::string&) override { return {}; }
};

// Puts a GameLoader on an object named Main and replaces the cash and web screens by recorders.
// The tests then call the loader's two completion methods in the order they want and read the
// outcome from the recorders, the panels and the components on Main.
class BootTest : public screens_test::ScreenBench {
protected:
    void SetUp() override {
        ScreenBench::SetUp();
        // The context receives the address of a fixture member, so the modules object has to live
        // as long as the data may ask it.
        game::GameContext::Current().data.SetPorts(&modules);
        game::CashScreens::Install(cash);
        game::WebScreens::Install(web);
        boot = plat::GameObject::Create("Main");
        // Not started by a frame: the tests call the steps themselves, without the SDK's real login.
        loader = boot->AddComponent<game::GameLoader>();
    }
    // The ad screens are reset here although SetUp installs none, because single tests install
    // their own. The bench itself is torn down last, after the ports are gone.
    void TearDown() override {
        game::CashScreens::Reset();
        game::WebScreens::Reset();
        game::AdScreens::Reset();
        ScreenBench::TearDown();
    }
    // The join adds the manager component to the boot object, so a count of 2 would reveal a
    // second join.
    int Managers() { return static_cast<int>(boot->GetComponents<game::VelmothManager>().size()); }

    NoModules modules;
    std::shared_ptr<game::RecordingCashScreens> cash = std::make_shared<game::RecordingCashScreens>();
    std::shared_ptr<game::RecordingWebScreens> web = std::make_shared<game::RecordingWebScreens>();
    plat::GameObject* boot = nullptr;
    game::GameLoader* loader = nullptr;
    Tarnwick::UserInfo user;
};

} // namespace

TEST_F(BootTest, WhicheverHalfComesSecondJoinsAndASecondCompletionJoinsNothing) {
    for (bool sdkFirst : {true, false}) {
        SCOPED_TRACE(sdkFirst ? "SDK first" : "bundles first");
        game::PanelManager::instance().HideAllPanels();
        cash->calls.clear();
        web->calls.clear();
        // The tick after Destroy lets the old object go before another one of the same name is
        // made, so each order starts with a loader that has joined nothing.
        plat::Destroy(boot);
        engine().Tick();
        boot = plat::GameObject::Create("Main");
        loader = boot->AddComponent<game::GameLoader>();
        // Stored before either half completes, because the manager added by the join is expected
        // to take its selected level from here.
        plat::Prefs::Current().SetInt("next_level", 3);
        if (sdkFirst) {
            // One half alone must leave the loader unjoined. The second one joins within its own
            // call, as no frame runs before the checks.
            loader->OnSdkCompleted(user);
            EXPECT_FALSE(loader->joined());
            loader->LoadResourcesComplete();
        } else {
            loader->LoadResourcesComplete();
            EXPECT_FALSE(loader->joined());
            loader->OnSdkCompleted(user);
        }
        EXPECT_TRUE(loader->joined());
        // Both halves report once more. A repeated join would show up as a second manager or as
        // doubled entries in the exact call lists below.
        loader->OnSdkCompleted(user);
        loader->LoadResourcesComplete();
        EXPECT_EQ(Managers(), 1);
        EXPECT_EQ(boot->GetComponent<game::VelmothManager>()->lastSelectedLevel, 3);
        // The whole list is compared, so the order of the calls is fixed along with their number.
        // A step added to the join has to be added here at its place.
        EXPECT_EQ(cash->calls,
                  (std::vector<std::string>{"CheckWithdrawItemStatus", "CheckCashTodayStatus", "AddNotification",
                                            "InitMainViewCards false false", "StartMainViewBroadcast false",
                                            "CheckMainViewWithdrawGuide false false"}));
        EXPECT_EQ(web->calls, (std::vector<std::string>{"H5ManagerInit", "WaterfallH5ManagerInit", "H5PopAdIconInit",
                                                        "CreateH5Entrance", "CreateH5GameEntrance"}));
        // This test installs no ad screens that want a login ad, so the joining call also enters
        // the game.
        EXPECT_TRUE(loader->entered());
        EXPECT_TRUE(IsOpen("MainView"));
        EXPECT_EQ(plat::Prefs::Current().GetString("LoginAd"), "1");
    }
}

TEST_F(BootTest, AWantedLoginAdWaitsForTheFirstReadyAdAndTakesItsFormat) {
    struct Case {
        bool readyBeforeJoin;
        std::string adType;
        std::string shown;
    };
    // The first ad is ready before the join, which then shows it at once; the other two arrive
    // while the loader waits. Interstitial and RewardVideo each pick their own show call with the
    // same placement, while Banner matches neither and the game is entered with nothing shown.
    const Case cases[] = {
        {true, "Interstitial", "ShowInterstitial ins_ad_nextlogin"},
        {false, "RewardVideo", "ShowVideo ins_ad_nextlogin"},
        {false, "Banner", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adType);
        auto ads = std::make_shared<game::RecordingAdScreens>();
        ads->loginAdWanted = true;
        game::AdScreens::Install(ads);
        game::PanelManager::instance().HideAllPanels();
        plat::Destroy(boot);
        engine().Tick();
        boot = plat::GameObject::Create("Main");
        loader = boot->AddComponent<game::GameLoader>();
        auto& bus = game::EventDispatcher::instance();
        // The test registers the listener itself, so that the event dispatched at the end of the
        // case has a way to the loader.
        bus.Register(game::EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS, loader, &game::GameLoader::LoadAdSuccess);
        const game::EventObjects payload{std::string(c.adType)};
        if (c.readyBeforeJoin) loader->LoadAdSuccess(payload);
        loader->OnSdkCompleted(user);
        loader->LoadResourcesComplete();
        if (!c.readyBeforeJoin) {
            EXPECT_FALSE(loader->entered()); // the loading panel stays while no ad is ready
            EXPECT_TRUE(loader->isInitialize);
            loader->LoadAdSuccess(payload);
        }
        EXPECT_TRUE(loader->entered());
        EXPECT_TRUE(IsOpen("MainView"));
        std::vector<std::string> shown;
        // Finding "Show" from position 0 is a prefix test. It leaves out whatever else the
        // recorder noted, so only ads really shown are compared.
        for (const auto& call : ads->calls)
            if (call.rfind("Show", 0) == 0) shown.push_back(call);
        EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
        // A further ad becoming ready after the entry must not be shown: the count stays at 1, or
        // at 0 for Banner, whose expected text is empty and matches no recorded call.
        bus.DispatchEvent(game::EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS, payload);
        EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), c.shown), c.shown.empty() ? 0 : 1);
    }
}

TEST_F(BootTest, AWantedLoginAdThatNeverBecomesReadyIsGivenUpAfterItsBound) {
    auto ads = std::make_shared<game::RecordingAdScreens>();
    ads->loginAdWanted = true;
    game::AdScreens::Install(ads);
    loader->OnSdkCompleted(user);
    loader->LoadResourcesComplete();
    EXPECT_FALSE(loader->entered());
    // No ad event ever comes, so only elapsed time can enter the game. The check shows that the
    // bound lies within 11 virtual seconds, not its exact length.
    engine().RunFor(11.0);
    EXPECT_TRUE(loader->entered());
    EXPECT_TRUE(IsOpen("MainView"));
}

TEST_F(BootTest, TheLoadingTipsRotateAndTheFirstMainViewFinishesThePanelOnce) {
    auto* canvas = plat::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    int started = 0;
    auto* panel = game::LoadingPanel::Create([&] { ++started; });
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrentTip(), "Initializing the game");
    auto* relay = panel->gameObject()->GetComponent<game::AnimationEventTrigger>();
    ASSERT_NE(relay, nullptr);
    // The panel opens on tip 0. Eight changes over six tips end on 8 % 6 = 2, so the wrap past the
    // last tip is covered too.
    for (int i = 0; i < 8; ++i) relay->OnAnimationEvent(plat::AnimationEvent{0.0f, "", "change"});
    EXPECT_EQ(panel->CurrentTip(), "Loading game resources"); // 0 1 2 3 4 5 0 1 2
    // The relay passes on any event text, but only "change" may move the tip.
    relay->OnAnimationEvent(plat::AnimationEvent{0.0f, "", "other"});
    EXPECT_EQ(panel->CurrentTip(), "Loading game resources");
    engine().Tick();
    EXPECT_EQ(started, 1);
    // The second call comes before a frame has run, while the first is still being carried out. It
    // must neither fail nor report the opening again.
    game::LoadingPanel::LoadingProgressFinish();
    game::LoadingPanel::LoadingProgressFinish();
    engine().Tick();
    EXPECT_EQ(game::LoadingPanel::panel(), nullptr);
    int opens = 0;
    // Each comparison adds 0 or 1. An event of the right name that was not sent as immediate does
    // not count.
    for (const auto& e : analytics->events) opens += e.name == "app_open_suc" && e.immediate;
    EXPECT_EQ(opens, 1);
}
