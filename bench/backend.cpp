// Benchmarks of the backend protocol.
//   1. The client's cost per exchange: writing, signing and encrypting a 2 KB request, and decrypting and reading
//      its reply, each next to the bare AES and JSON work it is made of (the target: within 2x of it).
//   2. The local backend's throughput: 8 keep-alive clients on 127.0.0.1 sending encrypted strategy and
//      configuration requests (replies at most 4 KB); the target is 5,000 requests per second. Bounded in count
//      and in time; loopback only.
//   3. Logins against the store on disk with 1, 8 and 64 keep-alive clients run in a process of their own:
//      logins per second, p50 and p99 latency, how many clients got an answer in every second of the run, the
//      write-ahead log's size at the end and the time the server then takes to stop. Targets: at least 10,000
//      logins per second with 8 clients, p99 under 100 ms, all 64 clients served in each second, the log under
//      64 MB and the stop under 0.5 s. Logins that arrive together share one transaction, so the figures grow
//      with the clients until the store's work saturates.
//   4. The same 8 clients while another process holds 1,000 idle and 300 trickling connections open: p99 under
//      100 ms and at least 80% of the unloaded rate; and 10,000 held connections cost the server memory, not
//      threads (its thread count and resident memory beside them).
//   The machine's load is reported beside every server figure; loopback only, bounded in count and in time.

#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/RequestRecords.h"
#include "sdk/backend/ResponseRecords.h"
#include "sdk/backend/StringCategory.h"
#include "sdk/backend/TWConfig.h"
#include "server/BackendServer.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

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

// The same exchange with nothing of ours: the request written by nlohmann straight from its fields, its MD5 sign
// in lower-case hex and its AES-128-CBC pass with Base64, all on OpenSSL's EVP interface (algorithms fetched once,
// one cipher context reused), so the client's figure above can be read against it.
namespace raw {

nlohmann::ordered_json Optional(const OptString& v) {
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json ToJson(const StrategyRequestBean& r) {
    nlohmann::ordered_json j;
    for (const auto& [name, value] :
         {std::pair{"biz_codes", &r.biz_codes}, {"google_id", &r.google_id}, {"android_id", &r.android_id},
          {"oaid", &r.oaid}, {"imei", &r.imei}, {"idfa", &r.idfa}, {"idfv", &r.idfv}, {"pkg", &r.pkg},
          {"sdk_version_code", &r.sdk_version_code}, {"product_version_name", &r.product_version_name},
          {"product_version_code", &r.product_version_code}, {"country", &r.country}, {"brand", &r.brand},
          {"model", &r.model}, {"lang", &r.lang}})
        j[name] = Optional(*value);
    j["extensions"] = r.extensions;
    return j;
}

std::string Hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

} // namespace raw

void BM_Raw_JsonAndAes2K(benchmark::State& state) {
    SetUpConfig();
    const StrategyRequestBean request = Request2K();
    const auto [key, iv] = PayloadCipher::DeriveKeyMaterial(kUrl);
    EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (md5 == nullptr || aes == nullptr || ctx == nullptr || key.size() != 16 || iv.size() != 16) {
        state.SkipWithError("OpenSSL has no MD5 or AES-128-CBC");
        return;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    std::vector<unsigned char> sealed;
    std::string body;
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string json = raw::ToJson(request).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestSize = 0;
        EVP_Digest(json.data(), json.size(), digest, &digestSize, md5, nullptr);
        const std::string sign = raw::Hex(digest, digestSize);
        sealed.resize(json.size() + 16);
        int n1 = 0, n2 = 0;
        EVP_EncryptInit_ex2(ctx, aes, k, v, nullptr);
        EVP_EncryptUpdate(ctx, sealed.data(), &n1, reinterpret_cast<const unsigned char*>(json.data()),
                          static_cast<int>(json.size()));
        EVP_EncryptFinal_ex(ctx, sealed.data() + n1, &n2);
        body.resize(4 * ((static_cast<size_t>(n1 + n2) + 2) / 3));
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(body.data()), sealed.data(), n1 + n2);
        benchmark::DoNotOptimize(sign);
        benchmark::DoNotOptimize(body);
        bytes = json.size();
    }
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(aes);
    EVP_MD_free(md5);
    state.counters["plain_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Raw_JsonAndAes2K);

void BM_Client_DecryptAndParse2K(benchmark::State& state) {
    SetUpConfig();
    const std::string sealed = PayloadCipher::EntryData(Reply2K(), "", PayloadCipher::EntryType::AES);
    for (auto _ : state) {
        const std::string plain = PayloadCipher::DecryptData(sealed, "", PayloadCipher::EntryType::AES);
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
    const bench_support::BenchFolder folder("backend");
    const std::string& dir = folder.Path();
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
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

// ---- Logins, from clients in a process of their own ----

using Clock = std::chrono::steady_clock;

// A child process forked before the server starts (so it shares none of the server's threads or locks): it waits
// for the server's port, runs `body` and writes what it measured to its result pipe. Run the benchmark under
// `taskset -c N` to pin the server to one core; the children free themselves of the pinning, so the clients never
// share the server's core.
class ChildProcess {
public:
    using Body = std::function<void(int port, int stopFd, int resultFd)>;
    explicit ChildProcess(Body body) {
        int go[2], result[2];
        if (::pipe(go) != 0 || ::pipe(result) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(go[1]);
            ::close(result[0]);
            cpu_set_t all;
            CPU_ZERO(&all);
            for (int cpu = 0; cpu < CPU_SETSIZE && cpu < static_cast<int>(std::thread::hardware_concurrency()); ++cpu)
                CPU_SET(cpu, &all);
            ::sched_setaffinity(0, sizeof all, &all);
            int port = 0;
            if (::read(go[0], &port, sizeof port) != static_cast<ssize_t>(sizeof port)) _exit(1);
            body(port, go[0], result[1]);
            _exit(0);
        }
        ::close(go[0]);
        ::close(result[1]);
        m_go = go[1];
        m_result = result[0];
    }
    ~ChildProcess() {
        Stop();
        if (m_result >= 0) ::close(m_result);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    bool Started() const { return m_pid > 0; }
    void Go(int port) {
        if (::write(m_go, &port, sizeof port) != static_cast<ssize_t>(sizeof port)) Stop();
    }
    // Closes the child's stop pipe: a child that watches it ends its work.
    void Stop() {
        if (m_go >= 0) ::close(m_go);
        m_go = -1;
    }
    // Everything the child wrote, once it has ended.
    std::string Collect() {
        std::string out;
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(m_result, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return out;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1, m_result = -1;
};

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// What a run of login clients measured.
struct LoginRun {
    std::vector<float> latencies; // ms, sorted
    int clients = 0;
    int servedEverySecond = 0; // clients answered at least once in every whole second of the run
    long failed = 0;
    double seconds = 0.0;
    double Rate() const { return seconds > 0 ? static_cast<double>(latencies.size()) / seconds : 0.0; }
    double Percentile(double p) const {
        return latencies.empty() ? 0.0 : static_cast<double>(latencies[static_cast<size_t>(p * (latencies.size() - 1))]);
    }
};

// A child whose `clients` keep-alive clients log devices in for `runTime` (and at most 200,000 logins each).
ChildProcess::Body LoginClients(int clients, std::chrono::seconds runTime) {
    return [clients, runTime](int port, int, int resultFd) {
        const tapblast::server::RequestDecoder decoder("127.0.0.1", tapblast::server::kDefaultAppKey,
                                                       tapblast::server::kDefaultAppSecret);
        const std::string auth = tapblast::server::RequestDecoder::AuthorizationFor(
            tapblast::server::kDefaultAppKey, tapblast::server::kDefaultAppSecret);
        constexpr int kPerClient = 200000;
        std::vector<std::vector<float>> latencies(static_cast<size_t>(clients));
        std::vector<std::vector<int>> perSecond(static_cast<size_t>(clients),
                                                std::vector<int>(static_cast<size_t>(runTime.count()) + 1, 0));
        std::atomic<long> failed{0};
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                LoginRequestBean login;
                login.bid = "bench-device-" + std::to_string(c);
                login.country = "BR";
                const std::string json = RecordText(login);
                const std::string body = decoder.Encrypt(json);
                const httplib::Headers headers = {{"sign", StringCategory::MD5(json)}, {"Authorization", auth}};
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                auto& mine = latencies[static_cast<size_t>(c)];
                mine.reserve(1 << 16);
                for (int i = 0; i < kPerClient; ++i) {
                    const auto sent = Clock::now();
                    if (sent - start >= runTime) break;
                    auto res = client.Post("/user/login", headers, body, "text/plain");
                    const auto got = Clock::now();
                    if (!res || res->status != 200) {
                        ++failed;
                        continue;
                    }
                    mine.push_back(std::chrono::duration<float, std::milli>(got - sent).count());
                    const auto second = std::chrono::duration_cast<std::chrono::seconds>(got - start).count();
                    auto& counts = perSecond[static_cast<size_t>(c)];
                    if (second < static_cast<long>(counts.size())) ++counts[static_cast<size_t>(second)];
                }
            });
        }
        for (auto& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        int served = 0;
        for (const auto& counts : perSecond)
            served += std::all_of(counts.begin(), counts.begin() + runTime.count(), [](int n) { return n > 0; }) ? 1 : 0;
        const long failures = failed.load();
        WriteAll(resultFd, &seconds, sizeof seconds);
        WriteAll(resultFd, &served, sizeof served);
        WriteAll(resultFd, &failures, sizeof failures);
        for (const auto& l : latencies) WriteAll(resultFd, l.data(), l.size() * sizeof(float));
    };
}

LoginRun ReadLoginRun(const std::string& bytes, int clients) {
    LoginRun run;
    run.clients = clients;
    const size_t head = sizeof run.seconds + sizeof run.servedEverySecond + sizeof run.failed;
    if (bytes.size() < head) {
        run.failed = -1;
        return run;
    }
    std::memcpy(&run.seconds, bytes.data(), sizeof run.seconds);
    std::memcpy(&run.servedEverySecond, bytes.data() + sizeof run.seconds, sizeof run.servedEverySecond);
    std::memcpy(&run.failed, bytes.data() + sizeof run.seconds + sizeof run.servedEverySecond, sizeof run.failed);
    run.latencies.resize((bytes.size() - head) / sizeof(float));
    std::memcpy(run.latencies.data(), bytes.data() + head, run.latencies.size() * sizeof(float));
    std::sort(run.latencies.begin(), run.latencies.end());
    return run;
}

// A child that holds `idle` connections that never send a byte and `trickling` ones that send one header line
// every 100 ms, until its stop pipe closes; a connection the server cuts is opened again. It reports how many it
// opened in all.
ChildProcess::Body HeldConnections(int idle, int trickling) {
    return [idle, trickling](int port, int stopFd, int resultFd) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        auto open = [&](bool trickles) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return -1;
            if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(fd);
                return -1;
            }
            if (trickles) ::send(fd, "POST /ab HTTP/1.1\r\n", 19, MSG_NOSIGNAL);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            return fd;
        };
        std::vector<int> fds(static_cast<size_t>(idle + trickling), -1);
        long opened = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(60); // bound in time whatever the parent does
        for (int line = 0; Clock::now() < deadline; ++line) {
            for (size_t i = 0; i < fds.size(); ++i) {
                const bool trickles = static_cast<int>(i) >= idle;
                char buf[256];
                if (fds[i] >= 0) {
                    const ssize_t n = ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT);
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        ::close(fds[i]);
                        fds[i] = -1;
                    }
                }
                if (fds[i] < 0 && (fds[i] = open(trickles)) >= 0) ++opened;
                if (fds[i] >= 0 && trickles) {
                    const std::string drip = "X-Drip-" + std::to_string(line) + ": 1\r\n";
                    ::send(fds[i], drip.data(), drip.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                }
            }
            pollfd p{stopFd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) break; // the stop pipe closed
        }
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
        WriteAll(resultFd, &opened, sizeof opened);
    };
}

void ReportLoad(benchmark::State& state) {
    // The machine's load over the last minute: the figures are only comparable under a like load.
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}

struct DiskServer {
    bench_support::BenchFolder folder; // outlives the server, which closes its store first
    std::string dir;
    std::unique_ptr<tapblast::server::BackendServer> server;
    explicit DiskServer(const std::string& name) : folder(name), dir(folder.Path()) {
        if (dir.empty()) return;
        tapblast::server::BackendSettings settings;
        settings.dbPath = dir + "/backend.sqlite";
        server = std::make_unique<tapblast::server::BackendServer>(settings);
        if (!server->Start()) server.reset();
    }
    uint64_t LogBytes() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(dir + "/backend.sqlite-wal", error);
        return error ? 0 : size;
    }
};

// Logins against the store on disk with 1, 8 and 64 keep-alive clients in a process of their own, then the time
// the server takes to stop (its close folds in what is left of the log).
void BM_Server_Logins(benchmark::State& state) {
    plat::Log::SetEcho(false);
    const int clientCount = static_cast<int>(state.range(0));
    constexpr auto kRunTime = std::chrono::seconds(4); // bound in time (and in count, in the clients)
    for (auto _ : state) {
        ChildProcess clients(LoginClients(clientCount, kRunTime));
        DiskServer disk("logins");
        if (!clients.Started() || !disk.server) {
            state.SkipWithError("backend or clients did not start");
            return;
        }
        clients.Go(disk.server->Port());
        const LoginRun run = ReadLoginRun(clients.Collect(), clientCount);
        state.SetIterationTime(run.seconds);
        state.counters["logins_per_s"] = run.Rate();
        state.counters["p50_ms"] = run.Percentile(0.50);
        state.counters["p99_ms"] = run.Percentile(0.99);
        state.counters["max_ms"] = run.latencies.empty() ? 0.0 : static_cast<double>(run.latencies.back());
        state.counters["failed"] = static_cast<double>(run.failed);
        state.counters["clients_served_every_second"] = run.servedEverySecond;
        state.counters["log_MB"] = static_cast<double>(disk.LogBytes()) / (1 << 20);
        const auto stopStart = Clock::now();
        disk.server->Stop();
        state.counters["shutdown_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - stopStart).count();
        ReportLoad(state);
    }
}
BENCHMARK(BM_Server_Logins)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 8 login clients, first alone, then while another process holds 1,000 idle and 300 trickling connections open.
// Targets: under that load p99 stays under 100 ms and the rate at least 80% of the unloaded one.
void BM_Server_LoginsWhileConnectionsIdleAndTrickle(benchmark::State& state) {
    plat::Log::SetEcho(false);
    constexpr int kClients = 8;
    constexpr int kIdle = 1000, kTrickling = 300;
    constexpr auto kRunTime = std::chrono::seconds(3);
    for (auto _ : state) {
        ChildProcess alone(LoginClients(kClients, kRunTime));
        ChildProcess loaded(LoginClients(kClients, kRunTime));
        ChildProcess holder(HeldConnections(kIdle, kTrickling));
        DiskServer disk("held");
        if (!alone.Started() || !loaded.Started() || !holder.Started() || !disk.server) {
            state.SkipWithError("backend or clients did not start");
            return;
        }
        alone.Go(disk.server->Port());
        const LoginRun unloaded = ReadLoginRun(alone.Collect(), kClients);
        holder.Go(disk.server->Port());
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the held connections open
        loaded.Go(disk.server->Port());
        const LoginRun underLoad = ReadLoginRun(loaded.Collect(), kClients);
        holder.Stop();
        const std::string held = holder.Collect();
        long opened = 0;
        if (held.size() >= sizeof opened) std::memcpy(&opened, held.data(), sizeof opened);
        state.SetIterationTime(underLoad.seconds);
        state.counters["unloaded_logins_per_s"] = unloaded.Rate();
        state.counters["unloaded_p99_ms"] = unloaded.Percentile(0.99);
        state.counters["loaded_logins_per_s"] = underLoad.Rate();
        state.counters["loaded_p99_ms"] = underLoad.Percentile(0.99);
        state.counters["loaded_max_ms"] =
            underLoad.latencies.empty() ? 0.0 : static_cast<double>(underLoad.latencies.back());
        state.counters["loaded_to_unloaded"] = unloaded.Rate() > 0 ? underLoad.Rate() / unloaded.Rate() : 0.0;
        state.counters["failed"] = static_cast<double>(unloaded.failed + underLoad.failed);
        state.counters["held_connections_opened"] = static_cast<double>(opened);
        ReportLoad(state);
    }
}
BENCHMARK(BM_Server_LoginsWhileConnectionsIdleAndTrickle)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Idle and trickling connections held open cost the server memory, not threads: its thread count and resident
// memory with 10,000 of them (half idle, half trickling) held by another process, beside the counts without.
void BM_Server_TenThousandHeldConnections(benchmark::State& state) {
    plat::Log::SetEcho(false);
    auto threadsAndRss = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        double threads = 0, rssKb = 0;
        while (std::getline(status, line)) {
            if (line.rfind("Threads:", 0) == 0) threads = std::stod(line.substr(8));
            if (line.rfind("VmRSS:", 0) == 0) rssKb = std::stod(line.substr(6));
        }
        return std::pair{threads, rssKb};
    };
    for (auto _ : state) {
        ChildProcess holder(HeldConnections(5000, 5000));
        ChildProcess clients(LoginClients(8, std::chrono::seconds(2)));
        DiskServer disk("ten-thousand");
        if (!holder.Started() || !clients.Started() || !disk.server) {
            state.SkipWithError("backend or holder did not start");
            return;
        }
        const auto [threadsBefore, rssBefore] = threadsAndRss();
        holder.Go(disk.server->Port());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // they open
        const auto [threadsHeld, rssHeld] = threadsAndRss();
        clients.Go(disk.server->Port());
        const LoginRun run = ReadLoginRun(clients.Collect(), 8);
        holder.Stop();
        holder.Collect();
        state.SetIterationTime(run.seconds);
        state.counters["threads_before"] = threadsBefore;
        state.counters["threads_held"] = threadsHeld;
        state.counters["rss_MB_before"] = rssBefore / 1024;
        state.counters["rss_MB_held"] = rssHeld / 1024;
        state.counters["refused"] = static_cast<double>(disk.server->RefusedConnections());
        state.counters["logins_per_s"] = run.Rate();
        state.counters["p99_ms"] = run.Percentile(0.99);
        state.counters["failed"] = static_cast<double>(run.failed);
        ReportLoad(state);
    }
}
BENCHMARK(BM_Server_TenThousandHeldConnections)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The held connections need more file descriptors than the usual soft limit of 1,024.
int main(int argc, char** argv) {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
