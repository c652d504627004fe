// The waterfall's URL choice: the walk in rotation from the stored position, previews that do not move it, ad
// types blocked by their limits, the advertising-id rule or their hours, and the counters across active days.

#include "WebTestSupport.h"
#include "web/WaterFallH5Helper.h"

namespace {

using game::WaterfallType;
using game::WaterFallH5Helper;
using nlohmann::json;

class WaterfallChoice : public web_testing::WebFixture {
protected:
    // The h5id a request of the ad replacement takes now, or 0.
    int Take(bool preview = false) {
        const auto* cfg = game::WaterfallH5Manager::Instance().config();
        const auto url = WaterFallH5Helper::GetUrl(WaterfallType::MaxReplace,
                                                   cfg->maxReplaceConfig.maxReplaceControlUrlsOrder,
                                                   cfg->maxReplaceConfig.newSwitch, preview);
        return url ? url->h5id : 0;
    }
    void Order(const std::string& sort) {
        auto cfg = web_testing::BaseConfig();
        cfg["maxReplaceConfig"]["maxReplaceControlUrlsOrder"] = json::array({{{"sortType", ""}, {"sort", sort}}});
        cfg["Urls"].push_back({{"h5id", 4}, {"adType", "a"}, {"url", "x"}, {"rangeStr", "0#24"}});
        cfg["Urls"].push_back({{"h5id", 7}, {"adType", "a"}, {"url", "x"}, {"rangeStr", "0#24"}});
        cfg["Urls"].push_back({{"h5id", 9}, {"adType", "c"}, {"url", "x"}, {"rangeStr", "0#24"}});
        cfg["adTypeConfig"].push_back({{"adType", "c"}});
        cfg["limit"].push_back({{"adType", "c"}, {"dailyH5Limit", 1}, {"lifeTimeH5Limit", 2}});
        Configure(cfg);
    }
};

TEST_F(WaterfallChoice, WalksTheOrderInRotationAndPreviewsWithoutMoving) {
    Order("4,7,9");
    plat::Prefs::Current().SetString("MaxReplaceWaterfallIdx", "1|1|1");
    EXPECT_EQ(Take(true), 7);
    EXPECT_EQ(Pref("MaxReplaceWaterfallIdx"), "1|1|1");
    struct Step {
        int taken;
        const char* stored;
    };
    const Step steps[] = {{7, "1|1|2"}, {9, "1|1|0"}, {4, "1|1|1"}, {7, "1|1|2"}};
    for (const auto& s : steps) {
        EXPECT_EQ(Take(), s.taken);
        EXPECT_EQ(Pref("MaxReplaceWaterfallIdx"), s.stored);
    }
}

TEST_F(WaterfallChoice, StoredCountersAcrossDays) {
    Order("9,4");
    // Type "c" may open one page a day and two ever; the panel raises the counters when a page opens.
    struct Case {
        int day;
        int opensBefore; // pages of "c" opened on this day before the request
        int expected;
        const char* daily; // the daily counter after the request
    };
    const Case cases[] = {
        {1, 0, 9, "1|0"},  // nothing opened: 9 is first
        {1, 1, 4, "1|1"},  // the day's one page of "c" is used: 9 is skipped
        {2, 0, 9, "2|0"},  // a new day: the daily counter reads 0 again, lifetime is 1
        {3, 1, 4, "3|1"},  // lifetime 2 reached
        {4, 0, 4, "4|0"},  // and it stays reached on later days
    };
    for (const auto& c : cases) {
        player.activeDays = c.day;
        for (int i = 0; i < c.opensBefore; ++i) {
            WaterFallH5Helper::SetDailyH5Limit("c");
            WaterFallH5Helper::SetLifeTimeH5Limit("c");
        }
        plat::Prefs::Current().SetString("MaxReplaceWaterfallIdx", "0|0|0"); // start at the first id
        EXPECT_EQ(Take(), c.expected) << "day " << c.day;
        EXPECT_EQ(Pref("c__dailyTime"), c.daily) << "day " << c.day;
    }
    EXPECT_EQ(plat::Prefs::Current().GetInt("c_lifeTime", 0), 2);
}

TEST_F(WaterfallChoice, ANewDayOrUserTypeRestartsTheWalk) {
    Order("4,7,9");
    EXPECT_EQ(Take(), 4);
    EXPECT_EQ(Take(), 7);
    player.activeDays = 2; // newSwitch 0: still user type 1, but a new day
    EXPECT_EQ(Take(), 4);
    EXPECT_EQ(Pref("MaxReplaceWaterfallIdx"), "1|2|1");
}

TEST_F(WaterfallChoice, SkipsWhatIsBlocked) {
    struct Case {
        const char* what;
        std::function<void(json&, web_testing::Player&)> edit;
        int expected;
    };
    const Case cases[] = {
        {"all usable", [](json&, web_testing::Player&) {}, 1},
        {"outside its hours", [](json& c, web_testing::Player&) { c["Urls"][0]["rangeStr"] = "8#10&20#23"; }, 2},
        {"inside a second window", [](json& c, web_testing::Player& p) {
             c["Urls"][0]["rangeStr"] = "8#9&10#11";
             p.hour = 10;
         }, 1},
        {"a window that wraps midnight admits nothing", [](json& c, web_testing::Player&) {
             c["Urls"][0]["rangeStr"] = "22#2";
         }, 2},
        {"unreadable windows", [](json& c, web_testing::Player&) { c["Urls"][0]["rangeStr"] = "8#x"; }, 2},
        {"no ad type configuration", [](json& c, web_testing::Player&) { c["adTypeConfig"].erase(0); }, 2},
        {"no limit row for the player", [](json& c, web_testing::Player&) { c["limit"][0]["country"] = "us"; }, 2},
        {"a limit row of another letter case", [](json& c, web_testing::Player&) {
             c["limit"][0]["country"] = "BR";
         }, 1},
        {"daily limit 0", [](json& c, web_testing::Player&) { c["limit"][0]["dailyH5Limit"] = 0; }, 2},
        {"no advertising id, type b refuses", [](json& c, web_testing::Player& p) {
             c["Urls"][0]["adType"] = "b";
             p.gaid = "";
         }, 3},
        {"an order for old players only", [](json& c, web_testing::Player&) {
             c["maxReplaceConfig"]["maxReplaceControlUrlsOrder"][0]["sortType"] = "0||";
         }, 0},
        {"an order for the player's country in another case", [](json& c, web_testing::Player&) {
             c["maxReplaceConfig"]["maxReplaceControlUrlsOrder"][0]["sortType"] = "|BR|";
         }, 1},
        {"ids without entries", [](json& c, web_testing::Player&) {
             c["maxReplaceConfig"]["maxReplaceControlUrlsOrder"][0]["sort"] = "5,x,2";
         }, 2},
    };
    for (const auto& c : cases) {
        plat::Prefs::Install(plat::Prefs::InMemory());
        player = {};
        auto cfg = web_testing::BaseConfig();
        c.edit(cfg, player);
        Configure(cfg);
        EXPECT_EQ(Take(), c.expected) << c.what;
    }
}

TEST_F(WaterfallChoice, AWalkWithNothingUsableLeavesTheStoredIndex) {
    auto cfg = web_testing::BaseConfig();
    for (auto& u : cfg["Urls"]) u["rangeStr"] = "0#1";
    Configure(cfg);
    plat::Prefs::Current().SetString("MaxReplaceWaterfallIdx", "1|1|2");
    EXPECT_EQ(Take(), 0);
    EXPECT_EQ(Pref("MaxReplaceWaterfallIdx"), "1|1|2");
}

TEST(WaterfallTexts, DrawsAndWeights) {
    plat::Random::Shared().Seed(3);
    for (int i = 0; i < 50; ++i) {
        const float r = game::h5text::DrawReward("0.5,1.5");
        EXPECT_GE(r, 0.5f);
        EXPECT_LE(r, 1.5f);
        EXPECT_FLOAT_EQ(r * 100.0f, std::nearbyint(r * 100.0f));
        const int n = game::h5text::DrawCount("2,5");
        EXPECT_TRUE(n >= 2 && n <= 4) << n;
        EXPECT_EQ(WaterFallH5Helper::GetMaxAdType(1, "0,1"), game::MaxAdType::Video);
        EXPECT_EQ(WaterFallH5Helper::GetMaxAdType(1, "1,0"), game::MaxAdType::Ins);
        EXPECT_EQ(WaterFallH5Helper::GetMaxAdType(1, "5"), game::MaxAdType::Ins);
    }
    EXPECT_EQ(game::h5text::DrawReward(""), 0.0f);
    EXPECT_EQ(game::h5text::DrawCount("3"), 3);
    EXPECT_EQ(game::h5text::DrawCount("4,4"), 4);
    EXPECT_EQ(game::h5text::DrawCount("x"), 0);
    EXPECT_EQ(WaterFallH5Helper::GetMaxAdType(0, "1,0"), game::MaxAdType::None);
    plat::Random::ResetShared();
}

TEST(WaterfallTexts, UrlPlaceholdersAreEncodedAndABadTemplateIsSkipped) {
    EXPECT_EQ(WaterFallH5Helper::FormatUrl("http://h/?g={0}&s={1}&c={2}&j={{x}}", "a b", "enter", "c&d"),
              "http://h/?g=a%20b&s=enter&c=c%26d&j={x}");
    EXPECT_FALSE(WaterFallH5Helper::FormatUrl("http://h/{3}", "", "", ""));
    EXPECT_FALSE(WaterFallH5Helper::FormatUrl("http://h/{", "", "", ""));
}

} // namespace
