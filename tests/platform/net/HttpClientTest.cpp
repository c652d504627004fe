// The HTTP client against a minimal loopback server of the test's own: replies, error statuses, a refused
// connection, a server that never answers, an oversized reply, and one completion per request on the main thread.

#include "platform/net/HttpClient.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Accepts connections on 127.0.0.1 and answers each request with one fixed reply (or never).
class TinyServer {
public:
    // With answer set to false the server still accepts and reads the request but holds the
    // connection open without a reply, so the client's own time limit has to end the wait.
    struct Behaviour {
        int status = 200;
        std::string body;
        bool answer = true;
    };

    // The thread is started last, in the body, when the socket is listening and all members exist,
    // including those declared after the thread. A client that connects before the first accept
    // waits in the listen queue.
    explicit TinyServer(Behaviour behaviour) : m_behaviour(std::move(behaviour)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroing leaves the port at 0, which asks the system to pick a free one. The number it
        // chose is read back with getsockname, so servers in different tests don't compete for a
        // fixed port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 64);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~TinyServer() {
        // Set before the socket is shut down, so that the accept loop and the silent connections
        // find the flag raised when they next look.
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        // The accepting thread is joined before the connection threads, because it is the one that
        // adds to their list. After this join the list can't grow.
        m_thread.join();
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& t : m_connections) t.join();
    }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Returns a copy made under the lock, since connection threads may still be adding requests
    // while a test looks at the result.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

private:
    void Serve() {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            // A failed accept is the normal way out: shutting the listening socket down in the
            // destructor wakes the blocked call with an error.
            if (client < 0) return;
            std::lock_guard<std::mutex> guard(m_lock);
            // Each connection gets its own thread, so one that is being held without an answer
            // doesn't keep the next client from being accepted.
            m_connections.emplace_back([this, client] { Answer(client); });
        }
    }

    void Answer(int client) {
        std::string request;
        char buf[4096];
        // Headers, then as many body bytes as Content-Length says.
        size_t needed = std::string::npos;
        while (!m_stop) {
            // A request may come in several pieces, so the loop appends and looks again. Zero
            // means that the client closed and a negative value that reading failed; what has
            // arrived by then is still recorded.
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
            const size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos && needed == std::string::npos) {
                size_t length = 0;
                const size_t at = request.find("Content-Length: ");
                // The position must lie before the blank line, so the same words inside a body are
                // not taken for a header. 16 is the length of "Content-Length: ". With no such
                // header the length stays 0 and the request ends with its headers.
                if (at != std::string::npos && at < end) length = std::stoul(request.substr(at + 16));
                // The 4 covers the blank line's "\r\n\r\n". If it is found at offset 100 and the
                // length is 7, the request is complete at 111 bytes.
                needed = end + 4 + length;
            }
            if (needed != std::string::npos && request.size() >= needed) break;
        }
        {
            // Recorded before the reply goes out, so a test that has received its answer is sure
            // to find the request in the list.
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(request);
        }
        // The silent branch looks at the stop flag every 5 ms, so destroying the server releases a
        // held connection soon after. In the answering branch, MSG_NOSIGNAL turns a client that
        // has already hung up into a failed send instead of a signal that would end the test
        // process.
        if (m_behaviour.answer) {
            const std::string reply = "HTTP/1.1 " + std::to_string(m_behaviour.status) +
                                      " X\r\nContent-Length: " + std::to_string(m_behaviour.body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + m_behaviour.body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        } else {
            while (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(client);
    }

    Behaviour m_behaviour;
    int m_fd = -1;
    int m_port = 0;
    // Atomic because the accept loop and the connection threads read it without taking the lock.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards the two lists below. The behaviour needs no lock, as it is not changed after
    // construction.
    std::mutex m_lock;
    std::vector<std::thread> m_connections;
    std::vector<std::string> m_requests;
};

// Sends one request and pumps the main-thread queue until its completion ran (bounded).
struct Outcome {
    // A count and not a flag, so that a completion delivered twice is caught as well as one that
    // never came.
    int calls = 0;
    plat::HttpResponse response;
    bool onCallerThread = false;
};

Outcome SendAndWait(plat::HttpRequest request) {
    Outcome out;
    const auto caller = std::this_thread::get_id();
    plat::HttpClient::Send(std::move(request), [&out, caller](plat::HttpResponse r) {
        ++out.calls;
        out.response = std::move(r);
        out.onCallerThread = std::this_thread::get_id() == caller;
    });
    // Waits for the completion and also for nothing to be in flight, so the request is over on the
    // client's side too. At 3000 rounds of 2 ms the wait gives up after some 6 s rather than
    // hanging the test run.
    for (int i = 0; i < 3000 && (out.calls == 0 || plat::HttpClient::InFlight() > 0); ++i) {
        plat::MainThreadQueue::Drain();
        if (out.calls == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Picks up anything queued between the last drain in the loop and the moment the in-flight
    // count reached zero; a second completion for the same request would show here.
    plat::MainThreadQueue::Drain();
    return out;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    // The order matters: the shutdown can itself queue completions, so the queue is cleared after
    // it, or they would run in a later test. Options are put back because some tests change the
    // reply limit or the number of workers.
    void TearDown() override {
        plat::HttpClient::Shutdown();
        plat::HttpClient::Configure(plat::HttpClient::Options{});
        plat::MainThreadQueue::Clear();
        plat::Reachability::Reset();
        plat::Log::Reset();
    }
};

} // namespace

TEST_F(HttpClientTest, RepliesOfEveryStatusArriveWithTheirBodyOnTheMainThread) {
    struct Case {
        int status;
        const char* body;
    };
    // Error statuses are still replies: a 404 or 500 must come with its body and with no transport
    // error. The 204 case covers an empty body.
    for (const Case c : {Case{200, "{\"code\":0}"}, Case{404, "missing"}, Case{500, "ZW5jcnlwdGVk"}, Case{204, ""}}) {
        SCOPED_TRACE(c.status);
        TinyServer server({c.status, c.body, true});
        plat::HttpRequest request;
        request.method = "POST";
        request.url = server.Url("/stat");
        request.body = "payload";
        request.headers = {{"sign", "abc"}, {"Empty", ""}, {"Channel", "Organic"}};
        const Outcome out = SendAndWait(request);
        ASSERT_EQ(out.calls, 1);
        EXPECT_TRUE(out.onCallerThread);
        EXPECT_EQ(out.response.status, c.status);
        EXPECT_EQ(out.response.body, c.body);
        EXPECT_EQ(out.response.error, plat::HttpError::None);
        const auto seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u);
        const std::string& raw = seen[0];
        // Searching backwards from position 0 can match at 0 alone, so this is a test for "starts
        // with".
        EXPECT_EQ(raw.rfind("POST /stat HTTP/1.1\r\n", 0), 0u);
        // Headers in the order given; an empty value is sent as an empty header.
        const size_t sign = raw.find("sign: abc\r\n");
        const size_t empty = raw.find("Empty:");
        const size_t channel = raw.find("Channel: Organic\r\n");
        ASSERT_NE(sign, std::string::npos);
        ASSERT_NE(empty, std::string::npos);
        EXPECT_LT(sign, empty);
        EXPECT_LT(empty, channel);
        // This server sends no interim reply, so a client that announced Expect could sit waiting
        // for one before it sent its body.
        EXPECT_EQ(raw.find("Expect:"), std::string::npos);
        // The request must end with the seven bytes of the body, with nothing added after them.
        EXPECT_EQ(raw.substr(raw.size() - 7), "payload");
    }
}

TEST_F(HttpClientTest, TransportFailuresHaveNoStatusAndAKind) {
    {
        SCOPED_TRACE("refused");
        plat::HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/";
        const Outcome out = SendAndWait(request);
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.response.status, 0);
        EXPECT_EQ(out.response.error, plat::HttpError::Connect);
        EXPECT_FALSE(out.response.errorText.empty());
    }
    {
        SCOPED_TRACE("silent server");
        TinyServer server({200, "", false});
        plat::HttpRequest request;
        request.url = server.Url();
        // The server has accepted and read the request by then, so this limit covers waiting for
        // the reply and not just connecting.
        request.timeoutMs = 80;
        const Outcome out = SendAndWait(request);
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.response.status, 0);
        EXPECT_EQ(out.response.error, plat::HttpError::Timeout);
        EXPECT_TRUE(out.response.body.empty());
    }
    {
        SCOPED_TRACE("oversized reply");
        plat::HttpClient::Options options;
        // The reply's body is 65536 bytes, 64 times this limit.
        options.maxReplyBytes = 1024;
        plat::HttpClient::Configure(options);
        TinyServer server({200, std::string(64 * 1024, 'x'), true});
        plat::HttpRequest request;
        request.url = server.Url();
        const Outcome out = SendAndWait(request);
        ASSERT_EQ(out.calls, 1);
        // The status is left unchecked here, unlike in the other cases: the server's status line
        // goes out ahead of the body that breaks the limit.
        EXPECT_EQ(out.response.error, plat::HttpError::TooLarge);
        // The part received before the limit was reached must be dropped, not handed over as if it
        // were a whole reply.
        EXPECT_TRUE(out.response.body.empty());
    }
    {
        SCOPED_TRACE("not a web address");
        plat::HttpRequest request;
        request.url = "file:///etc/passwd"; // only http and https are spoken
        const Outcome out = SendAndWait(request);
        // A rejected address must still complete through the callback, so a caller has one place
        // to handle failure.
        ASSERT_EQ(out.calls, 1);
        EXPECT_EQ(out.response.status, 0);
        EXPECT_TRUE(out.response.body.empty());
    }
}

TEST_F(HttpClientTest, EveryRequestCompletesExactlyOnceUnderLoad) {
    TinyServer server({200, "ok", true});
    constexpr int kRequests = 40;
    // One counter for each request, so that a request lost and another completed twice can't
    // cancel out as they would in a single total. Plain ints are enough because the callbacks run
    // inside Drain, on this thread.
    std::vector<int> calls(kRequests, 0);
    for (int i = 0; i < kRequests; ++i) {
        plat::HttpRequest request;
        request.url = server.Url("/n" + std::to_string(i));
        plat::HttpClient::Send(request, [&calls, i](plat::HttpResponse) { ++calls[i]; });
    }
    for (int i = 0; i < 3000 && plat::HttpClient::InFlight() > 0; ++i) {
        plat::MainThreadQueue::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The in-flight count may reach zero just after the loop's last drain, with completions still
    // waiting in the queue.
    plat::MainThreadQueue::Drain();
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(calls[i], 1) << i;
}

TEST_F(HttpClientTest, ShutdownEndsQueuedRequestsWithTheirOwnError) {
    TinyServer silent({200, "", false});
    plat::HttpClient::Options options;
    // With a single worker and a server that never answers, the first request keeps the worker
    // busy and the other two have to wait in the queue.
    options.workers = 1;
    plat::HttpClient::Configure(options);
    std::vector<plat::HttpError> errors;
    for (int i = 0; i < 3; ++i) {
        plat::HttpRequest request;
        request.url = silent.Url();
        request.timeoutMs = 150;
        plat::HttpClient::Send(request, [&errors](plat::HttpResponse r) { errors.push_back(r.error); });
    }
    // Well under the 150 ms time limit, so the first request is still waiting for its reply when
    // the shutdown comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the first is on the wire
    plat::HttpClient::Shutdown();
    // One drain right after the shutdown must deliver all three results, so the shutdown has to
    // have queued every completion by the time it returns.
    plat::MainThreadQueue::Drain();
    ASSERT_EQ(errors.size(), 3u);
    const auto shutdowns = std::count(errors.begin(), errors.end(), plat::HttpError::Shutdown);
    EXPECT_GE(shutdowns, 2); // the queued ones; the one on the wire ended by its time-out
}

// Sends from another thread may meet a shutdown at any point: each still completes once, and the client serves
// later requests (no worker started during the stop may be left behind as a dead thread the pool counts).
TEST_F(HttpClientTest, SendsRacingAShutdownStillCompleteOnceAndTheClientGoesOn) {
    // A port with nobody listening makes each request fail quickly, so thousands can be pushed
    // through while the stops go on.
    const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/";
    constexpr int kRequests = 3000;
    // Given its full size at once, because atomics can't be moved and the vector could not grow.
    // The counters start at zero.
    std::vector<std::atomic<int>> calls(kRequests);
    std::atomic<bool> sending{true};
    std::thread sender([&] {
        for (int i = 0; i < kRequests; ++i) {
            plat::HttpRequest request;
            request.url = url;
            request.timeoutMs = 500;
            plat::HttpClient::Send(request, [&calls, i](plat::HttpResponse) { ++calls[i]; });
            std::this_thread::yield();
        }
        sending = false;
    });
    // Stops the client again and again while the other thread sends, so that a stop may fall at
    // different points of a send. The loop ends when the sender is done or after 2000 rounds.
    for (int round = 0; round < 2000 && sending; ++round) plat::HttpClient::Shutdown();
    // Joined before the waiting loop, because until the sender is finished the in-flight count
    // could touch zero and rise again.
    sender.join();
    for (int i = 0; i < 3000 && plat::HttpClient::InFlight() > 0; ++i) {
        plat::MainThreadQueue::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::MainThreadQueue::Drain();
    EXPECT_EQ(plat::HttpClient::InFlight(), 0u);
    for (int i = 0; i < kRequests; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
    plat::HttpRequest after;
    after.url = url;
    after.timeoutMs = 500;
    // Nothing listens on that port, so the request is expected to fail. What counts is that it
    // completes at all, which needs a live worker after the many stops.
    EXPECT_EQ(SendAndWait(after).calls, 1);
}

TEST(Reachability, FollowsTheSimulatedNetworkSwitch) {
    EXPECT_TRUE(plat::Reachability::IsReachable());
    plat::Reachability::SetNetworkAvailable(false);
    EXPECT_EQ(plat::Reachability::Current(), plat::NetworkReachability::NotReachable);
    // Both checked and needed: the switch is shared state, and this test doesn't use the fixture
    // whose TearDown would put it back.
    plat::Reachability::Reset();
    EXPECT_TRUE(plat::Reachability::IsReachable());
}
