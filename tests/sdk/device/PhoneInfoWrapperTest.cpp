// The device facade: provider choice, the desktop and iOS unique-id flows, and the stored attribution record.

#include "StartupHarness.h"

#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/WindowPhoneInfo.h"

using namespace startup_test;
using namespace Tarnwick;

namespace {

using PhoneInfoWrapperTest = StartupFixture;

// Reads the preference itself instead of asking the facade, so a test can compare what was written
// with what the facade answers. The result is empty when the text does not read as a record.
std::optional<UniqueIDData> StoredIds() {
    return ReadUniqueIDData(plat::Prefs::Current().GetString(DeviceText::kUniqueIdKey));
}

} // namespace

TEST_F(PhoneInfoWrapperTest, DesktopFirstStartMakesBothIdsBeforeGetUniqueIdReturnsAndKeepsThemAfter) {
    int calls = 0;
    // No frame is stepped before the count is checked, so on the desktop the callback has to run
    // inside this call.
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    const auto stored = StoredIds();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->GAID.size(), 16u);
    EXPECT_EQ(stored->BID.size(), 36u);
    EXPECT_EQ(PhoneInfoWrapper::gaid().value_or(""), stored->GAID);
    EXPECT_EQ(PhoneInfoWrapper::batid().value_or(""), stored->BID);

    // A new process: the same ids come back from the record, no new text is drawn.
    PhoneInfoWrapper::Reset();
    // Ids drawn again would now come from this script instead of the seeded generator, so the
    // equal ids below have to come from the stored record.
    plat::Random::Shared().UseScript({3});
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(PhoneInfoWrapper::gaid().value_or(""), stored->GAID);
    EXPECT_EQ(PhoneInfoWrapper::batid().value_or(""), stored->BID);
    EXPECT_EQ(StoredIds()->GAID, stored->GAID);
}

TEST_F(PhoneInfoWrapperTest, DesktopReadUniqueTakesOnlyAMarkedTwoPartText) {
    struct Case {
        const char* answer;
        const char* storedGaid;
        const char* expectedGaid;
    };
    const Case cases[] = {
        {"desktop:abc", "", "abc"},    // the generated form
        {"desktop:abc", "old", "abc"}, // a new answer replaces the stored id
        {"abc", "old", "old"},         // no marker
        {"desktop:a:b", "old", "old"}, // three parts
        {"phone:abc", "old", "old"},   // two parts, no marker
    };
    // Preferences and facade are both wiped for each row, because either could carry the ids of
    // the row before.
    for (const auto& c : cases) {
        plat::Prefs::Reset();
        PhoneInfoWrapper::Reset();
        // An empty `storedGaid` writes no record at all, so the first row starts with the key
        // missing. The other rows start with GAID "old" and an empty BID.
        if (*c.storedGaid)
            plat::Prefs::Current().SetString(DeviceText::kUniqueIdKey, ToJsonText(UniqueIDData{c.storedGaid, ""}));
        WindowPhoneInfo provider;
        provider.ReadUnique(c.answer);
        const auto stored = StoredIds();
        ASSERT_TRUE(stored.has_value()) << c.answer;
        EXPECT_EQ(stored->GAID, c.expectedGaid) << c.answer;
        EXPECT_EQ(stored->BID.size(), 36u) << c.answer; // made when empty, whatever the answer
    }
}

TEST_F(PhoneInfoWrapperTest, AnUnreadableStoredIdRecordCountsAsAbsent) {
    // In turn: text that is no JSON, JSON that is not an object, a member of the wrong type, and
    // an object cut off before its closing brace.
    for (const char* bad : {"not json", "[1,2]", R"({"GAID": 5})", R"({"GAID": "x")"}) {
        plat::Prefs::Reset();
        PhoneInfoWrapper::Reset();
        plat::Prefs::Current().SetString(DeviceText::kUniqueIdKey, bad);
        int calls = 0;
        PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
        EXPECT_EQ(calls, 1) << bad;
        ASSERT_TRUE(StoredIds().has_value()) << bad;
        // A length of 16 is that of a generated id, so the broken text has been replaced by a
        // fresh record and the "x" of the last case was not kept.
        EXPECT_EQ(StoredIds()->GAID.size(), 16u) << bad;
    }
}

TEST_F(PhoneInfoWrapperTest, TheAttributionRecordDefaultsUnstoredAndIsStoredWholeWhenWritten) {
    ConversionData& fresh = PhoneInfoWrapper::conversionData();
    EXPECT_EQ(fresh.channel, "unknown");
    EXPECT_TRUE(IsUnknown(fresh));
    // A stored record lets a later start-up move on without the attribution answer, so merely
    // reading the default must leave no key behind.
    EXPECT_FALSE(plat::Prefs::Current().HasKey(DeviceText::kConversionRecordKey));

    ConversionData known;
    known.channel = "tiktok_int";
    known.agency = "none";
    known.siteID = "s1";
    known.conversionData = R"({"media_source":"tiktok_int"})";
    // The setter shares its name with the getter. It writes two keys: the channel alone and the
    // whole record.
    PhoneInfoWrapper::conversionData(known);
    EXPECT_EQ(plat::Prefs::Current().GetString(DeviceText::kConversionChannelKey), "tiktok_int");
    // `success` and `errorMsg` were not set above, so they show their defaults. Unset texts are
    // written as null instead of being left out, and the attribution JSON stays a string inside
    // the record, hence the escaped quotes.
    EXPECT_EQ(plat::Prefs::Current().GetString(DeviceText::kConversionRecordKey),
              R"({"success":true,"errorMsg":null,"conversionData":"{\"media_source\":\"tiktok_int\"}",)"
              R"("channel":"tiktok_int","agency":"none","siteID":"s1","inviteCode":null})");

    PhoneInfoWrapper::Reset(); // a new process reads it back
    const ConversionData& read = PhoneInfoWrapper::conversionData();
    EXPECT_EQ(read.channel, "tiktok_int");
    EXPECT_EQ(read.siteID.value_or(""), "s1");
    EXPECT_FALSE(read.inviteCode.has_value());
}

TEST_F(PhoneInfoWrapperTest, UnknownTestFillsAnEmptyChannelAndAnUnreadableStoredRecordGivesTheDefault) {
    ConversionData empty;
    empty.channel = "";
    // The test is not a pure question: it writes "unknown" into an empty channel of its argument,
    // so a caller's record can change here.
    EXPECT_TRUE(IsUnknown(empty));
    EXPECT_EQ(empty.channel, "unknown");
    ConversionData organic;
    organic.channel = "Organic";
    EXPECT_FALSE(IsUnknown(organic));

    // The facade has loaded no record yet in this test, so the next call has to read this text,
    // where a number stands in place of the channel text.
    plat::Prefs::Current().SetString(DeviceText::kConversionRecordKey, R"({"channel": 7})");
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "unknown");
}

TEST_F(PhoneInfoWrapperTest, ReviewAndMailBeforeAnyProviderDoNothingAndTheDesktopReviewIsReported) {
    testing_support::LogCapture log;
    // SetUp has reset the facade and these two calls make no provider, so they return without a
    // log line.
    PhoneInfoWrapper::ShowAppReview();
    PhoneInfoWrapper::sendMail("a@b.c", "s", "c", std::nullopt);
    EXPECT_FALSE(log.Contains("not implemented"));
    PhoneInfoWrapper::gaid(); // makes the desktop provider
    PhoneInfoWrapper::ShowAppReview();
    EXPECT_TRUE(log.Contains("not implemented"));
}

TEST_F(PhoneInfoWrapperTest, TheFacadeKeepsItsOwnValuesAndTheDesktopAnswersFixedOnes) {
    EXPECT_FALSE(PhoneInfoWrapper::afInstaller().has_value());
    EXPECT_FALSE(PhoneInfoWrapper::isChannelAgency());
    EXPECT_FALSE(PhoneInfoWrapper::idfa().has_value()); // absent, not empty
    // The fallback "x" tells a present but empty text from an absent one: an absent value would
    // give "x" and fail.
    EXPECT_EQ(PhoneInfoWrapper::imei().value_or("x"), "");
    EXPECT_EQ(PhoneInfoWrapper::pkgName().value_or(""), std::string(DeviceText::kPackageName));
    EXPECT_EQ(PhoneInfoWrapper::VersionName().value_or(""), std::string(DeviceText::kVersionName));
    EXPECT_FALSE(PhoneInfoWrapper::isVpn());
    const auto facts = CurrentDeviceFacts();
    EXPECT_EQ(facts.country.value_or(""), "US");
    EXPECT_FALSE(facts.android);
}

TEST_F(PhoneInfoWrapperTest, TheIosProviderWaitsForTheNativeIdAndCallsBackOnEveryAnswer) {
    PhoneInfoWrapper::Reset();
    // The platform is chosen before GetUniqueId, because the provider made for that call depends
    // on it.
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::IPhone);
    int calls = 0;
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    plat::GameObject* object = plat::GameObject::Find("IOSPhoneInfo");
    ASSERT_NE(object, nullptr);
    // The provider lives as a component on a named game object. The test plays the native side by
    // calling its handlers directly.
    auto* ios = object->GetComponent<IOSPhoneInfo>();
    ASSERT_NE(ios, nullptr);
    ios->OnGetIDFA("idfa-1");
    // The callback is kept after the first answer, so a second one runs it again and replaces the
    // IDFA.
    ios->OnGetIDFA("idfa-2");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(PhoneInfoWrapper::idfa().value_or(""), "idfa-2");
    EXPECT_EQ(PhoneInfoWrapper::gaid().value_or("x"), "");
    EXPECT_EQ(PhoneInfoWrapper::userAgent().value_or(""), "iphone");

    std::vector<std::pair<bool, std::string>> shares;
    // One callback serves both outcomes and stays registered after the first: true for a completed
    // share, false for a cancelled one, each with the type it was given.
    IOSPhoneInfo::Share("s", "c", "", [&](bool done, const std::string& type) { shares.emplace_back(done, type); });
    ios->OnShareComplete("mail");
    ios->OnShareCancel("chat");
    EXPECT_EQ(shares, (std::vector<std::pair<bool, std::string>>{{true, "mail"}, {false, "chat"}}));
}
