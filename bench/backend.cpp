// Benchmarks of the backend protocol.
//   1. The client's cost per exchange: writing, signing and encrypting a 2 KB request, and decrypting and reading
//      its reply, each next to the bare AES and JSON work it is made of (the target: within 2x of it).
//   2. The local backend's throughput: 8 keep-alive clients on 127.0.0.1 sending encrypted strategy and
//      configuration requests (replies at most 4 KB); the target is 5,000 requests per second. Bounded in count
//      and in time; loopback only.
//   3. Logins against the store on disk with 1, 8 and 64 keep-alive clients: logins per second, p50 and p99
//      latency, and how many clients got an answer in every second of the run. Targets: at least 10,000 logins
//      per second with 8 clients, p99 under 100 ms, and all 64 clients served in each second. Logins that arrive
//      together share one transaction, so the figures grow with the clients until the store's work saturates;
//      the machine's load is reported beside them.

#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWConfig.h"
#include "server/BackendServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace Tarnwick;

namespace {

const std::string kUrl = "https://api.tapblast.com";

// A strategy request of about 2 KB: device facts and an extension map.
StrategyRequestBean Request2K() {
    StrategyRequestBean r;
    r.biz_codes = "TarnwickSdk,Mediation";
    r.google_id = "3f2a9c1e-7d4b-4c2a-9e1f-0a1b2c3d4e5f";
    r.android_id = "a1b2c3d4e5f60718";
    r.pkg = "com.tapblast.game";
    r.sdk_version_code = "30";
    r.product_version_name = "1.4.2";
    r.product_version_code = "142";
    r.country = "BR";
    r.brand = "Samsung";
    r.model = "SM-A515F";
    r.lang = "Portuguese";
    Json ext = Json::object();
    for (int i = 0; i < 60; ++i) ext["ext_key_" + std::to_string(i)] = "value-" + std::to_string(i * 7919);
    r.extensions = ext;
    return r;
}

// A reply of about 2 KB: one strategy entry with its fields.
std::string Reply2K() {
    Json fields = Json::array();
    for (int i = 0; i < 40; ++i)
        fields.push_back({{"fkey", "field_" + std::to_string(i)}, {"fvalue", std::string(32, 'v')}});
    Json j = {{"code", 0},
              {"msg", "ok"},
              {"data", Json::array({{{"vid", "v1"}, {"biz", "TarnwickSdk"}, {"fields", fields}}})}};
    return j.dump();
}

void SetUpConfig() {
    plat::Log::SetEcho(false);
    auto config = std::make_shared<TWConfig>();
    config->serverUrl = kUrl;
    TWConfig::SetInstance(config);
}

void BM_Client_EncryptAndSign2K(benchmark::State& state) {
    SetUpConfig();
    const StrategyRequestBean request = Request2K();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = RecordText(request);
        const std::string sign = StringCategory::MD5(json);
        const std::string body = PayloadCipher::EntryData(json, "", PayloadCipher::EntryType::AES);
        benchmark::DoNotOptimize(sign);
        benchmark::DoNotOptimize(body);
        bytes = json.size();
    }
    state.counters["plain_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Client_EncryptAndSign2K);

// The same JSON text and AES pass with nothing of ours around them (no signature, no key look-up).
void BM_Raw_JsonAndAes2K(benchmark::State& state) {
    SetUpConfig();
    Json j;
    to_json(j, Request2K());
    const auto [key, iv] = PayloadCipher::DeriveKeyMaterial(kUrl);
    for (auto _ : state) {
        const std::string json = j.dump();
        auto sealed = plat::codec::AesCbcEncrypt(key, iv, json);
        benchmark::DoNotOptimize(plat::codec::Base64Encode(*sealed));
    }
}
BENCHMARK(BM_Raw_JsonAndAes2K);

void BM_Client_DecryptAndParse2K(benchmark::State& state) {
    SetUpConfig();
    const std::string sealed = PayloadCipher::EntryData(Reply2K(), "", PayloadCipher::EntryType::AES);
    for (auto _ : state) {
        const std::string plain = PayloadCipher::DecrypData(sealed, "", PayloadCipher::EntryType::AES);
        StrategyResponseBean reply;
        benchmark::DoNotOptimize(ParseRecord(plain, reply));
    }
}
BENCHMARK(BM_Client_DecryptAndParse2K);

void BM_Raw_AesAndJson2K(benchmark::State& state) {
    SetUpConfig();
    const auto [key, iv] = PayloadCipher::DeriveKeyMaterial(kUrl);
    const std::string sealed = plat::codec::Base64Encode(*plat::codec::AesCbcEncrypt(key, iv, Reply2K()));
    for (auto _ : state) {
        auto bytes = plat::codec::Base64Decode(sealed);
        auto plain = plat::codec::AesCbcDecrypt(key, iv, *bytes);
        benchmark::DoNotOptimize(Json::parse(*plain));
    }
}
BENCHMARK(BM_Raw_AesAndJson2K);

// ---- Server throughput ----

void BM_Server_EightKeepAliveClients(benchmark::State& state) {
    plat::Log::SetEcho(false);
    const std::string dir = "/tmp/tapblast-bench-backend";
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir + "/value.txt") << std::string(1500, 'V');
        std::ofstream(dir + "/content.json")
            << R"({"strategies":{"TarnwickSdk":{"vid":"v1","fields":[{"fkey":"reward_user","fvalue":"1"},)"
               R"({"fkey":"value_config","fvalue":"$valueConfig"}]}},"gameConfigs":{"adHelp":{"enable":true}}})";
    }
    tapblast::server::BackendSettings settings;
    settings.contentPath = dir + "/content.json";
    settings.valueConfigPath = dir + "/value.txt";
    settings.threads = 8;
    tapblast::server::BackendServer server(settings);
    if (!server.Start()) {
        state.SkipWithError("backend did not start");
        return;
    }
    const auto& decoder = server.GetBackend()->Decoder();
    struct Prepared {
        std::string path, body, sign;
    };
    StrategyRequestBean strategy;
    strategy.biz_codes = "TarnwickSdk";
    GameConfigRequestBean config;
    config.biz_codes = "adHelp";
    const std::string strategyJson = RecordText(strategy);
    const std::string configJson = RecordText(config);
    const Prepared calls[] = {{"/ab", decoder.Encrypt(strategyJson), StringCategory::MD5(strategyJson)},
                              {"/game/config", decoder.Encrypt(configJson), StringCategory::MD5(configJson)}};
    const std::string auth = tapblast::server::RequestDecoder::AuthorizationFor(tapblast::server::kDefaultAppKey,
                                                                                tapblast::server::kDefaultAppSecret);
    constexpr int kClients = 8;
    constexpr int kPerClient = 4000;                      // bound in count
    constexpr auto kTimeLimit = std::chrono::seconds(20); // and in time

    for (auto _ : state) {
        std::atomic<long> done{0}, failed{0};
        std::atomic<size_t> largestReply{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                for (int i = 0; i < kPerClient; ++i) {
                    if (std::chrono::steady_clock::now() - start > kTimeLimit) break;
                    const Prepared& p = calls[(i + c) % 2];
                    httplib::Headers headers = {{"sign", p.sign}, {"Authorization", auth}};
                    auto res = client.Post(p.path, headers, p.body, "text/plain");
                    if (res && res->status == 200) {
                        ++done;
                        size_t seen = largestReply.load();
                        while (res->body.size() > seen && !largestReply.compare_exchange_weak(seen, res->body.size())) {
                        }
                    } else {
                        ++failed;
                    }
                }
            });
        }
        for (auto& t : clients) t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["requests"] = static_cast<double>(done.load());
        state.counters["failed"] = static_cast<double>(failed.load());
        state.counters["requests_per_s"] = static_cast<double>(done.load()) / seconds;
        state.counters["largest_reply_bytes"] = static_cast<double>(largestReply.load());
    }
    server.Stop();
}
BENCHMARK(BM_Server_EightKeepAliveClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Logins ----

void BM_Server_Logins(benchmark::State& state) {
    plat::Log::SetEcho(false);
    const int clientCount = static_cast<int>(state.range(0));
    const std::string dir = "/tmp/tapblast-bench-logins";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tapblast::server::BackendSettings settings;
    settings.dbPath = dir + "/backend.sqlite";
    tapblast::server::BackendServer server(settings);
    if (!server.Start()) {
        state.SkipWithError("backend did not start");
        return;
    }
    const auto& decoder = server.GetBackend()->Decoder();
    const std::string auth = tapblast::server::RequestDecoder::AuthorizationFor(tapblast::server::kDefaultAppKey,
                                                                                tapblast::server::kDefaultAppSecret);
    constexpr auto kRunTime = std::chrono::seconds(4); // bound in time
    constexpr int kPerClient = 200000;                 // and in count
    using Clock = std::chrono::steady_clock;

    for (auto _ : state) {
        std::vector<std::vector<float>> latencies(static_cast<size_t>(clientCount));
        std::vector<std::vector<int>> perSecond(static_cast<size_t>(clientCount),
                                                std::vector<int>(kRunTime.count() + 1, 0));
        std::atomic<long> failed{0};
        const auto start = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < clientCount; ++c) {
            clients.emplace_back([&, c] {
                LoginRequestBean login;
                login.bid = "bench-device-" + std::to_string(c);
                login.country = "BR";
                const std::string json = RecordText(login);
                const std::string body = decoder.Encrypt(json);
                const httplib::Headers headers = {{"sign", StringCategory::MD5(json)}, {"Authorization", auth}};
                httplib::Client client("127.0.0.1", server.Port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                auto& mine = latencies[static_cast<size_t>(c)];
                mine.reserve(1 << 16);
                for (int i = 0; i < kPerClient; ++i) {
                    const auto sent = Clock::now();
                    if (sent - start >= kRunTime) break;
                    auto res = client.Post("/user/login", headers, body, "text/plain");
                    const auto got = Clock::now();
                    if (!res || res->status != 200) {
                        ++failed;
                        continue;
                    }
                    mine.push_back(std::chrono::duration<float, std::milli>(got - sent).count());
                    const auto second = std::chrono::duration_cast<std::chrono::seconds>(got - start).count();
                    if (second < static_cast<long>(perSecond[static_cast<size_t>(c)].size()))
                        ++perSecond[static_cast<size_t>(c)][static_cast<size_t>(second)];
                }
            });
        }
        for (auto& t : clients) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<float> all;
        for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        auto percentile = [&](double p) {
            return all.empty() ? 0.0 : static_cast<double>(all[static_cast<size_t>(p * (all.size() - 1))]);
        };
        // Clients answered at least once in every whole second of the run.
        int servedEverySecond = 0;
        for (const auto& counts : perSecond)
            servedEverySecond += std::all_of(counts.begin(), counts.begin() + kRunTime.count(),
                                             [](int n) { return n > 0; })
                                     ? 1
                                     : 0;
        state.SetIterationTime(seconds);
        state.counters["logins_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : static_cast<double>(all.back());
        state.counters["failed"] = static_cast<double>(failed.load());
        state.counters["clients_served_every_second"] = servedEverySecond;
        // The machine's load over the last minute: the figures above are only comparable under a like load.
        double load[1] = {0.0};
        if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
    }
    server.Stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Server_Logins)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
