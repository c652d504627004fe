#pragma once
// The H5 pages' test bench: a headless engine on the virtual clock, in-memory preferences, the player values the
// placements read (set per test), the game's packed screens, the panel manager on a root canvas, and recording
// ad and cash ports.

#include "ads/ports/AdFacadePort.h"
#include "ads/ports/fakes/FakeAdFacade.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/PanelManager.h"
#include "framework/ResourceTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/vendor/WebView.h"
#include "sdk/backend/Timer.h"
#include "web/H5Env.h"
#include "web/WaterfallH5Manager.h"
#include "web/WaterfallWebView.h"
#include "web/WebImageManager.h"
#include "web/WebPorts.h"
#include "web/ports/CashBookingPort.h"
#include "web/ports/fakes/FakeCashBooking.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace web_testing {

// The player and device as the placements see them.
struct Player {
    int activeDays = 1;
    std::string country = "br";
    bool cash = true;
    int level = 5;
    std::string gaid = "gaid-1";
    std::string channel = "organic";
    int hour = 10;
    bool online = true;
    float exchangeRate = 2.0f;
    std::map<std::string, std::string> modules;
};

// A catalogue of two ad types, "a" and "b", reachable by every player all day, and an order [1, 2, 3] for every
// placement. Tests edit the JSON before installing it.
inline nlohmann::json BaseConfig() {
    using nlohmann::json;
    const json order = json::array({{{"sortType", ""}, {"sort", "1,2,3"}}});
    return json{
        {"maxReplaceConfig",
         {{"beginDay", 0}, {"beginLevel", 0}, {"beginCount", 1}, {"dailyLimit", 10}, {"replaceType", 1},
          {"firstinterval", 0}, {"interval", 0}, {"newSwitch", 0}, {"maxReplaceControlUrlsOrder", order}}},
        {"enterH5Config",
         {{"beginDay", 0}, {"beginLevel", 0}, {"interval", 0}, {"dailyLimit", 5}, {"reward", "1,1"}, {"showAd", 0},
          {"showAdType", "1,1"}, {"newSwitch", 0}, {"enterUrlsOrder", order}}},
        {"enterH5GameConfig",
         {{"beginDay", 0}, {"beginLevel", 0}, {"interval", 0}, {"dailyLimit", 5}, {"preLoadSwitch", 0},
          {"reward", "1,1"}, {"showAd", 0}, {"showAdType", "1,1"}, {"newSwitch", 0}, {"enterH5GameOrder", order}}},
        {"popH5Config",
         {{"beginDay", 0}, {"beginLevel", 0}, {"interval", "5"}, {"newDailyLimit", 5}, {"newCount", "2"},
          {"oldDailyLimit", 5}, {"oldCount", "2"}, {"oldFunc", {{"collideTimes", 4}, {"addRewardNum", "0.5,0.5"}}},
          {"reward", "1,1"}, {"showAd", 0}, {"showAdType", "1,1"}, {"newSwitch", 0}, {"popUrlsOrder", order}}},
        {"Urls",
         json::array({{{"h5id", 1}, {"adType", "a"}, {"url", "file:///nowhere/1?g={0}&s={1}&c={2}"},
                       {"iconType", "7"}, {"rewardTime", 30}, {"rewardSwitch", 1}, {"rangeStr", "0#24"}},
                      {{"h5id", 2}, {"adType", "b"}, {"url", "file:///nowhere/2"}, {"iconType", ""},
                       {"rewardTime", 30}, {"rewardSwitch", 1}, {"rangeStr", "0#24"}},
                      {{"h5id", 3}, {"adType", "a"}, {"url", "file:///nowhere/3"}, {"iconType", ""},
                       {"rewardTime", 30}, {"rewardSwitch", 1}, {"rangeStr", "0#24"}}})},
        {"adTypeConfig", json::array({{{"adType", "a"}, {"openLinksInExternalBrowser", 0}, {"closeWithoutGAID", 0}},
                                      {{"adType", "b"}, {"openLinksInExternalBrowser", 1}, {"closeWithoutGAID", 1}}})},
        {"pictures", json::array()},
        {"limit", json::array({{{"adType", "a"}, {"country", ""}, {"channel", ""}, {"dailyH5Limit", -1},
                                {"lifeTimeH5Limit", -1}},
                               {{"adType", "b"}, {"country", ""}, {"channel", ""}, {"dailyH5Limit", -1},
                                {"lifeTimeH5Limit", -1}}})},
    };
}

class WebFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Random::Shared().Seed(7);
        plat::Prefs::Install(plat::Prefs::InMemory());
        plat::WebView::ResetGlobals();
        assets = std::make_unique<testing_support::PackedGameAssets>(std::string(TAPBLAST_SOURCE_DIR) + "/assets");
        assets->Boot();
        engine = std::make_unique<plat::Engine>();
        plat::Screen::SetResolution(1080, 2400);
        plat::Screen::SetSafeArea({0, 0, 1080, 2320});
        auto* canvas = plat::CreateUIObject("Canvas");
        canvas->AddComponent<plat::Canvas>();
        game::PanelManager::Reset();
        game::PanelManager::instance().Init();
        game::H5Env::Install({[this] { return player.activeDays; }, [this] { return player.country; },
                              [this] { return player.cash; }, [this] { return player.level; },
                              [this] { return player.gaid; }, [this] { return player.channel; },
                              [this] { return player.hour; }, [this] { return player.online; },
                              [this] { return player.exchangeRate; },
                              [this](const std::string& name) {
                                  const auto it = player.modules.find(name);
                                  return it == player.modules.end() ? std::string() : it->second;
                              }});
        ads = std::make_shared<game::FakeAdFacade>();
        game::AdFacade::Install(ads);
        cash = std::make_shared<game::FakeCashBooking>();
        game::CashBooking::Install(cash);
        game::RegisterWebComponents();
        Configure(BaseConfig());
    }
    void TearDown() override {
        game::WaterfallH5Manager::Reset();
        game::WebViewPreLoader::Reset();
        game::WebImageManager::Reset();
        game::PanelManager::Reset();
        game::AdFacade::Reset();
        game::CashBooking::Reset();
        game::H5Env::Reset();
        game::EventDispatcher::Reset();
        Tarnwick::TimerManager::Reset();
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        plat::Screen::Reset();
        assets.reset();
        plat::Prefs::Reset();
        plat::Random::ResetShared();
        plat::Log::Reset();
    }
    void Configure(const nlohmann::json& config) {
        std::string error;
        auto parsed = game::WaterfallH5Config::FromJson(config.dump(), error);
        ASSERT_TRUE(parsed) << error;
        game::WaterfallH5Manager::Instance().SetConfig(std::move(parsed));
    }
    std::string Pref(const std::string& key) { return plat::Prefs::Current().GetString(key, ""); }

    Player player;
    std::unique_ptr<testing_support::PackedGameAssets> assets;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<game::FakeAdFacade> ads;
    std::shared_ptr<game::FakeCashBooking> cash;
};

} // namespace web_testing
