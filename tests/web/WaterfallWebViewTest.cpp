// The waterfall page screen: the 10-second load time-out, the browse countdown on the clock, payment only after
// the reward time, the close message, counters raised once per opened page, one page at a time, the frame, and
// the preloaded H5-game page.

#include "WebTestSupport.h"
#include "framework/PrefabBinder.h"
#include "platform/sys/Files.h"
#include "platform/ui/Text.h"
#include "support/TestSupport.h"
#include "web/H5Reward.h"
#include "web/WaterFallH5Helper.h"

namespace {

using game::WaterfallWebView;

class WaterfallPage : public web_testing::WebFixture {
protected:
    game::H5UrlConfig Url(const std::string& html, int rewardTime = 30, int rewardSwitch = 1) {
        const std::string path = dir.File("page" + std::to_string(++pages) + ".html");
        EXPECT_TRUE(plat::WriteFileAtomic(path, html));
        game::H5UrlConfig url;
        url.h5id = pages;
        url.adType = "a";
        url.url = "file://" + path;
        url.rewardTime = rewardTime;
        url.rewardSwitch = rewardSwitch;
        url.ranges = {{0, 24}};
        return url;
    }
    WaterfallWebView* Open(const game::H5UrlConfig& url, bool preload = false) {
        return WaterfallWebView::CreateView("enter", url, [this] { ++rewards; }, [this] { ++fails; }, preload);
    }
    bool PanelOpen() { return game::PanelManager::instance().GetPanel(WaterfallWebView::m_viewName) != nullptr; }
    plat::GameObject* Control(WaterfallWebView* panel, const char* name) {
        return game::FindDescendant(panel->transform(), name);
    }
    std::string Countdown(WaterfallWebView* panel) {
        return Control(panel, "countdownText")->GetComponent<plat::Text>()->text();
    }

    testing_support::TempDir dir;
    int pages = 0;
    int rewards = 0;
    int fails = 0;
};

TEST_F(WaterfallPage, PaysOnlyAfterTheRewardTime) {
    struct Case {
        int ticks;
        int rewards, fails;
    };
    const Case cases[] = {{0, 0, 1}, {29, 0, 1}, {30, 1, 0}, {45, 1, 0}};
    for (const auto& c : cases) {
        rewards = fails = 0;
        auto* panel = Open(Url("<html>offer</html>"));
        ASSERT_NE(panel, nullptr);
        plat::Ref<WaterfallWebView> ref(panel);
        EXPECT_EQ(Countdown(panel), "Loading...");
        engine->Tick(); // the page finishes
        ASSERT_TRUE(panel->opened());
        EXPECT_EQ(Countdown(panel), "Get rewards by browsing 0/30s");
        EXPECT_FALSE(Control(panel, "closeBtn")->activeSelf());
        engine->RunFor(c.ticks + 0.5);
        EXPECT_EQ(panel->duration(), c.ticks);
        EXPECT_EQ(Control(panel, "closeBtn")->activeSelf(), c.ticks >= 30) << c.ticks;
        panel->webView()->Load("js://close"); // the page asks to close
        EXPECT_EQ(rewards, c.rewards) << c.ticks;
        EXPECT_EQ(fails, c.fails) << c.ticks;
        engine->Tick();
        EXPECT_FALSE(ref) << "the screen is gone";
        EXPECT_FALSE(PanelOpen());
    }
    // Four pages opened: the counters rose once each.
    EXPECT_EQ(Pref("a__dailyTime"), "1|4");
    EXPECT_EQ(plat::Prefs::Current().GetInt("a_lifeTime", 0), 4);
}

TEST_F(WaterfallPage, APageThatNeverLoadsEndsInTheTimeOut) {
    auto url = Url("never shown");
    url.url = "http://127.0.0.1:1/{3}"; // a template that cannot be formatted: nothing loads
    auto* panel = Open(url);
    ASSERT_NE(panel, nullptr);
    engine->RunFor(9.9);
    EXPECT_EQ(fails, 0);
    EXPECT_TRUE(PanelOpen());
    engine->RunFor(0.2);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(rewards, 0);
    engine->Tick();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Pref("a__dailyTime"), "");
}

TEST_F(WaterfallPage, ARedirectCountsOnceAndTheCountdownStartsOnce) {
    const auto second = Url("second");
    auto first = Url("<meta http-equiv=\"refresh\" content=\"0;url=" + second.url + "\">");
    auto* panel = Open(first);
    engine->RunFrames(3);
    EXPECT_EQ(panel->webView()->loadCount(), 2);
    engine->RunFor(2.5);
    EXPECT_EQ(panel->duration(), 2);
    EXPECT_EQ(Pref("a__dailyTime"), "1|1");
}

TEST_F(WaterfallPage, APageAskingToCloseByItselfClosesLikeTheButton) {
    auto* panel = Open(Url("<meta http-equiv=\"refresh\" content=\"3;url=js://close\">", 2));
    ASSERT_NE(panel, nullptr);
    engine->RunFor(3.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(PanelOpen());
    // The should-close request of the view does the same (and answers yes).
    auto* again = Open(Url("x", 0, 0));
    engine->Tick();
    EXPECT_TRUE(again->webView()->RequestClose());
    EXPECT_EQ(rewards, 2);
}

TEST_F(WaterfallPage, ASecondRequestWhileAPageIsOpenTakesOverTheOpenPage) {
    int firstRewards = 0, firstFails = 0, secondRewards = 0, secondFails = 0;
    auto* first = WaterfallWebView::CreateView("enter", Url("one", 1), [&] { ++firstRewards; },
                                               [&] { ++firstFails; }, false);
    ASSERT_NE(first, nullptr);
    engine->Tick();
    auto* second = WaterfallWebView::CreateView("Pop", Url("two", 1), [&] { ++secondRewards; },
                                                [&] { ++secondFails; }, false);
    EXPECT_EQ(second, first) << "the open page answers";
    EXPECT_EQ(secondFails, 0);
    engine->Tick();
    engine->RunFor(1.5);
    first->OnCloseBtnClicked();
    EXPECT_EQ(secondRewards, 1) << "the page's reward goes to the latest request";
    EXPECT_EQ(firstRewards + firstFails + secondFails, 0);
}

TEST_F(WaterfallPage, WithoutANetworkItFailsAndOpensNothing) {
    player.online = false;
    EXPECT_EQ(Open(Url("x")), nullptr);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(WaterfallPage, APageWithoutRewardShowsItsCloseButtonAndStillPaysAfterTheTime) {
    auto* panel = Open(Url("x", 3, 0));
    EXPECT_TRUE(Control(panel, "closeBtn")->activeSelf());
    EXPECT_FALSE(Control(panel, "root")->activeSelf());
    engine->Tick();
    engine->RunFor(3.5);
    panel->OnCloseBtnClicked();
    EXPECT_EQ(rewards, 1);
}

TEST_F(WaterfallPage, TheViewSitsBelowTheTopBand) {
    const auto frame = WaterfallWebView::GetFrame();
    EXPECT_EQ(frame.y, 180.0f);
    EXPECT_EQ(frame.height, 2220.0f);
    EXPECT_EQ(frame.width, 1080.0f);
    auto* panel = Open(Url("x"));
    EXPECT_EQ(panel->webView()->frame().y, 180);
    EXPECT_TRUE(plat::WebView::javaScriptEnabled());
}

TEST_F(WaterfallPage, APreloadedPageShowsAtOnceAndIsReplacedAfterItCloses) {
    const auto url = Url("game page", 1);
    auto& loader = game::WebViewPreLoader::Instance();
    // Tapped before the hidden page has loaded: the screen loads its own view, the preloader starts a load.
    auto* early = Open(url, true);
    EXPECT_FALSE(early->fromPreloader());
    early->OnCloseBtnClicked();
    engine->RunFrames(2);
    ASSERT_TRUE(loader.HasReady(url.url));
    auto* panel = Open(url, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->fromPreloader());
    EXPECT_TRUE(panel->opened()) << "no load of its own";
    engine->RunFor(1.5);
    plat::WebView* used = panel->webView();
    panel->OnCloseBtnClicked();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(loader.HasReady(url.url)) << "a fresh view is loading";
    engine->RunFrames(2);
    ASSERT_TRUE(loader.HasReady(url.url));
    EXPECT_NE(loader.Spawn(url), used);
}

// A page preloaded hidden that closes itself after a few seconds (a short offer) counts them from when its
// screen shows it, and then closes the screen and pays as the button would.
TEST_F(WaterfallPage, APreloadedPageThatClosesItselfCountsFromWhenItShows) {
    testing_support::LogCapture log;
    const auto url = Url("<meta http-equiv=\"refresh\" content=\"3;url=js://close\">", 2);
    auto& loader = game::WebViewPreLoader::Instance();
    loader.PreLoad(url);
    engine->RunFrames(2);
    ASSERT_TRUE(loader.HasReady(url.url));
    engine->RunFor(10.0); // hidden all this time: the page waits
    auto* panel = Open(url, true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->fromPreloader());
    engine->RunFor(2.5);
    EXPECT_TRUE(PanelOpen()) << "shown for 2.5 s of the page's 3";
    EXPECT_EQ(rewards, 0);
    engine->RunFor(1.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(log.Contains("Coroutine couldn't be started"));
}

} // namespace
