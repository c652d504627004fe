// The local backend's HTTP front under hostile or careless clients: bodies past the cap in any transfer encoding,
// requests that trickle in, connections that idle or pile up from one peer. Bounded in count and in time;
// loopback only.

#include "platform/sys/Log.h"
#include "server/BackendServer.h"
#include "server/ListenAddress.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace tapblast::server;

namespace {

// A raw client socket, for what no well-behaved HTTP client sends.
class RawClient {
public:
    explicit RawClient(int port) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool Connected() const { return m_connected; }

    // Sends what the peer takes within `waitMs`; false once the server closed or stopped taking bytes.
    bool Send(const std::string& bytes, int waitMs = 1000) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd p{m_fd, POLLOUT, 0};
            if (::poll(&p, 1, waitMs) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Whatever arrived within `waitMs` (without waiting once something came and the line went quiet).
    std::string Receive(int waitMs) {
        std::string out;
        char buf[4096];
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, out.empty() ? waitMs : 50) > 0) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) {
                m_closed = true;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    // True once a Receive saw the server close the connection.
    bool Closed() const { return m_closed; }
    bool WaitForClose(int waitMs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!m_closed && std::chrono::steady_clock::now() < until) Receive(50);
        return m_closed;
    }

private:
    int m_fd;
    bool m_connected = false;
    bool m_closed = false;
};

class BackendServerTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    void TearDown() override {
        if (server) server->Stop();
        plat::Log::Reset();
    }
    void Start(BackendSettings settings) {
        server = std::make_unique<BackendServer>(std::move(settings));
        ASSERT_TRUE(server->Start());
    }
    // A normal client's request: answered, with a status.
    int Ping() {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(2, 0);
        auto res = client.Post("/no/such/path", "x", "text/plain");
        return res ? res->status : -1;
    }
    std::unique_ptr<BackendServer> server;
};

} // namespace

// However a body comes, reading stops at the cap: the refusal arrives while the client is still sending, and the
// server has read little more than the cap.
TEST_F(BackendServerTest, ABodyPastTheCapIsRefusedAfterAtMostTheCapIsRead) {
    BackendSettings settings;
    settings.maxBodyBytes = 64 * 1024;
    Start(settings);
    const std::string chunk = std::string("4000\r\n") + std::string(0x4000, 'A') + "\r\n";
    struct Case {
        const char* name;
        std::string head;
        std::string piece; // repeated, as a never-ending body
        const char* status;
    };
    const Case cases[] = {
        {"chunked, never ending",
         "POST /user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk, "413"},
        {"a declared length past the cap", "POST /user/login HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n",
         std::string(0x4000, 'A'), "413"},
        {"a body on a GET", "GET /user/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = server->BytesReceived();
        RawClient client(server->Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(c.head));
        std::string reply;
        // Bounded: 100 MB at most, which an unbounded reader would take whole before answering.
        for (int i = 0; i < 6400 && reply.empty() && !client.Closed(); ++i) {
            if (!client.Send(c.piece, 200)) break;
            reply = client.Receive(0);
        }
        if (reply.empty()) reply = client.Receive(2000);
        EXPECT_TRUE(reply.starts_with(std::string("HTTP/1.1 ") + c.status)) << reply.substr(0, 40);
        EXPECT_TRUE(client.WaitForClose(2000)) << "the rest of such a body is never read";
        EXPECT_LE(server->BytesReceived() - before, settings.maxBodyBytes * 2 + 64 * 1024);
    }
    // A body at the cap is still read and judged.
    httplib::Client client("127.0.0.1", server->Port());
    auto res = client.Post("/user/login", std::string(settings.maxBodyBytes, 'A'), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401); // read whole, then judged: it carries no credentials
}

// A request whose header lines trickle in is cut at its deadline, and meanwhile everyone else is answered.
TEST_F(BackendServerTest, ASlowClientIsCutAtTheDeadlineWhileOthersAreServed) {
    BackendSettings settings;
    settings.requestDeadlineMs = 600;
    settings.threads = 16;
    Start(settings);
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawClient>(server->Port()));
        ASSERT_TRUE(slow.back()->Send("POST /ab HTTP/1.1\r\n"));
    }
    // Each slow client sends a header line every 100 ms: 40 lines would take 4 s.
    int linesSent = 0;
    for (int line = 0; line < 40; ++line) {
        bool anyOpen = false;
        for (auto& c : slow) {
            if (c->Closed()) continue;
            c->Receive(0);
            if (!c->Closed() && c->Send("X-Drip-" + std::to_string(line) + ": 1\r\n", 100)) anyOpen = true;
        }
        EXPECT_EQ(Ping(), 404) << "a normal client is answered while the slow ones drip";
        if (!anyOpen) break;
        ++linesSent;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto& c : slow) EXPECT_TRUE(c->WaitForClose(2000));
    EXPECT_LT(linesSent, 40) << "the slow clients were cut before they finished";
}

// Every local client shares 127.0.0.1, so one peer may hold as many connections as it likes; a kept-alive one
// that idles past its time is closed.
TEST_F(BackendServerTest, AnIdleKeptAliveConnectionIsClosedAndOnePeerMayHoldMany) {
    BackendSettings settings;
    settings.keepAliveTimeoutSeconds = 1;
    Start(settings);
    const std::string request = "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx";
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 150; ++i) {
        clients.push_back(std::make_unique<RawClient>(server->Port()));
        ASSERT_TRUE(clients.back()->Send(request));
    }
    for (auto& c : clients) EXPECT_TRUE(c->Receive(2000).starts_with("HTTP/1.1 404")) << "answered and kept open";
    // They idle past the keep-alive time and are closed.
    for (auto& c : clients) EXPECT_TRUE(c->WaitForClose(3000));
    EXPECT_EQ(Ping(), 404);
    EXPECT_EQ(server->RefusedConnections(), 0u);
}

// The server's threads running now (this test program's threads, the server's among them).
size_t ThreadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// Idle connections and ones whose header trickles in hold no thread and lock nobody out: a login is answered
// while hundreds of them are open, and the process has as many threads as before they came.
TEST_F(BackendServerTest, IdleAndTricklingConnectionsHoldNoThreadAndLockNobodyOut) {
    BackendSettings settings;
    settings.threads = 4;
    Start(settings);
    EXPECT_EQ(Ping(), 404); // every thread the server makes is made by now
    const size_t threadsBefore = ThreadCount();
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 400; ++i) {
        held.push_back(std::make_unique<RawClient>(server->Port()));
        ASSERT_TRUE(held.back()->Connected());
        if (i % 4 == 0) {
            ASSERT_TRUE(held.back()->Send("POST /user/login HTTP/1.1\r\nHost: x\r\nX-Half: "));
        }
    }
    for (int round = 0; round < 3; ++round) EXPECT_EQ(Ping(), 404) << "a client is answered among the held ones";
    EXPECT_EQ(ThreadCount(), threadsBefore) << "connections cost no threads";
    for (auto& c : held) {
        c->Receive(0);
        EXPECT_FALSE(c->Closed()) << "held connections are neither refused nor cut early";
    }
}

// Past the most connections the server holds, a new one is refused with 503 and counted; a place that frees up
// is taken again.
TEST_F(BackendServerTest, PastTheMostConnectionsANewOneIsRefusedAndCounted) {
    BackendSettings settings;
    settings.maxConnections = 5;
    Start(settings);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 5; ++i) held.push_back(std::make_unique<RawClient>(server->Port()));
    for (int i = 0; i < 2; ++i) held[static_cast<size_t>(i)]->Send("GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(held[static_cast<size_t>(i)]->Receive(2000).starts_with("HTTP/1.1 404"));
    for (int i = 0; i < 3; ++i) {
        RawClient extra(server->Port());
        EXPECT_TRUE(extra.Receive(2000).starts_with("HTTP/1.1 503"));
        EXPECT_TRUE(extra.WaitForClose(1000));
    }
    EXPECT_EQ(server->RefusedConnections(), 3u);
    held.clear();
    // Once the closes reach the server, a place is free again (a raw client: a refused one must not die of the
    // closed socket while it writes).
    auto probe = [&] {
        RawClient c(server->Port());
        c.Send("GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
        return c.Receive(2000);
    };
    std::string reply = probe();
    for (int i = 0; i < 1000 && !reply.starts_with("HTTP/1.1 404"); ++i) reply = probe();
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 404")) << reply.substr(0, 40);
}

// Only an address that is, or resolves to nothing but, loopback is listened on, however the name begins.
TEST_F(BackendServerTest, ListensOnlyWhereTheAddressResolvesToLoopback) {
    struct Case {
        const char* bind;
        bool starts;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"localhost", true},
        {"127.0.0.1.example.invalid", false},
        {"127.evil.example.invalid", false},
        {"0.0.0.0", false},
        {"10.1.2.3", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bind);
        BackendSettings settings;
        settings.bindAddress = c.bind;
        BackendServer candidate(settings);
        EXPECT_EQ(candidate.Start(), c.starts);
        candidate.Stop();
    }
}

// A name is judged by the addresses it resolves to: one that begins like a loopback address but resolves
// elsewhere, or to a loopback address and another, is refused.
TEST(ListenAddressTest, OnlyANameResolvingToNothingButLoopbackIsListenedOn) {
    const std::map<std::string, std::vector<std::string>> names = {
        {"127.0.0.1.example.invalid", {"203.0.113.7"}},
        {"127.0.0.1", {"127.0.0.1"}},
        {"localhost", {"127.0.0.1", "::1"}},
        {"half.example", {"127.0.0.1", "198.51.100.1"}},
        {"mapped.example", {"::ffff:127.0.0.9"}},
        {"v6.example", {"2001:db8::1"}},
        {"nothing.example", {}},
    };
    const HostResolver fake = [&](const std::string& host) {
        auto it = names.find(host);
        return it == names.end() ? std::vector<std::string>() : it->second;
    };
    struct Case {
        const char* host;
        const char* listenOn;
    };
    const Case cases[] = {
        {"127.0.0.1.example.invalid", ""}, {"127.0.0.1", "127.0.0.1"}, {"localhost", "127.0.0.1"},
        {"half.example", ""},              {"mapped.example", "::ffff:127.0.0.9"}, {"v6.example", ""},
        {"nothing.example", ""},           {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(LoopbackListenAddress(c.host, fake), c.listenOn);
    }
}
