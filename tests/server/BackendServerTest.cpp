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

TEST_F(BackendServerTest, AnIdleKeptAliveConnectionIsClosedAndAPeerHoldsOnlySoMany) {
    BackendSettings settings;
    settings.keepAliveTimeoutSeconds = 1;
    settings.maxConnectionsPerPeer = 2;
    Start(settings);
    const std::string request = "POST /x HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx";
    RawClient first(server->Port()), second(server->Port());
    for (RawClient* c : {&first, &second}) {
        ASSERT_TRUE(c->Send(request));
        EXPECT_TRUE(c->Receive(2000).starts_with("HTTP/1.1 404")) << "answered and kept open";
    }
    RawClient third(server->Port());
    EXPECT_TRUE(third.Receive(2000).starts_with("HTTP/1.1 503")) << "a third connection of the same peer";
    EXPECT_TRUE(third.WaitForClose(1000));
    // The two idle past the keep-alive time and are closed; their places are free again.
    EXPECT_TRUE(first.WaitForClose(3000));
    EXPECT_TRUE(second.WaitForClose(3000));
    EXPECT_EQ(Ping(), 404);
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
