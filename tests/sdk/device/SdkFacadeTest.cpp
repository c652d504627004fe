// The SDK facade's own logic: invitation codes, short links, the bound-invitee count and typed reads of module
// configuration, after a real start-up against the local backend.

#include "StartupHarness.h"

#include "sdk/backend/ProtocolConstants.h"

using namespace startup_test;
using namespace Tarnwick;

namespace {

// Every test here begins after a complete start-up, so `record` already holds a logged-in account
// and the value service runs on the configuration built below.
class SdkFacadeTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The packaged value configuration, forced, with one module of typed texts.
        auto authored = nlohmann::ordered_json::parse(testing_support::ReadFixture("rewards/value_config.json"));
        // The JSON library turns a braced list of pairs that each begin with a string into an
        // object, and any other list into an array. So `extraJson` becomes an object here, while
        // {4, 5} stays an array.
        authored["moduleConfigs"].push_back(
            {{"name", "typed"},
             {"total", -1},
             {"lifeType", 3},
             {"isWithholding", 0},
             {"extraJson",
              {{"twelve", "12"}, {"letters", "abc"}, {"ratio", "2.5"}, {"flag", true}, {"list", {4, 5}}}}});
        // The extra text is empty, which gives the tests a module that exists but has nothing to
        // read from.
        authored["moduleConfigs"].push_back(
            {{"name", "bare"}, {"total", -1}, {"lifeType", 3}, {"isWithholding", 0}, {"extraJson", ""}});
        // The backend started below serves the plain fixture configuration. Without forcing the
        // local one, the two modules added here would not be the ones in use.
        config->forceLocalValueConfig = true;
        config->localValueConfig = Oriel::ValueConfigText::Encode(authored).value_or("");
        // The backend comes first because starting it writes the server address that Init needs
        // into `config`.
        StartBackend();
        Init();
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // finished start-up and a non-empty account.
        ASSERT_TRUE(RunToCompletion());
        ASSERT_FALSE(record.uk.value_or("").empty());
    }
};

} // namespace

TEST_F(SdkFacadeTest, InvitationCodesOfTheWrongLengthFailAtOnceWithoutARequest) {
    struct Case {
        const char* code;
        bool sent;
    };
    // Lengths 5, 9 and 0 are refused, 6 and 8 are sent, which covers both ends of the range. The
    // last code has 6 characters but 7 bytes in UTF-8, and lies inside the range by either count.
    const Case cases[] = {{"ABCDE", false}, {"ABCDEFGHI", false}, {"", false},
                          {"ABCDEF", true}, {"ABCDEFGH", true},   {"ÄBCDEF", true}};
    const std::string path(Protocol::kPathInvitation);
    for (const auto& c : cases) {
        // The request counter runs on through all the rows, so each row compares the difference
        // and not the total.
        const int before = backend->Requests(path);
        std::optional<std::pair<bool, std::string>> answer;
        SDK::BindInvitationCode(c.code, [&](bool ok, std::string msg) { answer.emplace(ok, msg); });
        if (!c.sent) {
            // Nothing has been pumped yet: a refused code must be answered before
            // BindInvitationCode returns.
            ASSERT_TRUE(answer.has_value()) << c.code;
            EXPECT_EQ(*answer, std::make_pair(false, std::string(SDK::kMsgInviteCodeFormat))) << c.code;
        } else {
            ASSERT_TRUE(Pump([&] { return answer.has_value(); })) << c.code;
            EXPECT_FALSE(answer->first) << c.code; // nobody has these codes
        }
        EXPECT_EQ(backend->Requests(path) - before, c.sent ? 1 : 0) << c.code;
    }
}

TEST_F(SdkFacadeTest, AShortLinkCarriesTheInvitationCodeAndAFailedOneIsEmpty) {
    std::optional<std::string> link;
    SDK::FetchShort("https://example.com/invite", [&](std::string l) { link = l; });
    ASSERT_TRUE(Pump([&] { return link.has_value(); }));
    EXPECT_NE(link->find("/s/"), std::string::npos) << *link;
    // If the account had no invitation code, the expected ending would become "?ID=?" and the
    // check would fail instead of passing on an empty code.
    EXPECT_TRUE(link->ends_with("?ID=" + record.inviteCode.value_or("?"))) << *link;

    // Cleared so that the next Pump waits for the second answer; the first link would otherwise
    // end it at once.
    link.reset();
    SDK::FetchShort("", [&](std::string l) { link = l; }); // the backend refuses an empty URL
    ASSERT_TRUE(Pump([&] { return link.has_value(); }));
    EXPECT_EQ(*link, "");
}

TEST_F(SdkFacadeTest, TheBoundInviteeCountIsReadFromTheReply) {
    std::optional<std::pair<bool, int>> count;
    SDK::FetchBindSubCnt(1, [&](bool ok, int n) { count.emplace(ok, n); });
    ASSERT_TRUE(Pump([&] { return count.has_value(); }));
    // The flag is compared along with the number, because a fresh account's count is 0 and a zero
    // alone would not show that the reply was read.
    EXPECT_EQ(*count, std::make_pair(true, 0));
}

TEST_F(SdkFacadeTest, ModuleConfigurationIsReadByType) {
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("typed", "twelve"), 12);
    // Text is converted to the requested type: "12" gives 12 above, while "abc" does not read as a
    // number and gives 0, the same result as a key that is missing.
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("typed", "letters"), 0);
    EXPECT_EQ(SDK::GetConfigFromExtra<std::string>("typed", "letters"), "abc");
    EXPECT_FLOAT_EQ(SDK::GetConfigFromExtra<float>("typed", "ratio"), 2.5f);
    EXPECT_DOUBLE_EQ(SDK::GetConfigFromExtra<double>("typed", "ratio"), 2.5);
    EXPECT_TRUE(SDK::GetConfigFromExtra<bool>("typed", "flag"));
    EXPECT_EQ(SDK::GetConfigFromExtra<std::vector<int>>("typed", "list"), (std::vector<int>{4, 5}));
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("mainViewAdReward", "levelBegin"), 3);
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("gameCommon", "maxLevel"), 500); // extra given as text
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("typed", "missing"), 0);

    // Capturing starts only here, so the single line counted below comes from the read of the
    // module without extra configuration.
    testing_support::LogCapture log;
    EXPECT_EQ(SDK::GetConfigFromExtra<int>("bare", "anything"), 0);
    EXPECT_EQ(log.Count("Oriel:未能找到bare的拓展配置"), 1);
}

TEST_F(SdkFacadeTest, ValueServiceCallsGoThroughAndTheirBalancesReachTheRecord) {
    // The record holds the balances of the value service's login.
    EXPECT_EQ(record.balanceInfos.size(), SDK::FetchBalances().size());
    // The test measures a change, so it holds whatever balance the account started with.
    const auto before = SDK::FetchBalance(8, 0).amount;
    std::optional<Oriel::SettleResponseBean> settled;
    SDK::Increase(8, 0, 1.5, [&](const Oriel::SettleResponseBean& r) { settled = r; });
    // Checked without pumping, so the settlement has to be reported inside Increase.
    ASSERT_TRUE(settled.has_value());
    EXPECT_DOUBLE_EQ(SDK::FetchBalance(8, 0).amount, before + 1.5);
    EXPECT_EQ(SDK::GetExtraJson("mainViewAdReward"), R"({"levelBegin":3})");
}

TEST_F(SdkFacadeTest, AnAttributionOnlyRecordCanStillStartTheValueService) {
    UserInfo loose;
    int calls = 0;
    // `loose` has no account id, and the value service is already running from SetUp. The callback
    // must still run, exactly once and before InitOriel returns.
    SDK::InitOriel(loose, [&](UserInfo&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

// Texts from the player or the game may be broken UTF-8: the request still goes out (the bad bytes replaced) and
// answers, instead of the JSON writer throwing out of the SDK.
TEST_F(SdkFacadeTest, TextsThatAreNotUtf8StillMakeARequestThatAnswers) {
    // None of these bytes may occur in UTF-8. There are six of them because shorter invitation
    // codes are refused before a request is made.
    const std::string broken = "\xff\xfe\xfd\xfc\xfb\xfa";
    std::optional<bool> bound;
    EXPECT_NO_THROW(SDK::BindInvitationCode(broken, [&](bool ok, std::string) { bound = ok; }));
    ASSERT_TRUE(Pump([&] { return bound.has_value(); }));
    EXPECT_FALSE(*bound);

    std::optional<std::string> link;
    // The bad bytes sit at the end of an otherwise valid URL, so here the backend accepts the
    // request and a real link comes back.
    EXPECT_NO_THROW(SDK::FetchShort("https://example.com/" + broken, [&](std::string l) { link = l; }));
    ASSERT_TRUE(Pump([&] { return link.has_value(); }));
    EXPECT_NE(link->find("/s/"), std::string::npos) << *link;
}
