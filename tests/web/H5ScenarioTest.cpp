// Scenarios against the local backend's sample pages: a rewarded video replaced by an H5 page, kept open for
// its reward time, pays once; the page that never answers ends in the time-out and reports failure, so the ad
// facade goes on without it.

#include "WebTestSupport.h"
#include "platform/sys/Files.h"
#include "server/BackendServer.h"
#include "server/H5Pages.h"
#include "sdk/backend/Events.h"
#include "web/WaterFallH5Helper.h"

#include <chrono>
#include <thread>

namespace {

class H5Scenario : public web_testing::WebFixture {
protected:
    void SetUp() override {
        WebFixture::SetUp();
        tapblast::server::BackendSettings settings;
        settings.keepAliveMaxCount = 1;
        backend = std::make_unique<tapblast::server::BackendServer>(settings);
        ASSERT_TRUE(backend->Start());
        plat::WebView::SetBaseUrl(backend->BaseUrl());
        tapblast::server::SetH5SlowReplyMs(300);
        // The shipped module.
        const auto text = plat::ReadFile(std::string(TAPBLAST_SOURCE_DIR) + "/assets/modules/H5adNewControl.json");
        ASSERT_TRUE(text);
        std::string error;
        auto cfg = game::WaterfallH5Config::FromJson(*text, error);
        ASSERT_TRUE(cfg) << error;
        game::WaterfallH5Manager::Instance().SetConfig(std::move(cfg));
        game::InstallWebPorts();
        game::CashBooking::Install(cash); // the recording one
    }
    void TearDown() override {
        game::ResetWebPorts();
        WebFixture::TearDown();
        backend.reset();
        tapblast::server::SetH5SlowReplyMs(12'000);
    }
    // Steps frames until `done`, waiting for the backend's replies in real time.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            engine->Tick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    game::WaterfallWebView* Panel() {
        return static_cast<game::WaterfallWebView*>(
            game::PanelManager::instance().GetPanel(game::WaterfallWebView::m_viewName));
    }
    std::unique_ptr<tapblast::server::BackendServer> backend;
};

TEST_F(H5Scenario, AReplacedRewardedVideoKeptOpenForItsRewardTimePaysOnce) {
    // Third advertisement, new player: the ad replacement's first page (the offer, 30 s).
    ads->adCount = 3;
    int paid = 0, failed = 0;
    auto* port = game::H5Replace::Get();
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->TryReplace(game::H5ReplaceKind::Video, "video_ad_levelwin", [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(Pref("MaxReplaceShowSuccessCount"), "1|1");
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([&] { return panel->opened(); }));
    EXPECT_EQ(panel->webView()->statusCode(), 200);
    EXPECT_NE(panel->webView()->url().find("/h5/offer.html?gaid=gaid-1&scene=video_ad_levelwin&channel=organic"),
              std::string::npos);
    engine->RunFor(30.5);
    panel->OnCloseBtnClicked();
    panel->OnCloseBtnClicked(); // a second close pays nothing more
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(Pref("localOffer__dailyTime"), "1|1");
}

TEST_F(H5Scenario, ThePageThatNeverAnswersEndsInTheTimeOut) {
    auto cfg = *game::WaterfallH5Manager::Instance().config();
    cfg.maxReplaceConfig.maxReplaceControlUrlsOrder[0].sortOrder = {3};
    game::WaterfallH5Manager::Instance().SetConfig(cfg);
    ads->adCount = 3;
    int paid = 0, failed = 0;
    ASSERT_TRUE(game::H5Replace::Get()->TryReplace(game::H5ReplaceKind::Video, "video_ad_levelwin", [&] { ++paid; },
                                                    [&] { ++failed; }));
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    engine->RunFor(10.1); // the virtual clock passes the time-out long before the slow reply comes
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(paid, 0);
    engine->Tick();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(game::WaterFallH5Helper::GetDailyH5Limit("localSlow"), 0) << "no page opened";
}

} // namespace
