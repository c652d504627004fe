// The wire records: member order, what is and is not sent, start values kept over nulls and gaps, and replies
// of the wrong shape refused.

#include "platform/sys/Random.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/ResponseRecords.h"

#include <gtest/gtest.h>

using namespace Tarnwick;

namespace {
// Checks how records turn into JSON text with RecordText and how reply texts fill records with
// ParseRecord. Most expectations are exact strings, so a change in member order, number format or
// start value fails here. The fixture scripts the shared random source, because some records take
// a random value when they are constructed; the script must therefore be in place before a test
// creates its first record.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Random::Shared().UseScript({123456}); }
    void TearDown() override { plat::Random::ResetShared(); }
};
} // namespace

TEST_F(RecordsTest, WriteOnlyRandomIsNeverSentButAReadableOneIs) {
    StrategyRequestBean strategy;
    // The value is already set by construction, so its absence from the text below comes from the
    // writer and not from an empty member.
    EXPECT_EQ(strategy.random, "123456");
    const Json j = Json::parse(RecordText(strategy));
    EXPECT_FALSE(j.contains("random"));
    EXPECT_EQ(j.begin().key(), "biz_codes"); // declaration order
    // The sixteen members leave out random; a member added to the record changes this count.
    EXPECT_EQ(j.size(), 16u);
    EXPECT_EQ(RecordText(RandomRequestBean{}), R"({"random":"123456"})");
    EXPECT_FALSE(Json::parse(RecordText(Send_BI_Data{})).contains("random"));
}

TEST_F(RecordsTest, RequestsAreCompactJsonInDeclarationOrderWithNullsForAbsentValues) {
    // The text is an owning string because RecordText's result is a temporary; a plain pointer to
    // it would dangle once the table is built.
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    GameRequestBean game;
    game.game = "spin";
    game.cached = AdInfo{};
    // Inserted b before a, and expected in that order: the map must not sort its keys.
    game.exts = StringMap{{"b", "2"}, {"a", "1"}};
    FirebaseNotificationRequestBean push;
    // The nearest float to 0.1, widened to double, would print as 0.10000000149011612; the
    // expected text asks for the short form of the float.
    push.delay = 0.1f;
    push.id = "abc";
    WithdrawApplyRequest apply;
    apply.total = 1.5;
    // An empty text is a value and is sent as "", while the text members left unset are sent as
    // null.
    apply.shoukuanren = "";
    const Case cases[] = {
        {"login", RecordText(LoginRequestBean{}),
         R"({"google_id":null,"oaid":null,"bid":null,"android_id":null,"imei":null,"country":null,"shiqu":null,"idfa":null,"idfv":null})"},
        {"game", RecordText(game),
         R"({"game":"spin","cached":{"interstitial":1,"video":1,"native":1},"props":null,"exts":{"b":"2","a":"1"}})"},
        {"float written short", RecordText(push),
         R"({"appid":null,"token":null,"delay":0.1,"body":null,"data":null,"title":null,"id":"abc"})"},
        {"withdrawal", RecordText(apply),
         R"({"zichanleixing":0,"total":1.5,"zhifufangshi":null,"shoukuanzhanghao":null,"shoukuanren":"","tixianleixing":0,"disanfangzhanghuleixing":null,"gerenshibiehao":null})"},
        {"pay starts", RecordText(AccountPayRequest{}),
         R"({"currency":null,"shijianbianma":"tw_evt_","shijian":"tw_","total":0.0,"extra":0})"},
        {"empty record", RecordText(PYXRequestExtendBean{}), "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST_F(RecordsTest, RepliesKeepStartValuesForNullsAndGapsAndDropUnknownMembers) {
    WithdrawLimitResponse limits;
    // The two rows cover both ways to miss a value: the first has a null symbol, the second has
    // none at all, and each must end with the start value.
    ASSERT_TRUE(
        ParseRecord(R"({"code":0,"extra":[1,2],"data":{"CASH":[{"symbol":null,"total":2},{"cost":5}]}})", limits));
    ASSERT_TRUE(limits.data && limits.data->CASH);
    ASSERT_EQ(limits.data->CASH->size(), 2u);
    EXPECT_EQ((*limits.data->CASH)[0].symbol, "$");
    EXPECT_FLOAT_EQ((*limits.data->CASH)[0].total, 2.0f);
    EXPECT_EQ((*limits.data->CASH)[1].symbol, "$");
    EXPECT_EQ((*limits.data->CASH)[1].cost, 5);
    // A list that the reply does not mention stays unset, which differs from an empty list.
    EXPECT_FALSE(limits.data->COIN);

    MicroWithdrawResponse micro;
    ASSERT_TRUE(
        ParseRecord(R"({"code":0,"data":[{"total":9}],"COMPLEX":[{"total":0.5,"zhifufangshi":"pix"}]})", micro));
    // COMPLEX stands beside data in the reply, not inside it, and is read from there.
    ASSERT_TRUE(micro.COMPLEX);
    EXPECT_EQ((*micro.COMPLEX)[0].zhifufangshi, "pix");

    BaseJsonResponseBean free;
    ASSERT_TRUE(ParseRecord(R"({"code":0,"data":{"nested":[1,{"x":null}]}})", free));
    EXPECT_EQ(free.data.dump(), R"({"nested":[1,{"x":null}]})"); // any JSON kept as it came

    PYXLoginResponse onlyCode;
    ASSERT_TRUE(ParseRecord(R"({"code":0})", onlyCode));
    EXPECT_FALSE(onlyCode.data);
    EXPECT_FALSE(onlyCode.msg);
}

TEST_F(RecordsTest, RepliesOfTheWrongShapeAreRefused) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The line between accepted and refused is whether the value survives the conversion: 1.0 is
    // exactly 1, while 1.5 would lose its fraction and 99999999999 exceeds 2147483647, the largest
    // 32-bit int.
    const Case cases[] = {
        {R"({"code":"12"})", true}, // numeric text reads as a number
        {R"({"code":1.0})", true},  // a whole number in float form
        {R"({"code":1.5})", false},
        {R"({"code":99999999999})", false}, // out of int range
        {R"({"code":"zero"})", false},
        {R"({"code":0,"data":"text"})", false},            // a record expected
        {R"({"code":0,"data":{"access_token":7}})", true}, // a number where text is expected reads as its text
        {R"({"code":0,"data":{"zhanghuyue":{}}})", false},
        {R"([])", false},
        {R"(not json)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that nothing read from one text can reach the next.
        PYXLoginResponse r;
        EXPECT_EQ(ParseRecord(c.text, r), c.ok) << c.text;
    }
    PYXLoginResponse r;
    ASSERT_TRUE(ParseRecord(R"({"code":0,"data":{"access_token":7}})", r));
    EXPECT_EQ(r.data->access_token, "7");
}

TEST_F(RecordsTest, DeeplyNestedTextsAreRefusedBeforeParsing) {
    // The brackets balance and the text is valid JSON, so only its depth can cause the refusal:
    // 100 arrays inside two objects make 102 levels.
    const std::string deep =
        "{\"code\":0,\"data\":{\"extensions\":" + std::string(100, '[') + std::string(100, ']') + "}}";
    PYXLoginResponse r;
    EXPECT_FALSE(ParseRecord(deep, r));
    const std::string quoted = "{\"code\":0,\"msg\":\"" + std::string(100, '[') + "\"}";
    EXPECT_TRUE(ParseRecord(quoted, r)); // brackets inside strings do not count
}

TEST_F(RecordsTest, QueryableRecordsAreTheAllPropertyOnes) {
    // The trait is a compile-time constant. It separates records that may be sent as a GET query
    // from those that may not: the readable random counts as queryable here, the write-only one
    // does not.
    EXPECT_TRUE(record_json::IsQueryable<RandomRequestBean>::value);
    EXPECT_TRUE(record_json::IsQueryable<GetWithdrawRecordRes>::value);
    EXPECT_TRUE(record_json::IsQueryable<UpdateFirebaseTokenBean>::value);
    EXPECT_FALSE(record_json::IsQueryable<StrategyRequestBean>::value);
    EXPECT_FALSE(record_json::IsQueryable<LoginRequestBean>::value);
}
