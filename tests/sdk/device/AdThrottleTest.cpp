// Ad throttling: reading the unit records, the per-day counters and the order of the blocking rules.

#include "StartupHarness.h"

#include "sdk/device/AdThrottle.h"
#include "sdk/device/DeviceRecords.h"

using namespace startup_test;
using namespace Tarnwick;

namespace {

using AdThrottleTest = StartupFixture;

ThrottleConfig Limits(int maxDisplay, const char* clickRate = "9999#99999", const char* multiClick = "9999#99999") {
    ThrottleConfig c;
    c.videoID = "v1";
    c.insID = "i1";
    c.maxDisplay = maxDisplay;
    EXPECT_TRUE(c.SetIllegalClickRate(clickRate));
    EXPECT_TRUE(c.SetIllegalMultiClick(multiClick));
    c.SetNetworkNameStr("bigo#NetMarvel");
    return c;
}

void Count(AdThrottle& t, int shows, int clicks) {
    for (int i = 0; i < shows; ++i) t.AddDailyShowCount();
    for (int i = 0; i < clicks; ++i) t.AddDailyClickCount();
}

} // namespace

TEST_F(AdThrottleTest, ReadsAUnitListByMemberNamesAndRefusesAListWithOneBadEntry) {
    const auto list = ReadThrottleConfigList(R"({"configs":[
        {"floor":0.25,"videoID":"rv","insID":"is","networkNameStr":"bigo#max","illegalClickRate":"10#30",
         "illegalMultiClick":"2#5","maxDisplay":8,"showLoading":3,"adSceneStr":"win_video","unknown":1},
        {"videoID":"plain"}]})");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    const ThrottleConfig& a = (*list)[0];
    EXPECT_DOUBLE_EQ(a.floor, 0.25);
    EXPECT_EQ(a.networkNames, (std::vector<std::string>{"bigo", "max"}));
    EXPECT_EQ(a.networkNameStr().value_or(""), "bigo#max");
    EXPECT_EQ(a.illegalClickRate_MinCount, 10);
    EXPECT_EQ(a.illegalClickRate_MaxRate, 30);
    EXPECT_EQ(a.illegalMultiClick_MinShowCount, 2);
    EXPECT_EQ(a.illegalMultiClick_MaxClickCount, 5);
    EXPECT_EQ(a.maxDisplay, 8);
    EXPECT_EQ(a.showLoading, 3);
    // A rule that the text leaves out never blocks.
    const ThrottleConfig& b = (*list)[1];
    EXPECT_EQ(b.maxDisplay, -1);
    EXPECT_FALSE(b.networkNames.has_value());

    const char* refused[] = {
        R"({"configs":[{"videoID":"a"},{"illegalClickRate":"10"}]})", // one piece
        R"({"configs":[{"illegalMultiClick":"2#x"}]})",               // not a number
        R"({"configs":[{"maxDisplay":"8"}]})",                        // wrong kind
        R"({"configs":{}})",                                          // not a list
        R"({"other":[]})",                                            // no list
        R"([1,2])",                                                   // not an object
        "not json",
    };
    for (const char* text : refused) {
        std::string error;
        EXPECT_FALSE(ReadThrottleConfigList(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(AdThrottleTest, NetworkNamesAreMatchedByCaseBlindContainmentAndAnEmptyPieceControlsEveryNetwork) {
    struct Case {
        const char* names;
        const char* network;
        bool controlled;
    };
    const Case cases[] = {
        {"bigo#NetMarvel", "BigoAds", true},
        {"bigo#NetMarvel", "netmarvel_native", true},
        {"bigo#NetMarvel", "AppLovin", false},
        {"bigo#NetMarvel", "", false},
        {"bigo##", "AppLovin", true}, // an empty piece controls every network
        {"#bigo", "AppLovin", true},
        {"bigo#", "AppLovin", true},
        {"#", "AppLovin", true},
        {"", "AppLovin", true}, // one piece, empty
        {"bigo##", "", false},  // an empty name is never controlled
    };
    for (const auto& c : cases) {
        ThrottleConfig config;
        config.SetNetworkNameStr(std::string(c.names));
        EXPECT_EQ(AdThrottle(config).CheckNetworkNameControlled(std::string(c.network)), c.controlled)
            << c.names << " / " << c.network;
    }
    EXPECT_FALSE(AdThrottle(ThrottleConfig{}).CheckNetworkNameControlled(std::string("bigo")));
    ThrottleConfig config;
    config.SetNetworkNameStr(std::string("bigo"));
    EXPECT_FALSE(AdThrottle(config).CheckNetworkNameControlled(std::nullopt));
}

TEST_F(AdThrottleTest, BlockingRulesByCountsPlacementsAndChannels) {
    struct Case {
        const char* what;
        int maxDisplay;
        const char* clickRate;
        const char* multiClick;
        int shows, clicks;
        std::vector<int> multiClicks;
        const char* scenes;
        const char* scene;
        const char* invalidChannels;
        bool blocked;
    };
    const Case cases[] = {
        {"nothing counted", -1, "9999#99999", "9999#99999", 0, 0, {}, "", "", "", false},
        {"maxDisplay 0 blocks at once", 0, "9999#99999", "9999#99999", 0, 0, {}, "", "", "", true},
        {"maxDisplay reached", 3, "9999#99999", "9999#99999", 3, 0, {}, "", "", "", true},
        {"maxDisplay not reached", 3, "9999#99999", "9999#99999", 2, 0, {}, "", "", "", false},
        {"rate 30% at 10 shows", -1, "10#30", "9999#99999", 10, 3, {}, "", "", "", true},
        {"rate 20% at 10 shows", -1, "10#30", "9999#99999", 10, 2, {}, "", "", "", false},
        {"9 shows are too few", -1, "10#30", "9999#99999", 9, 9, {}, "", "", "", false},
        {"a click without shows", -1, "0#30", "9999#99999", 0, 1, {}, "", "", "", true},
        {"no shows, no clicks", -1, "0#0", "9999#99999", 0, 0, {}, "", "", "", false},
        {"two over-clicked shows", -1, "9999#99999", "2#3", 2, 0, {3, 5, 1}, "", "", "", true},
        {"one over-clicked show", -1, "9999#99999", "2#3", 2, 0, {3, 1}, "", "", "", false},
        {"placement contained", -1, "9999#99999", "9999#99999", 0, 0, {}, "win_video#retry", "win", "", false},
        {"placement not contained", -1, "9999#99999", "9999#99999", 0, 0, {}, "win_video", "login", "", true},
        {"no placement", -1, "9999#99999", "9999#99999", 0, 0, {}, "win_video", "", "", false},
        {"blocked channel", -1, "9999#99999", "9999#99999", 0, 0, {}, "", "", "Organic#tiktok", true},
        {"other channel", -1, "9999#99999", "9999#99999", 0, 0, {}, "", "", "tiktok", false},
    };
    for (const auto& c : cases) {
        plat::Prefs::Reset();
        PhoneInfoWrapper::Reset();
        ConversionData organic = DefaultConversionData();
        organic.channel = "organic";
        PhoneInfoWrapper::conversionData(organic);
        ThrottleConfig config = Limits(c.maxDisplay, c.clickRate, c.multiClick);
        config.adSceneStr = c.scenes;
        config.invalidChannelStr = c.invalidChannels;
        AdThrottle throttle(config);
        Count(throttle, c.shows, c.clicks);
        for (int m : c.multiClicks) throttle.AddDailyMultiClickCount(std::string("Bigo"), m);
        EXPECT_EQ(throttle.CheckThrottle(c.scene), c.blocked) << c.what;
        // A default record is never blocked, whatever its counters.
        config.isDefault = true;
        EXPECT_FALSE(AdThrottle(config).CheckThrottle(c.scene)) << c.what;
    }
}

TEST_F(AdThrottleTest, MultiClicksCountOnlyForControlledNetworksAndAnUnreadableListCountsAsEmpty) {
    AdThrottle throttle(Limits(-1, "9999#99999", "1#2"));
    throttle.AddDailyMultiClickCount(std::string("AppLovin"), 4); // not controlled
    throttle.AddDailyMultiClickCount(std::string("bigo"), 0);     // no clicks
    EXPECT_TRUE(throttle.DailyMultiClicks().empty());
    EXPECT_FALSE(throttle.CheckThrottle(""));
    throttle.AddDailyMultiClickCount(std::string("bigo"), 2);
    EXPECT_EQ(throttle.DailyMultiClicks(), std::vector<int>{2});
    EXPECT_TRUE(throttle.CheckThrottle(""));

    plat::Prefs::Current().SetString(std::string("v1i1") + std::string(AdThrottle::kMultiClickInfix) + "0", "[1,");
    EXPECT_TRUE(throttle.DailyMultiClicks().empty());
    EXPECT_FALSE(throttle.CheckThrottle(""));
}

TEST_F(AdThrottleTest, ANewActiveDayStartsEveryCounterFromZero) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    UserInfo* user = TWBase::GetUserInfo();
    ASSERT_NE(user, nullptr);
    AdThrottle throttle(Limits(2));
    Count(throttle, 2, 1);
    throttle.AddDailyMultiClickCount(std::string("bigo"), 3);
    EXPECT_TRUE(throttle.CheckThrottle(""));

    user->activeDays += 1;
    EXPECT_EQ(throttle.DailyShowCount(), 0);
    EXPECT_EQ(throttle.DailyClickCount(), 0);
    EXPECT_TRUE(throttle.DailyMultiClicks().empty());
    EXPECT_FALSE(throttle.CheckThrottle(""));
    user->activeDays -= 1;
    EXPECT_EQ(throttle.DailyShowCount(), 2); // past days stay stored
}
