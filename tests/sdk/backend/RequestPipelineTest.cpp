// The request pipeline against the real local backend on loopback, and against a recording server where the
// exact headers, body and query on the wire matter.

#include "BackendTestSupport.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Files.h"
#include "sdk/backend/StringCategory.h"
#include "support/TestSupport.h"

#include <httplib.h>

#include <mutex>

using namespace Tarnwick;
using backend_test::BackendFixture;
using backend_test::PumpUntil;
using backend_test::TestNet;

namespace {

// Drives requests from a typed record or JSON text through signing, encryption, transport and
// decryption to a single completion, and checks what each end sees. The first tests talk to the
// local backend through Exchange, which pumps the main-thread queue until the completion has run.
// Others call pipeline::Prepare directly and inspect the built request without sending it. The
// last group replaces the backend with a small HTTP server that stores what arrives and answers
// with a fixed reply. A server URL must be set before a request is made, since that step creates
// the client.
LoginRequestBean Device(const std::string& bid) {
    LoginRequestBean req;
    req.bid = bid;
    req.country = "BR";
    req.shiqu = "GMT+00:00";
    return req;
}

// Stores a copy of each report, so a test can look at the contents after the call has returned.
// The client holds only the address of this object, so no exchange may still be running when the
// recorder goes out of scope.
struct Recorder : TWRequestBase<backend_test::TestNet>::QualityReportDelegate {
    void OnReportCreated(ReportDict& report) override { seen.push_back(report); }
    std::vector<ReportDict> seen;
};

} // namespace

// ---- Round trips with the real backend ----

TEST_F(BackendFixture, LoginCreatesAnAccountOnceAndFindsItAgainByDevice) {
    StartBackend();
    auto [ok, first] = Exchange<PYXLoginResponse>(Device("install-1"), "/user/login");
    ASSERT_TRUE(ok) << first.msg.value_or("");
    ASSERT_TRUE(first.data);
    EXPECT_EQ(first.code, 0);
    EXPECT_FALSE(first.data->access_token.value_or("").empty());
    EXPECT_EQ(first.data->country, "BR");
    EXPECT_EQ(first.data->shiqu, "GMT+00:00");
    EXPECT_EQ(first.data->now.value_or("").size(), 19u); // yyyy-MM-dd HH:mm:ss
    EXPECT_EQ(first.data->extensions["active_days"], 1);
    EXPECT_EQ(first.data->extensions["register_days"], 1);
    // Indexing a JSON object that is not const with an unknown key yields null, so this comparison
    // means that the entry is absent.
    EXPECT_EQ(first.data->extensions["welcome"], nullptr); // no content file: no extra entries

    auto [ok2, again] = Exchange<PYXLoginResponse>(Device("install-1"), "/user/login");
    ASSERT_TRUE(ok2);
    // The account is found by its bid: the same install keeps its uk and yaoqinma over two logins,
    // while install-2 below gets another uk.
    EXPECT_EQ(again.data->uk, first.data->uk);
    EXPECT_EQ(again.data->yaoqinma, first.data->yaoqinma);
    EXPECT_NE(again.data->access_token, first.data->access_token); // a fresh token per login

    auto [ok3, other] = Exchange<PYXLoginResponse>(Device("install-2"), "/user/login");
    ASSERT_TRUE(ok3);
    EXPECT_NE(other.data->uk, first.data->uk);

    auto [ok4, none] = Exchange<PYXLoginResponse>(LoginRequestBean{}, "/user/login");
    EXPECT_FALSE(ok4); // no device id at all
    EXPECT_NE(none.code, 0);
    EXPECT_FALSE(none.data);
}

TEST_F(BackendFixture, StrategyAndConfigurationCarryTheContentAndTheValueConfiguration) {
    testing_support::TempDir dir;
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("content.json"), backend_test::kContent));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("value.txt"), "H4sIAAAA-packed-text"));
    tapblast::server::BackendSettings settings;
    settings.contentPath = dir.File("content.json");
    settings.valueConfigPath = dir.File("value.txt");
    StartBackend(settings);

    StrategyRequestBean strategy;
    // Unknown has no strategy in the content and is left out of the answer without an error, hence
    // the single entry expected below.
    strategy.biz_codes = "TarnwickSdk,Unknown";
    auto [ok, fields] = Exchange<StrategyResponseBean>(strategy, "/ab");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(fields.data);
    ASSERT_EQ(fields.data->size(), 1u);
    const auto& entry = fields.data->front();
    EXPECT_EQ(entry.biz, "TarnwickSdk");
    EXPECT_EQ(entry.vid, "v7");
    ASSERT_TRUE(entry.fields);
    ASSERT_EQ(entry.fields->size(), 2u);
    EXPECT_EQ((*entry.fields)[0].fkey, "reward_user");
    // The content holds $valueConfig for this field; the backend replaces it with the text of the
    // value file.
    EXPECT_EQ((*entry.fields)[1].fvalue, "H4sIAAAA-packed-text");

    GameConfigRequestBean config;
    // Four codes are asked for and three come back, in the order asked. LocalValueConfig is not
    // among the content's gameConfigs and is answered from the value file; missing is skipped.
    config.biz_codes = "adHelp,LocalValueConfig,adThrottle,missing";
    auto [ok2, configs] = Exchange<GameConfigResponse>(config, "/game/config");
    ASSERT_TRUE(ok2);
    ASSERT_TRUE(configs.data && configs.data->list);
    const auto& list = *configs.data->list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "adHelp");
    EXPECT_EQ(list[0].config["enable"], true);
    EXPECT_EQ(list[1].config, "H4sIAAAA-packed-text");
    EXPECT_TRUE(list[2].config.is_array()); // any JSON value comes as it is
}

TEST_F(BackendFixture, StatisticsBatchesBecomeRows) {
    StartBackend();
    for (int i = 0; i < 3; ++i) {
        Send_BI_Data batch;
        batch.db = "tapblast";
        batch.tb = "events";
        batch.version = 2;
        batch.logs = "[{\"event\":" + std::to_string(i) + "}]";
        auto [ok, reply] = Exchange<BaseResponseBean>(batch, "/stat");
        EXPECT_TRUE(ok) << reply.msg.value_or("");
    }
    Send_BI_Data incomplete; // no database or table: refused, not stored
    auto [ok, reply] = Exchange<BaseResponseBean>(incomplete, "/stat");
    EXPECT_FALSE(ok);
    EXPECT_NE(reply.code, 0);
    // Three accepted batches of one event each make three rows. A fourth row would mean that the
    // refused batch had been stored.
    EXPECT_EQ(server->GetBackend()->Store().StatRowCount(), 3);
}

TEST_F(BackendFixture, CallsThatNeedAnAccountUseTheLoginToken) {
    StartBackend();
    // The same push record is sent before and after the login, so the token is the only thing that
    // differs between the refusal and the success.
    UpdateFirebaseTokenBean push;
    push.gfbtoken = "push-token";
    auto [before, refused] = Exchange<BaseResponseBean>(push, "/fb/flash");
    EXPECT_FALSE(before); // no login yet: the empty access token names no account
    EXPECT_NE(refused.code, 0);

    auto [ok, login] = Exchange<PYXLoginResponse>(Device("install-9"), "/user/login");
    ASSERT_TRUE(ok);
    // The login reply does not set the token by itself in this test; it has to be stored here
    // before the next call can carry it.
    AccountToken::Set(*login.data->access_token);
    auto [after, accepted] = Exchange<BaseResponseBean>(push, "/fb/flash");
    EXPECT_TRUE(after) << accepted.msg.value_or("");
}

// ---- Each failure path ----

TEST_F(BackendFixture, WithNoNetworkTheCompletionRunsBeforeStartRequestReturns) {
    // Nothing listens on this port. If the reachability check were passed over, the request would
    // fail later and with another text than NotReachable.
    UseServerUrl("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
    plat::Reachability::SetNetworkAvailable(false);
    Recorder recorder;
    net->reportDelegate = &recorder;
    int calls = 0;
    net->StartRequest<BaseResponseBean>(
        LoginRequestBean{}, "/user/login",
        [&](bool ok, BaseResponseBean r) {
            ++calls;
            EXPECT_FALSE(ok);
            EXPECT_EQ(r.code, -1);
            EXPECT_EQ(r.msg, "NotReachable");
        },
        "POST", 10);
    // Checked without pumping the queue: a completion that had merely been posted would leave the
    // count at 0 here.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(plat::HttpClient::InFlight(), 0u);
    EXPECT_TRUE(recorder.seen.empty()); // no report without an exchange
}

TEST_F(BackendFixture, TransportFailuresComeBackAsCodeMinusOneWithTheClientText) {
    struct Case {
        const char* name;
        bool slowServer;
    };
    // The time-out case comes last because its override stays in force until TearDown resets the
    // settings.
    for (const Case c : {Case{"unreachable", false}, Case{"time-out", true}}) {
        SCOPED_TRACE(c.name);
        if (c.slowServer) {
            tapblast::server::BackendSettings settings;
            // The reply takes 400 ms and the client gives up after 100 ms, a gap wide enough for
            // the time-out to come first.
            settings.replyDelayMs = 400;
            StartBackend(settings);
            RequestSettings::SetTimeoutOverrideMs(100);
        } else {
            UseServerUrl("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()));
        }
        Recorder recorder;
        net->reportDelegate = &recorder;
        auto [ok, reply] = Exchange<PYXLoginResponse>(Device("x"), "/user/login");
        EXPECT_FALSE(ok);
        EXPECT_EQ(reply.code, -1);
        EXPECT_FALSE(reply.msg.value_or("").empty());
        EXPECT_FALSE(reply.data);
        // An exchange that was attempted and failed is still reported, unlike a request stopped by
        // the reachability check.
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0]["status_result"], "fail");
        EXPECT_EQ(recorder.seen[0]["response_code"], "-1");
        // The recorder dies at the end of this pass while the client lives on until the next URL
        // is set, so the pointer is cleared first.
        net->reportDelegate = nullptr;
        // The client's kept-alive connections are closed before the server is stopped, in the same
        // order as in TearDown. Releasing the server then leaves TearDown nothing to stop.
        plat::HttpClient::Shutdown();
        if (server) server->Stop();
        server.reset();
    }
}

TEST_F(BackendFixture, ServerRejectionsArriveAsHttpErrorsWithTheDecryptedEnvelope) {
    StartBackend();
    struct Case {
        const char* name;
        const char* path;
        bool tamper;
        bool badAuth;
        int status;
        const char* msg;
    };
    const Case cases[] = {
        {"unknown path", "/no/such/call", false, false, 404, "unknown path"},
        {"bad signature", "/user/login", true, false, 403, "bad signature"},
        {"bad credentials", "/user/login", false, true, 401, "unauthorized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With tamper set, a space is added after the digest was taken. The body still decrypts,
        // but its text no longer matches the sign header, which is what brings the 403.
        net->tamper = c.tamper;
        // Written on each pass, because all cases share one client and the bad credentials would
        // otherwise carry over.
        net->defaultHeaders["Authorization"] =
            c.badAuth ? "Basic bm9ib2R5Om5vdGhpbmc="
                      : tapblast::server::RequestDecoder::AuthorizationFor(tapblast::server::kDefaultAppKey,
                                                                           tapblast::server::kDefaultAppSecret);
        auto [ok, reply] = Exchange<PYXLoginResponse>(Device("y"), c.path);
        EXPECT_FALSE(ok);
        EXPECT_EQ(reply.code, c.status);
        // The error body was encrypted: what arrives is the server's envelope as plain JSON text.
        auto envelope = Json::parse(reply.msg.value_or(""), nullptr, false);
        // The parse is told not to throw, so a message that is not JSON gives a discarded value
        // and fails here with the message printed.
        ASSERT_TRUE(envelope.is_object()) << reply.msg.value_or("");
        EXPECT_EQ(envelope["code"], c.status);
        EXPECT_EQ(envelope["msg"], c.msg);
    }
}

TEST_F(BackendFixture, APlainJsonReplyPassesTheCipherAndIsParsed) {
    tapblast::server::BackendSettings settings;
    // Only the replies change. The request is still encrypted and signed, so the backend handles
    // the login as usual.
    settings.encryptReplies = false;
    StartBackend(settings);
    testing_support::LogCapture log;
    auto [ok, reply] = Exchange<PYXLoginResponse>(Device("plain"), "/user/login");
    EXPECT_TRUE(ok);
    ASSERT_TRUE(reply.data);
    EXPECT_FALSE(reply.data->uk.value_or("").empty());
    EXPECT_TRUE(log.Contains("PayloadCipher: decryption failed")); // logged, then passed through
}

TEST_F(BackendFixture, TheReportHoldsThePlainTextsOnlyDuringTheReceiverCall) {
    StartBackend();
    Recorder recorder;
    net->reportDelegate = &recorder;
    auto [ok, reply] = Exchange<PYXLoginResponse>(Device("report"), "/user/login");
    ASSERT_TRUE(ok);
    ASSERT_EQ(recorder.seen.size(), 1u);
    const auto& seen = recorder.seen[0];
    // The keys are collected in iteration order and compared as a list, so the order in which the
    // pipeline fills the report is part of the check.
    std::vector<std::string> keys;
    for (const auto& [k, v] : seen) keys.push_back(k);
    const std::vector<std::string> expected = {"url_adress",   "requestJson",   "rid",          "response_time",
                                               "responseJson", "status_result", "response_code"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(seen.at("url_adress"), server->BaseUrl() + "/user/login");
    // The body goes out encrypted, yet the report shows the JSON from before encryption, and the
    // reply below as it reads after decryption.
    EXPECT_NE(seen.at("requestJson").find("\"bid\":\"report\""), std::string::npos);
    EXPECT_NE(seen.at("responseJson").find("\"access_token\""), std::string::npos);
    EXPECT_EQ(seen.at("status_result"), "success");
    EXPECT_EQ(seen.at("response_code"), "0");
}

TEST_F(BackendFixture, GetSendsAnEncryptedUrlSafeQueryThatTheServerVerifies) {
    StartBackend();
    auto [ok, login] = Exchange<PYXLoginResponse>(Device("getter"), "/user/login");
    ASSERT_TRUE(ok);
    AccountToken::Set(*login.data->access_token);

    GetWithdrawRecordRes query;
    query.zichanleixing = 1;
    auto [ok2, records] = Exchange<WithdrawRecordResponse>(query, "/zhanghu/qiafan", "GET");
    EXPECT_TRUE(ok2) << records.msg.value_or("");
    ASSERT_TRUE(records.data && records.data->list);
    // The list is present but empty: the account was created a moment ago and has no withdrawals.
    // An unset list would already have stopped the test above.
    EXPECT_TRUE(records.data->list->empty());

    // A record with a write-only member cannot form a query: refused without sending.
    StrategyRequestBean strategy;
    auto [ok3, refused] = Exchange<StrategyResponseBean>(strategy, "/ab", "GET");
    EXPECT_FALSE(ok3);
    // The code comes from the client itself, and Exchange still sees exactly one completion, so
    // callers need no separate path for a refused record.
    EXPECT_EQ(refused.code, Protocol::kCodeBadRequest);
}

TEST_F(BackendFixture, FreeJsonPostAndGetAnswerTheDataText) {
    StartBackend();
    auto [ok, login] = Exchange<PYXLoginResponse>(Device("free"), "/user/login");
    ASSERT_TRUE(ok);
    AccountToken::Set(*login.data->access_token);

    struct Case {
        const char* name;
        bool get;
        const char* path;
        const char* json;
        bool success;
        const char* data;
    };
    // The data arrives as JSON text whatever its kind: a count is the text 0, and a failed call
    // gives the text null. The GET case has no input and still gets the same count as the POST.
    const Case cases[] = {
        {"count of invitees", false, "/game/taskearn/bindSubCnt", R"({"type":"1"})", true, "0"},
        {"count by GET", true, "/game/taskearn/bindSubCnt", "", true, "0"},
        {"unknown code", false, "/game/new/invitation", R"({"code":"ZZZZZZ"})", false, "null"},
        {"not JSON", false, "/game/new/invitation", "{oops", false, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Starts as the opposite of what is expected, so the check can pass only if the completion
        // has written it.
        bool success = !c.success;
        std::string data;
        auto done = [&](bool s, std::string, int, std::string d) {
            ++calls;
            success = s;
            data = std::move(d);
        };
        if (c.get)
            net->Get(c.json, c.path, done);
        else
            net->Post(c.json, c.path, done);
        ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
        // The pump stops at the first completion; draining the rest gives a second one the chance
        // to show up in the count.
        backend_test::DrainAll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(data, c.data);
    }
}

TEST_F(BackendFixture, ManyRacingTimeOutsStillCompleteEachRequestOnce) {
    tapblast::server::BackendSettings settings;
    settings.replyDelayMs = 30;
    StartBackend(settings);
    // With 30 ms on both sides either outcome may win, so the test looks at the number of
    // completions and ignores whether they succeeded.
    RequestSettings::SetTimeoutOverrideMs(30); // the time-out and the reply arrive together
    constexpr int kRequests = 24;
    // Plain ints are enough, because the completions run on the thread that drains the queue,
    // which is the test's own. One counter for each request keeps a double completion from hiding
    // a missing one.
    std::vector<int> calls(kRequests, 0);
    for (int i = 0; i < kRequests; ++i) {
        net->StartRequest<BaseResponseBean>(
            GameConfigRequestBean{}, "/game/config", [&calls, i](bool, BaseResponseBean) { ++calls[i]; }, "POST", 10);
    }
    ASSERT_TRUE(PumpUntil([&] { return std::all_of(calls.begin(), calls.end(), [](int n) { return n > 0; }); }));
    // The wait above ends once each counter has reached 1. The losing side of a race may still be
    // under way, and only after it has ended do the counts mean anything.
    backend_test::DrainAll();
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(calls[i], 1) << i;
}

TEST_F(BackendFixture, AServiceDestroyedMidExchangeCallsNobody) {
    tapblast::server::BackendSettings settings;
    settings.replyDelayMs = 50;
    StartBackend(settings);
    int calls = 0;
    net->StartRequest<BaseResponseBean>(
        GameConfigRequestBean{}, "/game/config", [&](bool, BaseResponseBean) { ++calls; }, "POST", 10);
    // The reply is still about 50 ms away when the client is destroyed, so the exchange outlives
    // the object that started it.
    net.reset();
    // Waits on the transport and the queue, not on the client, so it works after the reset.
    // Without it the count would be 0 simply because nothing had arrived yet.
    backend_test::DrainAll();
    EXPECT_EQ(calls, 0);
}

// ---- The headers as built, in order ----

TEST_F(BackendFixture, HeadersFollowTheDefaultsThenThePipelineOrder) {
    // The address is never contacted: Prepare only builds the request, so neither a server nor a
    // pump is needed.
    UseServerUrl("http://127.0.0.1:1");
    AccountToken::Set("tok");
    struct Case {
        const char* name;
        const char* api;
        bool withData;
        bool jsonRoutine;
        std::vector<std::string> names;
    };
    // The first two are the client's default headers in the order Init sets them; the rest are
    // added by the pipeline. The token comes last, so the exempt list is this one without its
    // final entry.
    const std::vector<std::string> all = {"Content-Type", "Authorization", "Channel", "productversionname",
                                          "platform",     "odid",          "sign",    "accesstoken"};
    std::vector<std::string> noToken(all.begin(), all.end() - 1);
    // The exemption depends on the routine as well as the path: /ab goes without a token in the
    // record routine but carries it in the JSON routine.
    const Case cases[] = {
        {"record routine", "/game/config", true, false, all},
        {"record routine, exempt", "/ab", true, false, noToken},
        {"JSON routine, exempt", "/msg/pull", true, true, noToken},
        {"JSON routine keeps the token on /ab", "/ab", true, true, all},
        {"no data", "/user/login", false, false, all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json members = Json::object();
        members["biz_codes"] = "x";
        pipeline::RequestInput in;
        // The input mostly holds pointers to the caller's objects, so the URL, members, headers
        // and fallback token must all stay alive until Prepare has returned.
        in.baseUrl = &net->baseUrl;
        in.api = c.api;
        in.method = "POST";
        in.members = c.withData ? &members : nullptr;
        in.jsonRoutine = c.jsonRoutine;
        in.defaultHeaders = &net->defaultHeaders;
        const std::string token;
        in.fallbackToken = &token;
        in.platformHeaderValue = &net->platformHeaderValue;
        in.querySeparator = &net->querySeparator;
        in.cipher = net.get();
        pipeline::Exchange ex;
        ASSERT_TRUE(pipeline::Prepare(in, ex));
        std::vector<std::string> names;
        for (const auto& [name, value] : ex.http.headers) names.push_back(name);
        EXPECT_EQ(names, c.names);
        // Index 6 is sign and index 5 is odid, counted in the full list above; dropping the token
        // at the end does not shift them.
        const auto& sign = ex.http.headers[6].second;
        // The header is present even without data, with an empty value. With data it is the digest
        // of the compact JSON before encryption.
        EXPECT_EQ(sign, c.withData ? StringCategory::MD5(members.dump()) : std::string());
        EXPECT_EQ(ex.report.at("rid"), ex.http.headers[5].second);
        // The fixture clears the time-out override, so this is the pipeline's own value.
        EXPECT_EQ(ex.http.timeoutMs, 10000);
    }
}

TEST_F(BackendFixture, AGetQueryIsSignedInPlainAndSentUrlSafe) {
    UseServerUrl("http://127.0.0.1:1");
    Json members = Json::object();
    members["zichanleixing"] = 2;
    members["name"] = "a b";
    members["none"] = nullptr;
    pipeline::RequestInput in;
    in.baseUrl = &net->baseUrl;
    in.api = "/zhanghu/qiafan";
    in.method = "GET";
    in.members = &members;
    in.queryable = true;
    in.defaultHeaders = &net->defaultHeaders;
    const std::string token;
    in.fallbackToken = &token;
    in.platformHeaderValue = &net->platformHeaderValue;
    in.querySeparator = &net->querySeparator;
    in.cipher = net.get();
    pipeline::Exchange ex;
    ASSERT_TRUE(pipeline::Prepare(in, ex));
    // Each member becomes name=value followed by a separator, including the last one, and a null
    // has an empty value. The space stays unescaped because the whole text is encrypted before it
    // enters the URL.
    const std::string param = "zichanleixing=2&name=a b&none=&";
    EXPECT_EQ(pipeline::QueryText(members), param);
    const std::string prefix = "http://127.0.0.1:1/zhanghu/qiafan?data=";
    // A match at position 0 means that the URL starts with the prefix; what remains after it is
    // the sealed query.
    ASSERT_EQ(ex.http.url.rfind(prefix, 0), 0u);
    const std::string token64 = ex.http.url.substr(prefix.size());
    // The allowed set has no plus, slash or equals sign, which ordinary base64 may contain and
    // which have a meaning of their own in a URL. FromURLSafe below restores the form that Decrypt
    // reads.
    EXPECT_EQ(token64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(net->Decrypt(StringCategory::FromURLSafe(token64)), param);
    EXPECT_EQ(ex.http.headers[6].second, StringCategory::MD5(param));
    EXPECT_EQ(ex.report.at("url_adress"), "http://127.0.0.1:1/zhanghu/qiafan"); // before the separator
    EXPECT_TRUE(ex.http.body.empty());
}

// ---- The wire form, seen by a recording server ----

namespace {

// One request as the server received it; query is the value of the data parameter and is empty
// when there is none.
struct Seen {
    std::string method, path, body, query;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A loopback server that runs on its own thread from construction to destruction. Its handler adds
// to the list on the server's threads while the test reads from its own, so the list is touched
// only under the lock. The reply and status do not change after construction and are read without
// it.
class RecordingServer {
public:
    // Answers every request with `reply` (already encrypted or not) and `status`.
    RecordingServer(std::string reply, int status = 200) : m_reply(std::move(reply)), m_status(status) {
        m_http.set_tcp_nodelay(true);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Seen s{req.method, req.path, req.body, req.get_param_value("data"), {}};
            for (const auto& [k, v] : req.headers) s.headers.emplace_back(k, v);
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen.push_back(std::move(s));
            }
            res.status = m_status;
            res.set_content(m_reply, "text/plain");
        };
        m_http.Get(".*", handler);
        m_http.Post(".*", handler);
        // The port is bound before the thread starts, so the URL is known as soon as the
        // constructor returns.
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        // Waits up to about two seconds for the listener to run, so that neither a first request
        // nor an early stop can get ahead of it.
        for (int i = 0; i < 2000 && !m_http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        plat::HttpClient::Shutdown(); // closes the kept-alive connections the server's workers wait on
        m_http.stop();
        // The thread uses the server's members, so it has to end before they are destroyed.
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Answers a copy, taken under the lock. At least one request must have arrived, since back()
    // on an empty list is undefined; the tests call it after a finished exchange.
    Seen Last() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_seen.back();
    }

private:
    httplib::Server m_http;
    std::string m_reply;
    int m_status;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<Seen> m_seen;
};

// Answers the first header with exactly this name, upper and lower case included. The marker keeps
// a missing header apart from one sent with an empty value, as sign is when there is no data.
std::string HeaderOf(const Seen& s, const std::string& name) {
    for (const auto& [k, v] : s.headers)
        if (k == name) return v;
    return "<absent>";
}

bool HasHeader(const Seen& s, const std::string& name) {
    return HeaderOf(s, name) != "<absent>";
}

// Every 127.0.0.1 URL, whatever its port, has the key of the empty domain.
std::string EncryptForLoopback(const std::string& text) {
    return PayloadCipher::EntryData(text, "http://127.0.0.1", PayloadCipher::EntryType::AES);
}

} // namespace

TEST_F(BackendFixture, APostCarriesTheSignatureOfThePlainJsonAndThePipelineHeaders) {
    RecordingServer replying(EncryptForLoopback(R"({"code":0})"));
    UseServerUrl(replying.Url());
    // A line break would end the header line and turn the rest into a header of its own, which is
    // why the test looks for X-Injected as well.
    attribution->record.channel = "Organic\r\nX-Injected: 1";
    device->versionName = "3.1.4";
    AccountToken::Set("tok-123");

    GameConfigRequestBean req;
    req.biz_codes = "a,b";
    const std::string json = RecordText(req);
    auto [success, reply] = Exchange<BaseResponseBean>(req, "/game/config");
    EXPECT_TRUE(success);
    const Seen s = replying.Last();
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.path, "/game/config");
    EXPECT_TRUE(s.query.empty());
    EXPECT_EQ(HeaderOf(s, "sign"), StringCategory::MD5(json));
    // The recording server's URL, port and all, opens what the client sealed with the configured
    // URL: both lead to the same key.
    EXPECT_EQ(PayloadCipher::DecryptData(s.body, replying.Url(), PayloadCipher::EntryType::AES), json);
    EXPECT_EQ(HeaderOf(s, "Channel"), "OrganicX-Injected: 1"); // line breaks never reach the wire
    EXPECT_FALSE(HasHeader(s, "X-Injected"));
    EXPECT_EQ(HeaderOf(s, "productversionname"), "3.1.4");
    EXPECT_EQ(HeaderOf(s, "platform"), "android");
    EXPECT_EQ(HeaderOf(s, "accesstoken"), "tok-123");
    EXPECT_EQ(HeaderOf(s, "odid").size(), 32u);
    EXPECT_EQ(HeaderOf(s, "Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(BackendFixture, TokenExemptionsOnTheWire) {
    RecordingServer rec(EncryptForLoopback(R"({"code":0})"));
    UseServerUrl(rec.Url());
    AccountToken::Set("tok");
    struct Case {
        const char* path;
        bool token;
    };
    for (const Case c : {Case{"/ab", false}, Case{"/anticheat/collect", false}, Case{"/msg/pull", false},
                         Case{"/game/config", true}, Case{"/user/login", true}}) {
        SCOPED_TRACE(c.path);
        // A null data argument sends a POST without a body, so the cases differ only in their
        // path.
        Exchange<BaseResponseBean>(nullptr, c.path);
        const Seen s = rec.Last();
        EXPECT_EQ(HasHeader(s, "accesstoken"), c.token);
        EXPECT_TRUE(s.body.empty());
    }
}

TEST_F(BackendFixture, TheDefaultAuthorizationWinsOverTheFallbackToken) {
    RecordingServer rec(EncryptForLoopback(R"({"code":0})"));
    UseServerUrl(rec.Url());
    // The fallback is static, shared by the class and not owned by this client. The fixture does
    // not clear it, hence the ResetStatics at the end.
    TestNet::Token("fallback");
    Exchange<BaseResponseBean>(nullptr, "/x");
    EXPECT_EQ(HeaderOf(rec.Last(), "Authorization").rfind("Basic ", 0), 0u);
    // With the default gone, the fallback fills the same header as it stands, with no Basic in
    // front.
    net->defaultHeaders.erase("Authorization");
    Exchange<BaseResponseBean>(nullptr, "/x");
    EXPECT_EQ(HeaderOf(rec.Last(), "Authorization"), "fallback");
    TestNet::ResetStatics();
}

TEST_F(BackendFixture, RepliesThatAreNotTheExpectedRecordFailWithTheMalformedCode) {
    struct Case {
        const char* name;
        std::string body;
        bool success;
        int code;
    };
    // Success needs both a readable record and code 0. A readable reply with another code fails
    // but keeps its own code, such as 7, while an unreadable one gets the malformed code in its
    // place.
    const Case cases[] = {
        {"only code 0", R"({"code":0})", true, 0},
        {"nulls keep start values", R"({"code":0,"msg":null,"data":{"CASH":[{"symbol":null}]}})", true, 0},
        {"business failure", R"({"code":7,"msg":"nope"})", false, 7},
        {"empty body", "", false, Protocol::kCodeMalformedReply},
        {"not JSON", "garbage", false, Protocol::kCodeMalformedReply},
        {"wrong member kind", R"({"code":"zero"})", false, Protocol::kCodeMalformedReply},
        {"too deep", std::string(200, '[') + std::string(200, ']'), false, Protocol::kCodeMalformedReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServer rec(c.body.empty() ? std::string() : EncryptForLoopback(c.body));
        // Each case has its own server on a new port, so the client and the configured URL are
        // replaced each time.
        UseServerUrl(rec.Url());
        auto [success, reply] = Exchange<WithdrawLimitResponse>(nullptr, "/zhanghu/qiaduoshaofan");
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(reply.code, c.code);
        if (std::string(c.name) == "nulls keep start values") {
            ASSERT_TRUE(reply.data && reply.data->CASH);
            EXPECT_EQ(reply.data->CASH->at(0).symbol, "$");
        }
    }
}

TEST_F(BackendFixture, AnHttpErrorWithAPlainBodyKeepsTheBodyAsMessage) {
    // The body is sent unencrypted, so it does not decrypt and passes through as it came. The
    // status, and not anything in the body, becomes the reply's code.
    RecordingServer rec("service down", 503);
    UseServerUrl(rec.Url());
    auto [success, reply] = Exchange<BaseResponseBean>(nullptr, "/user/login");
    EXPECT_FALSE(success);
    EXPECT_EQ(reply.code, 503);
    EXPECT_EQ(reply.msg, "service down");
}
