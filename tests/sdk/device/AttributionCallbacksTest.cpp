// The attribution callbacks: reading the conversion data, storing the first answer of an unknown install, the
// failure path, and invite links with their cache.

#include "StartupHarness.h"

#include "sdk/device/DeviceConstants.h"

using namespace startup_test;
using namespace Tarnwick;

namespace {

class AttributionCallbacksTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        plat::GameObject* object = plat::GameObject::Create(std::string(DeviceText::kAttributionObject));
        callbacks = object->AddComponent<AppsFlyerTrackerCallbacks>();
        Events::onConversionDataFinish.Subscribe(this, "test", [this](ConversionData d) { raised.push_back(d); });
    }
    AppsFlyerTrackerCallbacks* callbacks = nullptr;
    std::vector<ConversionData> raised;
};

} // namespace

TEST_F(AttributionCallbacksTest, TheConversionDataGivesChannelAgencySiteAndInviteCode) {
    struct Case {
        const char* json;
        const char* channel;
        std::optional<std::string> agency, siteID, inviteCode;
    };
    const Case cases[] = {
        {R"({"media_source":"fb","af_prt":"ag","af_siteid":"s1"})", "fb", "ag", "s1", std::nullopt},
        {R"({"media_source":"","af_status":"Organic"})", "Organic", "none", std::nullopt, std::nullopt},
        {R"({"media_source":"","af_status":"Non-organic"})", "Non-organic", "none", std::nullopt, std::nullopt},
        {R"({"media_source":""})", "Non-organic", "none", std::nullopt, std::nullopt},
        {R"({"media_source":"x","af_prt":"","af_siteid":""})", "x", "none", std::nullopt, std::nullopt},
        {R"({"pid":"via_pid","af_prt":"ag"})", "via_pid", std::nullopt, std::nullopt, std::nullopt},
        {R"({"media_source":"af_app_invites","invite_code":"K7Q2"})", "af_app_invites", "none", std::nullopt, "K7Q2"},
    };
    for (const auto& c : cases) {
        const auto record = AppsFlyerTrackerCallbacks::ParseConversion(c.json);
        ASSERT_TRUE(record.has_value()) << c.json;
        EXPECT_EQ(record->channel, c.channel) << c.json;
        EXPECT_EQ(record->agency, c.agency) << c.json;
        EXPECT_EQ(record->siteID, c.siteID) << c.json;
        EXPECT_EQ(record->inviteCode, c.inviteCode) << c.json;
        EXPECT_EQ(record->conversionData.value_or(""), c.json);
    }
    for (const char* bad : {"[]", "not json", R"({"media_source": 3})"})
        EXPECT_FALSE(AppsFlyerTrackerCallbacks::ParseConversion(bad).has_value()) << bad;
}

TEST_F(AttributionCallbacksTest, TheFirstAnswerOfAnUnknownInstallIsStoredReportedAndRaisedOnce) {
    callbacks->onConversionDataSuccess(R"({"media_source":"fb"})");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].channel, "fb");
    EXPECT_EQ(plat::Prefs::Current().GetString(DeviceText::kConversionChannelKey), "fb");
    EXPECT_EQ(analytics->Of("TrackJson", "af_conversion_data").size(), 1u);
    ASSERT_EQ(analytics->Of("TrackPairs", "af_channel").size(), 1u);
    EXPECT_EQ(analytics->Of("TrackPairs", "af_channel")[0].info, (EventInfo{{"channel", "fb"}}));
    EXPECT_EQ(*journal, CallJournal{"SendBaseEvent "});

    // A later answer: only the raw event.
    callbacks->onConversionDataSuccess(R"({"media_source":"other"})");
    callbacks->onConversionDataFail("late failure");
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "fb");
    EXPECT_EQ(analytics->Of("TrackJson", "af_conversion_data").size(), 2u);
}

TEST_F(AttributionCallbacksTest, AFailureIsRaisedButNeverStoredAndWithoutAppKeyNothingIsReported) {
    config->appKey.clear();
    callbacks->onConversionDataFail("timeout");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FALSE(raised[0].success);
    EXPECT_EQ(raised[0].errorMsg.value_or(""), "timeout");
    EXPECT_FALSE(plat::Prefs::Current().HasKey(DeviceText::kConversionRecordKey));
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(analytics->Of("TrackPairs").empty());

    callbacks->onConversionDataSuccess(R"({"media_source":"fb"})");
    EXPECT_EQ(raised.size(), 2u); // still unknown, so the answer counts
    EXPECT_TRUE(journal->empty());
}

TEST_F(AttributionCallbacksTest, AnEmptyAnswerIsIgnoredAndAnUnreadableOneIsRaisedAsAFailure) {
    callbacks->onConversionDataSuccess("");
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(analytics->rows.empty());
    callbacks->onConversionDataSuccess("{broken");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_FALSE(raised[0].success);
    EXPECT_FALSE(plat::Prefs::Current().HasKey(DeviceText::kConversionRecordKey));
}

TEST_F(AttributionCallbacksTest, InviteLinksComeFromTheSdkOnceAndThenFromThePreferences) {
    std::vector<std::optional<std::string>> links;
    auto record = [&](const std::optional<std::string>& link) { links.push_back(link); };
    AppsFlyerTrackerCallbacks::GenerateInviteLink("", "CODE1", record);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_FALSE(links[0].has_value());

    auto& sdk = plat::AttributionSdk::Shared();
    AppsFlyerTrackerCallbacks::GenerateInviteLink("L1", "CODE1", record);
    ASSERT_TRUE(Pump([&] { return links.size() == 2; }, 500));
    EXPECT_EQ(links[1].value_or(""), "https://tapblast.onelink.me/L1?invite_code=CODE1");
    EXPECT_EQ(sdk.inviteLinkRequests(), 1);

    AppsFlyerTrackerCallbacks::GenerateInviteLink("L1", "CODE1", record);
    ASSERT_EQ(links.size(), 3u); // answered at once
    EXPECT_EQ(links[2], links[1]);
    EXPECT_EQ(sdk.inviteLinkRequests(), 1);

    // Extras shape the cache key: a new link is asked for.
    AppsFlyerTrackerCallbacks::GenerateInviteLink("L1", "CODE1", std::map<std::string, std::string>{{"k", "v"}},
                                                  record);
    ASSERT_TRUE(Pump([&] { return links.size() == 4; }, 500));
    EXPECT_EQ(sdk.inviteLinkRequests(), 2);
}

TEST_F(AttributionCallbacksTest, AFailedInviteLinkNeverCallsTheWaitingCallback) {
    plat::AttributionSimSettings sim;
    sim.inviteLinksFail = true;
    plat::AttributionSdk::Shared().Configure(sim);
    int calls = 0;
    AppsFlyerTrackerCallbacks::GenerateInviteLink("L1", "C", [&](const std::optional<std::string>&) { ++calls; });
    plat::AttributionSdk::Shared().WaitForWorkers();
    Pump([] { return plat::MainThreadQueue::Pending() == 0; }, 50);
    EXPECT_EQ(calls, 0);
}

// A waiting callback may ask for the next link at once: each link is still cached under its own request, and the
// first callback is not freed while it runs.
TEST_F(AttributionCallbacksTest, ACallbackThatAsksForTheNextLinkLeavesEachLinkUnderItsOwnKey) {
    std::vector<std::string> links;
    auto gone = std::make_shared<bool>(false);
    struct Sentinel {
        explicit Sentinel(std::shared_ptr<bool> f) : flag(std::move(f)) {}
        ~Sentinel() { *flag = true; }
        std::shared_ptr<bool> flag;
    };
    bool aliveAfterNextAsk = false;
    auto sentinel = std::make_shared<Sentinel>(gone);
    AppsFlyerTrackerCallbacks::GenerateInviteLink(
        "L1", "CODE1", [&links, &aliveAfterNextAsk, gone, sentinel](const std::optional<std::string>& link) {
            links.push_back(link.value_or(""));
            AppsFlyerTrackerCallbacks::GenerateInviteLink(
                "L1", "CODE2",
                [&links](const std::optional<std::string>& next) { links.push_back(next.value_or("")); });
            aliveAfterNextAsk = !*gone;
        });
    sentinel.reset();
    ASSERT_TRUE(Pump([&] { return links.size() == 2; }, 500));
    EXPECT_TRUE(aliveAfterNextAsk);
    EXPECT_EQ(links[0], "https://tapblast.onelink.me/L1?invite_code=CODE1");
    EXPECT_EQ(links[1], "https://tapblast.onelink.me/L1?invite_code=CODE2");
    EXPECT_EQ(plat::Prefs::Current().GetString("L1CODE1"), links[0]);
    EXPECT_EQ(plat::Prefs::Current().GetString("L1CODE2"), links[1]);
}
