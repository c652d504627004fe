// The four service clients against a scripted loopback server: what each call sends, how replies are judged,
// and the retry budgets of the account login and the strategy fetch.

#include "BackendTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "sdk/backend/GameNet.h"
#include "sdk/backend/PYXNet.h"
#include "sdk/backend/StatNet.h"
#include "sdk/backend/StrategyNet.h"
#include "sdk/backend/ports/fakes/FakeDeviceFacts.h"

#include <httplib.h>

#include <deque>
#include <mutex>

using namespace Tarnwick;
using backend_test::PumpUntil;

namespace {

// A loopback server answering each request with the next scripted reply (status, plain JSON encrypted with the
// server URL's key); once the script is used up it answers the last entry again. Records paths and headers.
class ScriptedServer {
public:
    struct Reply {
        int status = 200;
        std::string plain; // encrypted before sending when status is 200; sent as it is otherwise
    };
    struct Seen {
        std::string path;
        httplib::Headers headers;
        std::string body;
    };

    ScriptedServer() {
        m_http.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_seen.push_back({req.path, req.headers, req.body});
                if (!m_script.empty()) {
                    reply = m_script.front();
                    if (m_script.size() > 1) m_script.pop_front();
                }
            }
            res.status = reply.status;
            res.set_content(reply.status == 200
                                ? PayloadCipher::EntryData(reply.plain, m_url, PayloadCipher::EntryType::AES)
                                : reply.plain,
                            "text/plain");
        });
        m_port = m_http.bind_to_any_port("127.0.0.1");
        m_url = "http://127.0.0.1:" + std::to_string(m_port);
        m_thread = std::thread([this] { m_http.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_http.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        m_http.stop();
        m_thread.join();
    }
    void Script(std::vector<Reply> replies) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_script.assign(replies.begin(), replies.end());
    }
    std::vector<Seen> Seen_() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_seen;
    }
    int Count(const std::string& path) const {
        int n = 0;
        for (const auto& s : Seen_()) n += s.path == path ? 1 : 0;
        return n;
    }
    const std::string& Url() const { return m_url; }

private:
    httplib::Server m_http;
    std::thread m_thread;
    int m_port = 0;
    std::string m_url;
    mutable std::mutex m_lock;
    std::deque<Reply> m_script;
    std::vector<Seen> m_seen;
};

const ScriptedServer::Reply kOk{200, R"({"code":0,"msg":"ok"})"};

class ServiceClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        PayloadCipher::ResetCaches();
        RequestSettings::Reset();
        PYXNet::ResetLogin();
        plat::Reachability::Reset();
        plat::Random::Shared().Seed(42);
        engine = std::make_unique<plat::Engine>();
        device = std::make_shared<FakeDeviceInfo>();
        DeviceInfo::Install(device);
        attribution = std::make_shared<FakeAttribution>();
        Attribution::Install(attribution);
        facts = std::make_shared<FakeDeviceFacts>();
        facts->facts.gaid = "gaid-1";
        facts->facts.batid = "bid-1";
        facts->facts.versionName = "1.0.0";
        facts->facts.versionCode = "7";
        DeviceFactsSlot::Install(facts);
        config = std::make_shared<TWConfig>();
        config->appKey = "k";
        config->appSecret = "s";
        config->serverUrl = server.Url();
        TWConfig::SetInstance(config);
        host = plat::GameObject::Create("host");
    }
    void TearDown() override {
        backend_test::DrainAll();
        plat::HttpClient::Shutdown();
        plat::Engine::Reset();
        engine.reset();
        TWConfig::Reset();
        DeviceInfo::Reset();
        Attribution::Reset();
        DeviceFactsSlot::Reset();
        PYXNet::ResetLogin();
        plat::Random::ResetShared();
        plat::MainThreadQueue::Clear();
        plat::Log::Reset();
    }
    template <class T> T* Client() {
        auto* client = host->AddComponent<T>();
        client->Init();
        return client;
    }

    ScriptedServer server;
    std::unique_ptr<plat::Engine> engine;
    std::shared_ptr<FakeDeviceInfo> device;
    std::shared_ptr<FakeAttribution> attribution;
    std::shared_ptr<FakeDeviceFacts> facts;
    std::shared_ptr<TWConfig> config;
    plat::GameObject* host = nullptr;
};

std::vector<std::string> HeaderNames(const httplib::Headers& headers) {
    std::vector<std::string> names;
    for (const auto& [name, value] : headers) names.push_back(name);
    return names;
}

} // namespace

TEST_F(ServiceClientsTest, StatisticsGoToTheStatUrlUnlessDebugOrBlank) {
    struct Case {
        bool debug;
        const char* statUrl;
        bool toServer;
    };
    const Case cases[] = {
        {false, "http://stats.example.org", false},
        {true, "http://stats.example.org", true},
        {false, "", true},
        {false, "   ", true},
    };
    for (const auto& c : cases) {
        config->debug = c.debug;
        config->statUrl = c.statUrl;
        auto* stat = Client<StatNet>();
        EXPECT_EQ(stat->baseUrl, c.toServer ? server.Url() : std::string(c.statUrl)) << c.statUrl << c.debug;
        plat::DestroyImmediate(stat);
    }
}

TEST_F(ServiceClientsTest, AStatisticsUploadSucceedsOnlyForCodeZero) {
    struct Case {
        ScriptedServer::Reply reply;
        bool expected;
    };
    const Case cases[] = {{kOk, true}, {{200, R"({"code":3,"msg":"no"})"}, false}, {{500, ""}, false}};
    auto* stat = Client<StatNet>();
    for (const auto& c : cases) {
        server.Script({c.reply});
        std::optional<bool> result;
        stat->SendEvent(Send_BI_Data{}, [&](bool ok) { result = ok; });
        ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected) << c.reply.plain;
    }
    // No version header on the statistics service.
    const auto names = HeaderNames(server.Seen_().back().headers);
    EXPECT_EQ(std::count(names.begin(), names.end(), "appversion"), 0);
}

TEST_F(ServiceClientsTest, AConfigurationFetchNeedsCodeZeroAndAtLeastOneEntry) {
    struct Case {
        const char* reply;
        bool expected;
    };
    const Case cases[] = {
        {R"({"code":0,"data":{"list":[{"id":"adHelp","config":{"a":1}}]}})", true},
        {R"({"code":0,"data":{"list":[]}})", false},
        {R"({"code":0})", false},
        {R"({"code":0,"data":{}})", false},
        {R"({"code":9,"data":{"list":[{"id":"x"}]}})", false},
    };
    auto* game = Client<GameNet>();
    for (const auto& c : cases) {
        server.Script({{200, c.reply}});
        std::optional<std::pair<bool, bool>> result; // success, list present
        game->FetchConfig("adHelp", [&](bool ok, std::optional<std::vector<GameConfig>> list) {
            result.emplace(ok, list.has_value());
        });
        ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, std::make_pair(c.expected, c.expected)) << c.reply;
    }
    // Before attribution data the default channel goes out and the site id is absent.
    const auto body =
        PayloadCipher::DecryptData(server.Seen_().back().body, server.Url(), PayloadCipher::EntryType::AES);
    const auto sent = Json::parse(body);
    EXPECT_EQ(sent["qudao"], "Organic");
    EXPECT_TRUE(sent["site_id"].is_null());
    // The game service sends the version header.
    const auto headers = server.Seen_().back().headers;
    ASSERT_EQ(headers.count("appversion"), 1u);
    EXPECT_EQ(headers.find("appversion")->second, "1.0.0");
}

TEST_F(ServiceClientsTest, DoubleSendsToThePathWithTheGameCode) {
    server.Script({{200, R"({"code":0,"data":{"rewards":[]}})"}});
    auto* game = Client<GameNet>();
    std::optional<bool> result;
    game->Double("g7", [&](bool ok, std::string, std::optional<DoubledAwardInfo>) { result = ok; });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(server.Count("/game/g7/doubled"), 1);
}

TEST_F(ServiceClientsTest, FourFailedLoginsEndInOneFailureAndALaterFailureTriesOnce) {
    std::vector<ScriptedServer::Reply> script;
    for (int i = 1; i <= 4; ++i) script.push_back({503, "busy " + std::to_string(i)});
    server.Script(script);
    auto* account = Client<PYXNet>();
    std::vector<std::pair<bool, std::string>> results;
    auto done = [&](bool ok, std::string msg, std::optional<PYXLoginResponseBean>) { results.emplace_back(ok, msg); };
    account->Login(done);
    ASSERT_TRUE(PumpUntil([&] { return !results.empty(); }));
    backend_test::DrainAll();
    EXPECT_EQ(server.Count("/user/login"), 4);
    EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{false, "busy 4"}}));

    account->Login(done);
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(server.Count("/user/login"), 5);
    EXPECT_TRUE(PYXNet::Token().empty());
}

TEST_F(ServiceClientsTest, ASuccessfulLoginKeepsTheTokenAndThenUploadsAKnownPushToken) {
    server.Script({{200, R"({"code":0,"data":{"access_token":"tok-1","uk":"u1"}})"}, kOk});
    auto* account = Client<PYXNet>();
    account->firebaseToken = "push-1";
    std::vector<std::string> order;
    account->Login([&](bool ok, std::string, std::optional<PYXLoginResponseBean> data) {
        order.push_back(ok ? "login " + data->uk.value_or("") : "failed");
        order.push_back("uploads so far " + std::to_string(server.Count("/fb/flash")));
    });
    ASSERT_TRUE(PumpUntil([&] { return server.Count("/fb/flash") == 1; }));
    EXPECT_EQ(order, (std::vector<std::string>{"login u1", "uploads so far 0"}));
    EXPECT_EQ(PYXNet::Token(), "tok-1");
    ASSERT_TRUE(PYXNet::UserInfo().has_value());
    // The login request names the device ids and the time zone.
    const auto seen = server.Seen_();
    const auto sent =
        Json::parse(PayloadCipher::DecryptData(seen.front().body, server.Url(), PayloadCipher::EntryType::AES));
    EXPECT_EQ(sent["google_id"], "gaid-1");
    EXPECT_EQ(sent["bid"], "bid-1");
    EXPECT_TRUE(sent["shiqu"].get<std::string>().starts_with("GMT"));
}

TEST_F(ServiceClientsTest, ANotificationWithoutPushTokenOrIdFailsAtOnce) {
    auto* account = Client<PYXNet>();
    std::vector<std::pair<bool, std::string>> results;
    auto done = [&](bool ok, std::string msg) { results.emplace_back(ok, msg); };
    account->AddNotification("n1", 60, "t", "b", "", done);
    account->firebaseToken = "push";
    account->AddNotification("", 60, "t", "b", "", done);
    EXPECT_EQ(results, (std::vector<std::pair<bool, std::string>>{{false, std::string(PYXNet::kMsgNoPushToken)},
                                                                  {false, std::string(PYXNet::kMsgNoUniqueId)}}));
    EXPECT_TRUE(server.Seen_().empty());
    // Add and remove name the same task.
    EXPECT_EQ(PYXNet::NotificationId("n1"), PYXNet::NotificationId("n1"));
    EXPECT_NE(PYXNet::NotificationId("n1"), PYXNet::NotificationId("n2"));
}

TEST_F(ServiceClientsTest, WithdrawLimitsOfOneTotalMergeIntoTheFirstWithEveryPaymentType) {
    auto limit = [](const char* method, float total) {
        WithdrawLimitInfo info;
        info.zhifufangshi.emplace(method);
        info.total = total;
        return info;
    };
    const auto merged = PYXNet::MergeWithdrawLimits(
        std::vector<WithdrawLimitInfo>{limit("A", 5), limit("C", 1), limit("B", 5), limit("D", 1), limit("E", 2)});
    ASSERT_TRUE(merged.has_value());
    ASSERT_EQ(merged->size(), 3u);
    EXPECT_EQ((*merged)[0].paymentTypes, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ((*merged)[1].paymentTypes, (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ((*merged)[2].paymentTypes, (std::vector<std::string>{"E"}));
    EXPECT_FALSE(PYXNet::MergeWithdrawLimits(std::nullopt).has_value());
}

TEST_F(ServiceClientsTest, TheStrategyBudgetIsSharedAndASuccessWithoutListIsNotRetried) {
    const ScriptedServer::Reply fail{503, ""};
    const ScriptedServer::Reply list{200, R"({"code":0,"data":[{"vid":"v1","fields":[]}]})"};
    server.Script({fail, fail, fail, list});
    auto* strategy = Client<StrategyNet>();
    std::vector<bool> results;
    auto done = [&](bool ok, StrategyNet::StrategyList) { results.push_back(ok); };
    strategy->Fetch("TarnwickSdk", done);
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(server.Count("/ab"), 4);

    // The budget is gone: one failing attempt reports at once.
    server.Script({fail});
    strategy->Fetch("Mediation", done);
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(server.Count("/ab"), 5);
    EXPECT_FALSE(results[1]);

    // A success without a list fails without a retry, whatever the budget.
    strategy->retriesLeft = 3;
    server.Script({{200, R"({"code":0})"}});
    strategy->Fetch("TarnwickSdk", done);
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(server.Count("/ab"), 6);
    EXPECT_FALSE(results[2]);
}

TEST_F(ServiceClientsTest, TheStrategyRequestAddsTheAccountAgeOnlyOnceTheUserRecordExists) {
    auto* strategy = Client<StrategyNet>();
    EXPECT_EQ(strategy->BuildStrategyRequest("x").extensions.size(), 8u);
    UserInfo user;
    user.registerDays = 3;
    user.activeDays = 2;
    user.createTimeStamp(1767225600.0);
    strategy->userRecord = [&] { return &user; };
    const auto request = strategy->BuildStrategyRequest("x");
    ASSERT_EQ(request.extensions.size(), 11u);
    EXPECT_EQ(request.extensions["create_time"], "1767225600");
    EXPECT_EQ(request.extensions["register_days"], 3);
    EXPECT_EQ(request.extensions["is_channel_agency"], false);
    EXPECT_EQ(request.biz_codes.value_or(""), "x");
    EXPECT_EQ(request.sdk_version_code.value_or(""), "30");
}

TEST_F(ServiceClientsTest, DataCollectCallsBackWhateverTheOutcomeAndMsgPullFailsAsNoList) {
    server.Script({{503, ""}});
    auto* strategy = Client<StrategyNet>();
    int collected = 0;
    strategy->DataCollect(UserInfoBean{}, [&] { ++collected; });
    std::optional<bool> pulled;
    strategy->MsgPull("anticheat_judge_result",
                      [&](std::optional<std::vector<AntiResult>> list) { pulled = list.has_value(); });
    ASSERT_TRUE(PumpUntil([&] { return collected == 1 && pulled.has_value(); }));
    EXPECT_FALSE(*pulled);
}
