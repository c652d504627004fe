// The login ad across launches, with the real ad placements over the simulated MAX network: the first launch
// shows none; a later launch shows the ad under the placement its stored type and kind name, once per launch or
// once per day; a launch whose ad never becomes ready enters the game after the bound.

#include "ScreenTestSupport.h"

#include "ads/AdHarness.h"
#include "ads/AdPlacementPorts.h"
#include "ads/AdStart.h"
#include "ads/ports/fakes/RecordingAdReport.h"
#include "framework/TimeUtil.h"
#include "screens/GameLoader.h"
#include "screens/ScreenSettings.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/device/TWBase.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/vendor/MaxSdk.h"

#include <fmt/format.h>

namespace {

// 2026-03-10T12:00:00Z
constexpr double kDay1 = 1773144000.0;
constexpr double kDay = 86400.0;

class AdControlModule final : public game::ExtraJsonPort {
public:
    std::string GetExtraJson(const std::string& name) override { return name == "adControl" ? text : std::string(); }
    std::string text;
};

class LoginAdTest : public screens_test::ScreenBench {
protected:
    void SetUp() override {
        ScreenBench::SetUp();
        context.data.SetPorts(&modules);
        auto config = std::make_shared<Tarnwick::TWConfig>();
        config->maxAppKey = "sim-max-key";
        config->videoUnitId = "max-video";
        config->insUnitId = "max-ins";
        Tarnwick::TWConfig::SetInstance(config);
        report = std::make_shared<Tarnwick::RecordingAdReport>();
        Tarnwick::AdReportSlot::Install(report);
        user = std::make_shared<Tarnwick::UserInfo>();
        user->reward(true);
        Tarnwick::TWBase::SetUserInfo(user);
        game::InstallAdPlacementPorts();
    }
    void TearDown() override {
        if (boot != nullptr) plat::Destroy(boot);
        engine().Tick();
        game::ResetAdPlacementPorts();
        Tarnwick::ForgetAdState();
        plat::MainThreadQueue::Clear();
        Tarnwick::AdReportSlot::Reset();
        Tarnwick::TWBase::SetUserInfo(nullptr);
        Tarnwick::TWConfig::Reset();
        game::TimeUtil::Reset();
        ScreenBench::TearDown();
    }
    void Configure(const char* weights, int adType) {
        modules.text = fmt::format(R"({{"loginAd": {{"adSwitch": 1, "loginWeight": "{}", "adType": {}}}}})", weights,
                                   adType);
    }

    struct Launch {
        bool enteredAtOnce = false;
        bool entered = false;
        std::vector<std::string> shown; // placements whose ad was shown
    };
    // One start of the game at `serverTime`: the ad layer starts afresh, the SDK and the bundles complete, and the
    // game is given `seconds` to enter and play its ad.
    Launch Start(double serverTime, double fillRate, double seconds = 15) {
        // A new process: the previous launch's screens and ad host are gone.
        if (boot != nullptr) plat::Destroy(boot);
        if (auto* host = plat::GameObject::Find(Tarnwick::Ad::kHostName)) plat::Destroy(host);
        game::PanelManager::instance().HideAllPanels();
        engine().Tick();
        Tarnwick::ForgetAdState();
        report->rows.clear();
        plat::AdNetworkSimSettings max = adtest::Certain(plat::AdSimSettings::Defaults().max);
        max.fillRate = fillRate;
        plat::MaxSdk::Shared().network().Configure(max);
        user->serverTimeStamp(serverTime);
        boot = plat::GameObject::Create("Main");
        loader = boot->AddComponent<game::GameLoader>();
        engine().Tick(); // its start listens for the first ready ad
        Tarnwick::Ad::Init();
        loader->OnSdkCompleted(*user);
        loader->LoadResourcesComplete();
        Launch l;
        l.enteredAtOnce = loader->entered();
        engine().RunUntil([this] { return loader->entered(); }, static_cast<int>(seconds * 60));
        l.entered = loader->entered();
        engine().RunFor(5); // the ad plays to its end
        for (const auto& row : report->Of("BI", "show_cp2sdk_success"))
            for (const auto& [key, value] : row.info)
                if (key == "ad_id") l.shown.push_back(value);
        return l;
    }

    AdControlModule modules;
    std::shared_ptr<Tarnwick::RecordingAdReport> report;
    std::shared_ptr<Tarnwick::UserInfo> user;
    plat::GameObject* boot = nullptr;
    game::GameLoader* loader = nullptr;
};

using Shown = std::vector<std::string>;

} // namespace

TEST_F(LoginAdTest, TheFirstLaunchShowsNoneAndLaterLaunchesShowTheConfiguredAd) {
    struct Step {
        double day;
        Shown shown;
    };
    struct Case {
        const char* name;
        const char* weights;
        int adType;
        std::vector<Step> launches;
    };
    const Case cases[] = {
        {"type 0, rewarded names: every later launch", "10,0", 1,
         {{0, {}}, {0, {"video_ad_nextlogin"}}, {0, {"video_ad_nextlogin"}}}},
        {"type 0, interstitial names", "10,0", 0, {{0, {}}, {1, {"ins_ad_nextlogin"}}}},
        {"type 1: the first launch of each later day", "0,10", 1,
         {{0, {}}, {0, {}}, {1, {"video_ad_nextdaylogin"}}, {1, {}}, {2, {"video_ad_nextdaylogin"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Prefs::Current().DeleteAll();
        Configure(c.weights, c.adType);
        int n = 0;
        for (const auto& step : c.launches) {
            const Launch l = Start(kDay1 + step.day * kDay, 1.0);
            EXPECT_TRUE(l.entered) << "launch " << n;
            EXPECT_EQ(l.enteredAtOnce, step.shown.empty()) << "launch " << n;
            EXPECT_EQ(l.shown, step.shown) << "launch " << n;
            ++n;
        }
    }
}

// With no fill no network says an ad is ready: the loading panel waits for the bound, then the game is entered
// without an ad.
TEST_F(LoginAdTest, ALaunchWithoutFillEntersTheGameAfterTheBound) {
    Configure("10,0", 1);
    ASSERT_TRUE(Start(kDay1, 1.0).shown.empty());
    const double bound = game::ScreenSettings::Instance().loginAdWaitSeconds;
    const Launch waiting = Start(kDay1, 0.0, bound - 1);
    EXPECT_FALSE(waiting.enteredAtOnce);
    EXPECT_FALSE(waiting.entered) << "entered before the bound";
    engine().RunFor(2);
    EXPECT_TRUE(loader->entered());
    EXPECT_TRUE(IsOpen("MainView"));
    EXPECT_TRUE(report->Of("BI", "show_cp2sdk_success").empty());
}
