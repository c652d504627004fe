// The local backend's request handling without HTTP: what it refuses and with which status, and what each service
// call stores and answers.

#include "server/Backend.h"
#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestRandom.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/StringCategory.h"
#include "server/BackendServer.h"
#include "server/BackendHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

using namespace tapblast::server;
using Tarnwick::Json;

namespace {

// Drives the backend's handler in process, mostly through a fixture that builds a fresh backend
// over an in-memory store for each test. Requests are encrypted, signed and given credentials as a
// client would, then passed to the handler; the decrypted envelope is checked, and often the store
// is read directly to see what was really kept. Refusals of the request itself show up as the HTTP
// status, while business failures come back with status 200 and a non-zero code. Further tests
// call the store directly with scripted random bytes, and the last one goes through a real
// loopback socket.
constexpr const char* kContent = R"({
  "strategies": {"TarnwickSdk": {"vid": "v1", "fields": [{"fkey": "value_config", "fvalue": "$valueConfig"}]},
                 "Broken": 5},
  "gameConfigs": {"adHelp": {"enable": true}},
  "withdrawLimits": {"CASH": [{"zhifufangshi": "paypal", "total": 0.1}], "COIN": "wrong kind"},
  "microWithdraw": [{"total": 0.25, "zhifufangshi": "paypal"}]
})";

// The harness is a base class, so test bodies call Request, Post and Login directly. They need the
// backend that SetUp makes, because requests are encrypted with that backend's own key.
class BackendTest : public ::testing::Test, protected BackendHarness {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        BackendContent content;
        // Parse must accept this content although "Broken" is a number and "COIN" a string:
        // entries of the wrong kind are dealt with when they are served. The second argument is
        // the text that replaces $valueConfig.
        ASSERT_TRUE(content.Parse(kContent, "VALUE-CONFIG-TEXT"));
        Make(BackendSettings{}, std::move(content));
    }
    void TearDown() override { plat::Log::Reset(); }
};

} // namespace

// Each case takes a request that would pass and spoils one part of it, so the status can be put
// down to that part alone.
TEST_F(BackendTest, RefusesWhatItCannotTrustWithAnEncryptedErrorEnvelope) {
    struct Case {
        const char* name;
        std::function<void(IncomingRequest&)> spoil;
        int status;
    };
    const Case cases[] = {
        {"unknown path", [](IncomingRequest& r) { r.path = "/admin"; }, 404},
        {"near miss of the doubled path", [](IncomingRequest& r) { r.path = "/game/a/b/doubled"; }, 404},
        {"other method", [](IncomingRequest& r) { r.method = "PUT"; }, 405},
        {"no credentials", [](IncomingRequest& r) { r.authorization.clear(); }, 401},
        {"wrong secret",
         [](IncomingRequest& r) { r.authorization = RequestDecoder::AuthorizationFor(kDefaultAppKey, "x"); }, 401},
        {"signature of another text", [](IncomingRequest& r) { r.sign = Tarnwick::StringCategory::MD5("{}"); }, 403},
        {"no signature", [](IncomingRequest& r) { r.sign.clear(); }, 403},
        {"plain body", [](IncomingRequest& r) { r.body = R"({"bid":"x"})"; }, 400},
        {"another key",
         [](IncomingRequest& r) {
             // The text is the one the signature was made for; just the key differs. The 400
             // therefore comes from decryption, not from the signature check, which would answer
             // 403.
             r.body = Tarnwick::PayloadCipher::EntryData(R"({"bid":"x"})", "https://other.net",
                                                         Tarnwick::PayloadCipher::EntryType::AES);
         },
         400},
        {"truncated cipher text", [](IncomingRequest& r) { r.body.resize(r.body.size() - 4); }, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's damage does not carry over into the next.
        IncomingRequest in = Request("/user/login", R"({"bid":"x"})");
        c.spoil(in);
        // Call also fails the test when the reply does not decrypt, so refusals are held to the
        // same encryption as successes.
        const Json envelope = Call(in, c.status);
        // For these refusals the envelope repeats the HTTP status. Business failures differ: they
        // keep status 200 and carry codes such as 1003.
        EXPECT_EQ(envelope["code"], c.status);
        EXPECT_TRUE(envelope["msg"].is_string());
    }
    // A body that decrypts and is signed but is not a JSON object.
    for (const std::string& text : {std::string("[1,2]"), std::string("not json"), std::string(300, '[')}) {
        // The trace is cut to ten characters because the third text is 300 opening brackets, a
        // deep nesting that is never closed.
        SCOPED_TRACE(text.substr(0, 10));
        EXPECT_EQ(Call(Request("/user/login", text), 400)["code"], 400);
    }
}

TEST_F(BackendTest, LoginFindsTheAccountByDeviceAndCountsItsDays) {
    const auto [uk, token] = Login("install-a");
    // The empty google_id is passed over and bid decides, which leads back to the first account.
    const Json again = Post("/user/login", R"({"google_id":"","bid":"install-a"})");
    EXPECT_EQ(again["data"]["uk"], uk);
    // Each of the two logins hands out a token of its own, even though the account is the same.
    EXPECT_NE(again["data"]["access_token"], token);
    // Still 1 after two logins: a second login on the same day adds no day.
    EXPECT_EQ(again["data"]["extensions"]["active_days"], 1);
    // The second request sent no country, so this is the one stored by the first login; a missing
    // value does not erase it.
    EXPECT_EQ(again["data"]["country"], "ID");
    // The first non-empty id names the device.
    const Json byGaid = Post("/user/login", R"({"google_id":"gaid-1"})");
    EXPECT_NE(byGaid["data"]["uk"], uk);
    // With no id at all there is no account to find or make. Post still expects HTTP 200, so this
    // is a business failure.
    EXPECT_NE(Post("/user/login", "{}")["code"], 0);
    // A value of the wrong kind is a business failure, not a crash.
    EXPECT_NE(Post("/user/login", R"({"bid":{"x":1}})")["code"], 0);
}

TEST_F(BackendTest, StrategyAndConfigurationServeTheContent) {
    // The list is split at commas and trimmed. Of its four pieces " TarnwickSdk " matches once
    // trimmed, "Broken" is not an object, one is empty and "Nope" is unknown, which leaves one
    // entry.
    const Json strategy = Post("/ab", R"({"biz_codes":" TarnwickSdk ,Broken,,Nope"})");
    ASSERT_EQ(strategy["code"], 0);
    // Fatal on purpose: the next check indexes element 0, which must exist.
    ASSERT_EQ(strategy["data"].size(), 1u); // an entry that is not an object is skipped
    EXPECT_EQ(strategy["data"][0]["fields"][0]["fvalue"], "VALUE-CONFIG-TEXT");
    // LocalValueConfig is not among the content's gameConfigs; it is answered with the value
    // configuration text itself. The list keeps the order of the request.
    const Json config = Post("/game/config", R"({"biz_codes":"LocalValueConfig,adHelp"})");
    ASSERT_EQ(config["data"]["list"].size(), 2u);
    EXPECT_EQ(config["data"]["list"][0]["config"], "VALUE-CONFIG-TEXT");
    EXPECT_EQ(config["data"]["list"][1]["id"], "adHelp");
    const Json limits = Post("/zhanghu/qiaduoshaofan", "{}", Login("l").second);
    EXPECT_EQ(limits["data"]["CASH"].size(), 1u);
    EXPECT_TRUE(limits["data"]["COIN"].is_array()); // the wrong kind in the content reads as none
}

// The steps run in order on one account, each starting from the balance the last one left: 0, 1.0,
// 1.0, 0.6, 0.6, 0.6, 0.35. Moving or removing a step changes the figures after it.
TEST_F(BackendTest, BalancesMoveThroughTransactionsAndWithdrawals) {
    const auto [uk, token] = Login("wallet");
    struct Step {
        const char* name;
        const char* path;
        std::string json;
        int code;
        // What the store must hold after the step. For a refused step it equals the previous
        // value.
        double balanceAfter;
    };
    const Step steps[] = {
        {"earn cash", "/zhanghu/jiaoyi", R"({"currency":"USD","total":1.0,"extra":0})", 0, 1.0},
        {"overspend refused", "/zhanghu/jiaoyi", R"({"currency":"USD","total":-5})", 1004, 1.0},
        {"withdraw", "/zhanghu/qiafan",
         R"({"zichanleixing":1,"total":0.4,"zhifufangshi":"paypal","shoukuanzhanghao":"a@b.c","shoukuanren":"","tixianleixing":0})",
         0, 0.6},
        {"withdraw too much", "/zhanghu/qiafan",
         R"({"zichanleixing":1,"total":0.7,"zhifufangshi":"paypal","shoukuanzhanghao":"a@b.c"})", 1004, 0.6},
        {"negative amount", "/zhanghu/qiafan", R"({"zichanleixing":1,"total":-1})", 1003, 0.6},
        {"micro, short form", "/zhanghu/gudingqiafan",
         R"({"zhifufangshi":"paypal","shoukuanzhanghao":"a","tixianleixing":6})", 0, 0.35},
    };
    // The last step sends no amount: the 0.25 comes from the content's microWithdraw entry for
    // paypal, so 0.6 becomes 0.35.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const Json reply = Post(s.path, s.json, token);
        EXPECT_EQ(reply["code"], s.code);
        // Read from the store rather than the reply, so a refusal that had already taken money
        // would be caught.
        const auto balances = backend->Store().Balances(uk);
        ASSERT_EQ(balances.size(), 1u);
        // Compared with a tolerance, since sums such as 1.0 - 0.4 - 0.25 are not exact in binary
        // floating point.
        EXPECT_NEAR(balances[0].second, s.balanceAfter, 1e-9);
    }
    // The same path as a withdrawal, but without a total it lists the records instead of taking
    // money.
    const Json records = Post("/zhanghu/qiafan", R"({"zichanleixing":1,"tixianleixing":0})", token);
    ASSERT_EQ(records["code"], 0);
    // Both successful withdrawals are listed, although the small one was made with tixianleixing 6
    // and this call asks for 0: here 0 does not narrow the list. Their sum is 0.4 + 0.25 = 0.65.
    ASSERT_EQ(records["data"]["list"].size(), 2u);
    EXPECT_NEAR(records["data"]["total"].get<double>(), 0.65, 1e-6);
    EXPECT_EQ(records["data"]["zhanghuyue"][0]["currency"], "USD");
    // Without a known token nothing moves.
    EXPECT_EQ(Post("/zhanghu/jiaoyi", R"({"currency":"USD","total":100})", "forged")["code"], 1002);
}

// A withdrawal names where the money goes and at least the smallest amount on offer; otherwise nothing is taken
// and nothing is recorded, whichever form of the call carries it.
TEST_F(BackendTest, AWithdrawalWithoutAMethodAnAccountOrTheSmallestAmountIsRefused) {
    const auto [uk, token] = Login("careless");
    // Enough money for every case below, so a refusal cannot be due to the balance. It also makes
    // sure there is a balance entry to index later.
    ASSERT_EQ(Post("/zhanghu/jiaoyi", R"({"currency":"USD","total":5.0})", token)["code"], 0);
    // Put together by hand because Request makes a POST with an encrypted body, while this one has
    // neither body nor query. It is still signed, over the empty text, and so gets past the
    // signature check to the withdrawal rules.
    IncomingRequest emptyGet;
    emptyGet.method = "GET";
    emptyGet.path = "/zhanghu/gudingqiafan";
    emptyGet.sign = Tarnwick::StringCategory::MD5("");
    emptyGet.authorization = RequestDecoder::AuthorizationFor(kDefaultAppKey, kDefaultAppSecret);
    emptyGet.accessToken = token;
    struct Case {
        const char* name;
        IncomingRequest request;
    };
    // The amount of 0.05 in the last case is below the 0.1 that the content's CASH limits offer;
    // the other cases lack a method, an account or both.
    const Case cases[] = {
        {"small withdrawal, empty body", Request("/zhanghu/gudingqiafan", "", token)},
        {"small withdrawal, empty object", Request("/zhanghu/gudingqiafan", "{}", token)},
        {"small withdrawal, a GET without data", emptyGet},
        {"small withdrawal, no account",
         Request("/zhanghu/gudingqiafan", R"({"zhifufangshi":"paypal","tixianleixing":6})", token)},
        {"no method", Request("/zhanghu/qiafan", R"({"zichanleixing":1,"total":1,"shoukuanzhanghao":"a@b.c"})", token)},
        {"no account", Request("/zhanghu/qiafan", R"({"zichanleixing":1,"total":1,"zhifufangshi":"paypal"})", token)},
        {"below the smallest option",
         Request("/zhanghu/qiafan",
                 R"({"zichanleixing":1,"total":0.05,"zhifufangshi":"paypal","shoukuanzhanghao":"a@b.c"})", token)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(c.request)["code"], 1003);
        // The store is checked after each case, as the code alone would not show whether money was
        // taken or a record written before the refusal.
        EXPECT_NEAR(backend->Store().Balances(uk)[0].second, 5.0, 1e-9);
        EXPECT_TRUE(backend->Store().Withdrawals(uk, 1, 0).empty());
        EXPECT_TRUE(backend->Store().Withdrawals(uk, 1, 6).empty());
    }
    // The smallest option itself is taken.
    EXPECT_EQ(Post("/zhanghu/qiafan",
                   R"({"zichanleixing":1,"total":0.1,"zhifufangshi":"paypal","shoukuanzhanghao":"a@b.c"})", token)["code"],
              0);
}

TEST_F(BackendTest, NotificationsInvitationsAndTheSmallAccountCalls) {
    const auto [uk, token] = Login("host");
    const auto [guestUk, guestToken] = Login("guest");
    // Taken from the store because Login returns just the key and the token.
    const std::string code = backend->Store().FindByUk(uk)->inviteCode;

    EXPECT_EQ(Post("/fb/submit", R"({"token":"push","id":"task-1","delay":30,"title":"t"})", token)["code"], 0);
    // Another account's task answers the same code as one already cancelled, and the attempt
    // leaves it in place: the owner's cancel on the next line still succeeds.
    EXPECT_EQ(Post("/fb/cancel", R"({"taskId":"task-1"})", guestToken)["code"], 1005); // not the guest's task
    EXPECT_EQ(Post("/fb/cancel", R"({"taskId":"task-1"})", token)["code"], 0);
    EXPECT_EQ(Post("/fb/cancel", R"({"taskId":"task-1"})", token)["code"], 1005); // already cancelled
    EXPECT_EQ(Post("/fb/submit", R"({"token":"push","id":"task-2","delay":-1})", token)["code"], 1003);

    // One's own code and an unknown code answer alike with 1006. Neither uses up the guest's
    // chance to accept an invitation, as the later valid call shows.
    EXPECT_EQ(Post("/game/new/invitation", R"({"code":")" + code + R"("})", token)["code"], 1006); // own code
    EXPECT_EQ(Post("/game/new/invitation", R"({"code":"NOPE99"})", guestToken)["code"], 1006);
    EXPECT_EQ(Post("/game/new/invitation", R"({"code":")" + code + R"("})", guestToken)["code"], 0);
    // An account that has accepted an invitation cannot accept again, even with the same code;
    // this has its own answer, 1007.
    EXPECT_EQ(Post("/game/new/invitation", R"({"code":")" + code + R"("})", guestToken)["code"], 1007);
    // One invited guest, although four invitation calls were made: refused and repeated ones are
    // not counted.
    EXPECT_EQ(Post("/game/taskearn/bindSubCnt", R"({"type":"1"})", token)["data"], 1);

    const Json link = Post("/ivt/createShort", R"({"longUrl":"https://tapblast.example/i?x=1"})", token);
    // rfind with position 0 looks for the prefix at the very start, so a result of 0 means "starts
    // with".
    EXPECT_EQ(link["data"].get<std::string>().rfind("http://127.0.0.1/s/", 0), 0u);
    EXPECT_EQ(Post("/ivt/createShort", R"({"longUrl":7})", token)["code"], 1003);

    EXPECT_EQ(Post("/fb/flash", R"({"gfbtoken":"g"})", token)["code"], 0);
    EXPECT_EQ(Post("/saveAfId", R"({"afId":"af"})", token)["code"], 0);
    // The encoded slash stays inside one path segment, so this matches the doubled path, whereas
    // /game/a/b/doubled with a real extra segment is refused with 404.
    EXPECT_EQ(Post("/game/spin%2F/doubled", R"({"game":"spin"})", token)["code"], 0);
    EXPECT_EQ(Post("/game/event/begin", R"({"game":"spin"})", token)["data"]["vid"], "spin-1");
    // Sent without a token: the account is named by the uk in the body, as in the pull that
    // follows.
    EXPECT_EQ(Post("/anticheat/collect", R"({"uk":")" + uk + R"(","user_info":{"level":3}})")["code"], 0);
    const Json verdicts = Post("/msg/pull", R"({"uk":")" + uk + R"(","msg_type":"anticheat_judge_result"})");
    EXPECT_EQ(verdicts["data"]["msg_type"], "anticheat_judge_result");
    EXPECT_EQ(verdicts["data"]["data"][0]["uk"], uk);
}

TEST_F(BackendTest, AGetQueryIsDecodedAndVerifiedLikeABody) {
    const auto [uk, token] = Login("getter");
    const std::string param = "zichanleixing=1&tixianleixing=0&";
    IncomingRequest in;
    in.method = "GET";
    in.path = "/zhanghu/qiafan";
    // The order matters: the signature covers the plain parameters, trailing "&" included, while
    // the query carries them encrypted and then made fit for a URL.
    in.queryToken = Tarnwick::StringCategory::URLSafe(backend->Decoder().Encrypt(param));
    in.sign = Tarnwick::StringCategory::MD5(param);
    in.authorization = RequestDecoder::AuthorizationFor(kDefaultAppKey, kDefaultAppSecret);
    in.accessToken = token;
    EXPECT_EQ(Call(in)["code"], 0);
    // The rest of the request is the one just accepted, so the 403 is due to the signature alone.
    in.sign = Tarnwick::StringCategory::MD5("zichanleixing=2&");
    EXPECT_EQ(Call(in, 403)["code"], 403);
    // Piece by piece: "b=" and a bare "c" both give an empty value, "=x" gives an empty key, and
    // the empty pieces left by "&&" are dropped.
    EXPECT_EQ(RequestDecoder::ParseQuery("a=1&b=&c&=x&&"), Json::parse(R"({"a":"1","b":"","c":"","":"x"})"));
}

// The embedded backend answers on its own threads while the game draws on the main thread: the records it decodes
// draw from the backend's own stream, so the game's draws neither race with it nor shift with its traffic.
TEST_F(BackendTest, HandlingDrawsNothingFromTheGamesRandomService) {
    // Installed before the login, so the draws of the login are counted along with those of the
    // calls below.
    plat::Random::Shared().UseScript({7, 8, 9});
    const auto [uk, token] = Login("device-random");
    const struct {
        std::string path, json;
    } calls[] = {
        {"/stat", R"({"db":"game","tb":"sdk_start","version":"1","logs":"a=1"})"},
        {"/ab", R"({"cc":"ID"})"},
        {"/game/event/begin", R"({"level":1})"},
        {"/zhanghu/jiaoyi", R"({"type":1})"},
        {"/msg/pull", "{}"},
    };
    // The business codes are not looked at, since some of these bodies are incomplete; what counts
    // is that each record is decoded.
    for (const auto& c : calls) Post(c.path, c.json, token);
    // A cast to a reference throws when the stream is not the scripted one, so the count below
    // cannot be read from the wrong source.
    auto& script = dynamic_cast<plat::ScriptedSource&>(plat::Random::Shared().Stream("sdk"));
    EXPECT_EQ(script.Draws(), 0u);
    // On the game's side a new record still draws from the shared stream.
    EXPECT_EQ(Tarnwick::NewRequestRandom(), "7");
    // The shared service belongs to the whole process; without the reset, later tests would draw
    // from this script.
    plat::Random::ResetShared();
}

TEST_F(BackendTest, ConcurrentLoginsOfOneDeviceMakeOneAccount) {
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes just its own element, so no lock is
    // needed.
    std::vector<std::string> uks(8);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([this, i, &uks] {
            const BackendReply reply = backend->Handle(Request("/user/login", R"({"bid":"shared-device"})"));
            bool ok = false;
            const std::string plain = Tarnwick::PayloadCipher::AesDecryptFromBase64(
                reply.body, backend->Decoder().Key(), backend->Decoder().Iv(), &ok);
            uks[static_cast<size_t>(i)] = Json::parse(plain)["data"]["uk"].get<std::string>();
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& uk : uks) EXPECT_EQ(uk, uks[0]);
}

// Logins that arrive together are written in one transaction: each answers its own account, one that fails is
// undone alone, and what a login answers is what the store holds.
TEST(BackendStoreLogins, ConcurrentLoginsShareCommitsAndAFailedOneIsUndoneAlone) {
    plat::Log::SetEcho(false);
    // Atomic because logins on several threads can reach the random source. It is declared before
    // the store, whose source refers to it, and so outlives it.
    std::atomic<int> draws{0};
    // Every seventh draw of the random source fails, so some logins of most batches fail.
    auto store = BackendStore::Open(":memory:", [&draws](unsigned char* out, size_t size) {
        // Draws 7, 14, 21 and so on fail; returning false is how the source reports that.
        if (++draws % 7 == 0) return false;
        return SystemRandomBytes(out, size);
    });
    ASSERT_TRUE(store);
    // Made at time 0, on day 0, while the threads log in at 86400, the start of day 1. The active
    // days checked at the end rest on this difference.
    const auto rich = store->Login("rich", "BR", 0); // the first draws never fail
    ASSERT_TRUE(rich);
    ASSERT_TRUE(store->AddBalance(rich->uk, 1, 2.5));
    constexpr int kThreads = 8, kPerThread = 150;
    struct Answer {
        std::string device;
        std::optional<Account> account;
    };
    // One list for each thread, made up front; a thread appends to its own list, so the answers
    // need no lock.
    std::vector<std::vector<Answer>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // New devices, one device all threads share, and one with a balance.
                const std::string device = i % 3 == 0   ? "shared"
                                           : i % 3 == 1 ? "rich"
                                                        : "new-" + std::to_string(t) + "-" + std::to_string(i);
                answers[static_cast<size_t>(t)].push_back({device, store->Login(device, "BR", 86400)});
            }
        });
    }
    for (auto& th : threads) th.join();
    int failed = 0, done = 0;
    std::map<std::string, std::string> ukOf;
    for (const auto& list : answers) {
        for (const auto& [device, account] : list) {
            if (!account) {
                ++failed;
                continue;
            }
            ++done;
            // emplace keeps the key seen first for a device and leaves it alone afterwards, so
            // every later answer is compared with the first.
            auto [it, first] = ukOf.emplace(device, account->uk);
            EXPECT_EQ(it->second, account->uk) << device << ": one device, one account";
            EXPECT_EQ(account->token.size(), 32u);
            if (device == "rich") {
                ASSERT_EQ(account->balances.size(), 1u);
                EXPECT_EQ(account->balances[0], (std::pair<int, double>{1, 2.5}));
            } else {
                EXPECT_TRUE(account->balances.empty()) << device;
            }
            // A new device's only login: its token is stored as answered.
            if (device.rfind("new-", 0) == 0) {
                const auto stored = store->FindByToken(account->token);
                ASSERT_TRUE(stored) << device;
                EXPECT_EQ(stored->uk, account->uk);
                EXPECT_EQ(stored->inviteCode, account->inviteCode);
            }
        }
    }
    // Guards the test itself: without a failed login, nothing would have been shown about undoing
    // one.
    EXPECT_GT(failed, 0);
    EXPECT_GT(done, failed);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
    // The active days moved on once for the day, however many logins of it were written together.
    std::optional<Account> later;
    // The source still fails every seventh draw, so a single attempt could hit a failure that has
    // nothing to do with the day count.
    for (int attempt = 0; attempt < 3 && !later; ++attempt) later = store->Login("rich", "BR", 86400 + 5);
    ASSERT_TRUE(later);
    // One day for the login at time 0 and one for day 1, although the threads made 400 attempts as
    // "rich" at 86400 and this login falls on the same day.
    EXPECT_EQ(later->activeDays, 2);
}

// A new account's invitation code (and key) that another account holds is drawn again, so a chance meeting of two
// draws never fails a login; a source that keeps giving the same code fails the login cleanly.
TEST(BackendStoreLogins, ATakenInvitationCodeIsDrawnAgain) {
    plat::Log::SetEcho(false);
    struct Case {
        int sameCodeDraws; // how many code draws give the same code
        bool secondLogsIn;
    };
    // With 2, the first login takes code draw one, the second meets the same code on draw two and
    // gets a new one on draw three. With 3 it must draw twice more. With 1000 the store gives up
    // and the login has no account.
    for (const Case c : {Case{2, true}, Case{3, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.sameCodeDraws);
        int codeDraws = 0;
        unsigned char counter = 0;
        auto store = BackendStore::Open(":memory:", [&](unsigned char* out, size_t size) {
            const bool code = size == 6; // the invitation code's draw
            // Early code draws are all zero bytes, which spell "AAAAAA". Other bytes come from a
            // rising counter, so tokens and keys differ and the code is what collides.
            for (size_t i = 0; i < size; ++i) out[i] = code && codeDraws < c.sameCodeDraws ? 0 : ++counter;
            // Counted after the bytes are filled, so exactly the first sameCodeDraws code draws,
            // over both logins together, give the same code.
            codeDraws += code ? 1 : 0;
            return true;
        });
        ASSERT_TRUE(store);
        const auto first = store->Login("first", "BR", 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->inviteCode, "AAAAAA");
        const auto second = store->Login("second", "BR", 0);
        EXPECT_EQ(second.has_value(), c.secondLogsIn);
        if (second) {
            EXPECT_NE(second->inviteCode, first->inviteCode);
        }
        // The first account must come through the collision unchanged, also when the second login
        // fails.
        const auto again = store->FindByToken(first->token);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->inviteCode, "AAAAAA");
    }
}

TEST_F(BackendTest, MissingContentAndStoreFilesFallBackWithoutStopping) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    BackendSettings settings;
    settings.contentPath = dir.File("nope.json");
    settings.valueConfigPath = dir.File("nope.txt");
    settings.dbPath = dir.File("store.sqlite");
    // Missing content is logged and the backend is still made. The store is different: when its
    // database cannot be opened, as with the missing folder below, Create answers null.
    auto made = Backend::Create(settings);
    ASSERT_TRUE(made);
    EXPECT_TRUE(log.Contains("content file"));
    EXPECT_TRUE(log.Contains("value configuration"));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("bad.json"), "[1"));
    // The file exists but its JSON is unfinished; loading it gives empty content instead of an
    // error.
    EXPECT_TRUE(BackendContent::Load(dir.File("bad.json"), "").Strategies().empty());

    settings.dbPath = dir.Path() + "/no/such/dir/store.sqlite";
    EXPECT_FALSE(Backend::Create(settings));
}

TEST(BackendServer, ListensOnLoopbackOnlyAndKeepsConnectionsAlive) {
    plat::Log::SetEcho(false);
    BackendSettings outside;
    outside.bindAddress = "0.0.0.0";
    BackendServer refused(outside);
    EXPECT_FALSE(refused.Start());

    BackendServer server(BackendSettings{});
    ASSERT_TRUE(server.Start());
    // The port is asked for after Start and used for the client, so the test depends on no fixed
    // number.
    ASSERT_GT(server.Port(), 0);
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
        auto res = client.Post("/no/such/path", "x", "text/plain");
        ASSERT_TRUE(res);
        // The request has no credentials, yet the answer is 404 and not 401: the path is judged
        // first.
        EXPECT_EQ(res->status, 404);
    }
    // 2u << 20 is 2 MiB of body.
    auto big = client.Post("/user/login", std::string(2u << 20, 'A'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413); // over the body limit: refused before any handler runs
    // Closes the client's kept-alive connection before the server is told to stop.
    client.stop();
    server.Stop();
    EXPECT_FALSE(server.Running());
    plat::Log::Reset();
}
