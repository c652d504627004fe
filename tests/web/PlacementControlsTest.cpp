// The placement rules: when an advertisement is replaced, when an entrance or the pop icons show, and what a
// tap without a page falls back to.

#include "WebTestSupport.h"
#include "web/WebConstants.h"

namespace {

using game::MaxAdType;
using nlohmann::json;

class PlacementControls : public web_testing::WebFixture {
protected:
    const game::WaterfallH5Config& Cfg() { return *game::WaterfallH5Manager::Instance().config(); }
};

TEST_F(PlacementControls, AdReplacementByCountDayLimitAndType) {
    struct Case {
        const char* what;
        int replaceType, beginCount, interval, dailyLimit;
        int insCount, adCount, todayCount;
        MaxAdType kind;
        bool replaced;
    };
    const Case cases[] = {
        {"ins from the begin count", 0, 3, 2, 10, 3, 9, 0, MaxAdType::Ins, true},
        {"ins 4 is inside the gap", 0, 3, 2, 10, 4, 9, 0, MaxAdType::Ins, false},
        {"ins 6 is the next", 0, 3, 2, 10, 6, 9, 0, MaxAdType::Ins, true},
        {"ins before the begin count", 0, 3, 2, 10, 2, 9, 0, MaxAdType::Ins, false},
        {"type 0 never replaces a video", 0, 1, 0, 10, 1, 1, 0, MaxAdType::Video, false},
        {"type 1 counts every ad", 1, 2, 0, 10, 1, 2, 0, MaxAdType::Video, true},
        {"type 2 has no count test", 2, 99, 5, 10, 1, 1, 0, MaxAdType::Video, true},
        {"daily count equal to the limit still passes", 2, 0, 0, 2, 1, 1, 2, MaxAdType::Video, true},
        {"daily count above the limit", 2, 0, 0, 2, 1, 1, 3, MaxAdType::Video, false},
        {"an interval of -1 replaces nothing", 1, 1, -1, 10, 1, 1, 0, MaxAdType::Ins, false},
    };
    for (const auto& c : cases) {
        plat::Prefs::Install(plat::Prefs::InMemory());
        auto cfg = web_testing::BaseConfig();
        auto& m = cfg["maxReplaceConfig"];
        m["replaceType"] = c.replaceType;
        m["beginCount"] = c.beginCount;
        m["interval"] = c.interval;
        m["dailyLimit"] = c.dailyLimit;
        m["beginDay"] = 2; // not the first-day gap
        player.activeDays = 2;
        Configure(cfg);
        ads->insCount = c.insCount;
        ads->adCount = c.adCount;
        plat::Prefs::Current().SetString("MaxReplaceShowSuccessCount", "2|" + std::to_string(c.todayCount));
        std::optional<game::H5UrlConfig> url;
        EXPECT_EQ(game::WaterfallH5Manager::Instance().CheckNeedReplace(c.kind, url), c.replaced) << c.what;
        EXPECT_EQ(url.has_value(), c.replaced) << c.what;
    }
}

TEST_F(PlacementControls, TheFirstDayUsesItsOwnGap) {
    auto cfg = web_testing::BaseConfig();
    cfg["maxReplaceConfig"].update({{"beginDay", 1}, {"beginCount", 1}, {"firstinterval", 0}, {"interval", 4}});
    Configure(cfg);
    std::vector<int> day1, day2;
    for (int count = 1; count <= 11; ++count) {
        ads->adCount = count;
        std::optional<game::H5UrlConfig> url;
        player.activeDays = 1;
        if (Cfg().maxReplaceConfig.CheckNeedReplace(MaxAdType::Video, url)) day1.push_back(count);
        player.activeDays = 2;
        if (Cfg().maxReplaceConfig.CheckNeedReplace(MaxAdType::Video, url)) day2.push_back(count);
    }
    EXPECT_EQ(day1, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(day2, (std::vector<int>{1, 6, 11}));
}

TEST_F(PlacementControls, EntranceShowsByCashFlagLevelGapAndDailyCount) {
    struct Case {
        const char* what;
        bool cash;
        int level, lastLevel, todayCount;
        bool shown;
    };
    const Case cases[] = {
        {"never opened", true, 5, -1, 0, true},
        {"level 11 after 10 with gap 2", true, 11, 10, 0, false},
        {"level 12 after 10", true, 12, 10, 0, false},
        {"level 13 after 10", true, 13, 10, 0, true},
        {"daily limit 2 reached", true, 13, -1, 2, false},
        {"one below the limit", true, 13, -1, 1, true},
        {"a coin player", false, 13, -1, 0, false},
        {"below the first level", true, 2, -1, 0, false},
    };
    for (const auto& c : cases) {
        plat::Prefs::Install(plat::Prefs::InMemory());
        auto cfg = web_testing::BaseConfig();
        cfg["enterH5Config"].update({{"interval", 2}, {"dailyLimit", 2}, {"beginLevel", 3}});
        Configure(cfg);
        player.cash = c.cash;
        player.level = c.level;
        plat::Prefs::Current().SetInt("EnterLastShowLevel", c.lastLevel);
        plat::Prefs::Current().SetString("EnterShowSuccessCount", "1|" + std::to_string(c.todayCount));
        std::optional<game::H5UrlConfig> url;
        EXPECT_EQ(Cfg().enterH5Config.CheckShow(url), c.shown) << c.what;
        EXPECT_EQ(url.has_value(), c.shown) << c.what;
    }
}

TEST_F(PlacementControls, ATapWithoutAPageCountsAndFallsBack) {
    auto cfg = web_testing::BaseConfig();
    for (auto& u : cfg["Urls"]) u["rangeStr"] = "0#1"; // no page usable at 10:00
    struct Case {
        int showAd;
        const char* weights;
        bool videoSucceeds;
        const char* show;
        int rewards, fails;
    };
    const Case cases[] = {
        {0, "1,1", true, "", 1, 0},
        {1, "1,0", true, "ins enter", 1, 0},
        {1, "0,1", true, "video enter", 1, 0},
        {1, "0,1", false, "video enter", 0, 1},
    };
    for (const auto& c : cases) {
        plat::Prefs::Install(plat::Prefs::InMemory());
        cfg["enterH5Config"]["showAd"] = c.showAd;
        cfg["enterH5Config"]["showAdType"] = c.weights;
        Configure(cfg);
        ads->shows.clear();
        ads->videoSucceeds = c.videoSucceeds;
        int rewards = 0, fails = 0;
        player.level = 9;
        game::WaterfallH5Manager::Instance().ShowEnterWebView([&] { ++rewards; }, [&] { ++fails; });
        EXPECT_EQ(rewards, c.rewards) << c.weights;
        EXPECT_EQ(fails, c.fails) << c.weights;
        EXPECT_EQ(ads->shows.empty() ? std::string() : ads->shows[0], c.show);
        EXPECT_EQ(Pref("EnterShowSuccessCount"), "1|1");
        EXPECT_EQ(plat::Prefs::Current().GetInt("EnterLastShowLevel", -1), 9);
    }
}

TEST_F(PlacementControls, PopVideoFallbackRaisesTheEventOnlyWhenItPays) {
    auto cfg = web_testing::BaseConfig();
    for (auto& u : cfg["Urls"]) u["rangeStr"] = "0#1";
    cfg["popH5Config"].update({{"showAd", 1}, {"showAdType", "0,1"}});
    Configure(cfg);
    static int raised;
    raised = 0;
    game::EventDispatcher::instance().Register(game::kEvtWaterfallWebViewShow,
                                               game::MyEventHandler(+[](const game::EventObjects&) { ++raised; }));
    ads->videoSucceeds = false;
    int fails = 0;
    game::WaterfallH5Manager::Instance().ShowPopWebView([] {}, [&] { ++fails; });
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(fails, 1);
    ads->videoSucceeds = true;
    game::WaterfallH5Manager::Instance().ShowPopWebView([] {}, nullptr);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Pref("PopShowSuccessCount"), "1|2");
}

TEST_F(PlacementControls, PopBatchSizeAndDailyLimitByDay) {
    auto cfg = web_testing::BaseConfig();
    cfg["popH5Config"].update({{"newDailyLimit", 3}, {"oldDailyLimit", 9}, {"newCount", "5"}, {"oldCount", "2,5"}});
    Configure(cfg);
    player.activeDays = 1;
    EXPECT_EQ(Cfg().popH5Config.dailyLimit(), 3);
    EXPECT_EQ(Cfg().popH5Config.GetCreateIconCount(), 5);
    player.activeDays = 2;
    EXPECT_EQ(Cfg().popH5Config.dailyLimit(), 9);
    const int n = Cfg().popH5Config.GetCreateIconCount();
    EXPECT_TRUE(n >= 2 && n <= 4) << n;
}

TEST(WaterfallModule, AnUnreadableModuleGivesNothingAndBadEntriesAreSkipped) {
    std::string error;
    EXPECT_FALSE(game::WaterfallH5Config::FromJson("{", error));
    EXPECT_FALSE(game::WaterfallH5Config::FromJson("[1]", error));
    const auto cfg = game::WaterfallH5Config::FromJson(
        R"({"Urls":[1,{"h5id":2,"rangeStr":"8#12&20#23","ranges":[[1,2]]},{"h5id":"x"}],
            "maxReplaceConfig":{"beginDay":"3","maxReplaceControlUrlsOrder":[{"sort":"3,x,1"}]}})",
        error);
    ASSERT_TRUE(cfg);
    ASSERT_EQ(cfg->Urls.size(), 2u);
    EXPECT_EQ(cfg->Urls[0].ranges, (std::vector<std::vector<int>>{{8, 12}, {20, 23}}));
    EXPECT_EQ(cfg->Urls[1].h5id, 0);
    EXPECT_EQ(cfg->maxReplaceConfig.beginDay, 0);
    EXPECT_EQ(cfg->maxReplaceConfig.maxReplaceControlUrlsOrder[0].sortOrder, (std::vector<int>{3, 0, 1}));
}

} // namespace
