#include "BackendServer.h"

#include "H5Pages.h"
#include "IncomingFromHttp.h"
#include "ListenAddress.h"
#include "platform/sys/Log.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace tapblast::server {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string AddressText(const sockaddr_storage& addr, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        port = ntohs(in->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(&addr);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        port = ntohs(in->sin6_port);
    }
    return text;
}

// Milliseconds left until `deadline`, at least 0.
int MillisecondsUntil(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// One connection's socket as cpp-httplib reads and writes it. Every read of one request (its header lines and its
// body alike) waits only until that request's deadline, however the bytes trickle in, and the request may not
// take more than its byte budget; writes are gathered and sent once the reply is complete.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(int sock, int writeTimeoutMs, std::atomic<uint64_t>& received)
        : m_sock(sock), m_writeTimeoutMs(writeTimeoutMs), m_received(received) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) m_peer = AddressText(addr, m_peerPort);
        len = sizeof addr;
        if (::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            m_local = AddressText(addr, m_localPort);
    }

    const std::string& Peer() const { return m_peer; }

    void StartRequest(SteadyClock::time_point deadline, size_t budget) {
        m_deadline = deadline;
        m_budget = budget;
    }
    bool HasBuffered() const { return m_readPos < m_readEnd; }
    // True once a request ran out of time or bytes, or the handler asked for the connection to close.
    bool MustClose() const { return m_mustClose; }
    void CloseAfterReply() { m_mustClose = true; }

    bool is_readable() const override { return HasBuffered() || Poll(POLLIN, MillisecondsUntil(m_deadline)); }
    bool is_writable() const override { return Poll(POLLOUT, m_writeTimeoutMs); }

    ssize_t read(char* ptr, size_t size) override {
        if (!m_out.empty() && !Flush()) return -1;
        if (!HasBuffered() && !Fill()) return m_eof ? 0 : -1;
        const size_t n = std::min(size, m_readEnd - m_readPos);
        std::copy_n(m_in + m_readPos, n, ptr);
        m_readPos += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        m_out.append(ptr, size);
        if (m_out.size() >= kFlushAt && !Flush()) return -1;
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = m_peer;
        port = m_peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = m_local;
        port = m_localPort;
    }
    socket_t socket() const override { return m_sock; }

    // Sends what the reply wrote; false when the peer does not take it within the write time-out.
    bool Flush() {
        size_t sent = 0;
        while (sent < m_out.size()) {
            const ssize_t n = ::send(m_sock, m_out.data() + sent, m_out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Poll(POLLOUT, m_writeTimeoutMs)) {
                continue;
            } else {
                m_out.clear();
                m_mustClose = true;
                return false;
            }
        }
        m_out.clear();
        return true;
    }

private:
    static constexpr size_t kBufferSize = 16 * 1024;
    static constexpr size_t kFlushAt = 64 * 1024;

    bool Poll(short events, int timeoutMs) const {
        pollfd p{m_sock, events, 0};
        for (;;) {
            const int r = ::poll(&p, 1, timeoutMs);
            if (r < 0 && errno == EINTR) continue;
            return r > 0;
        }
    }

    bool Fill() {
        m_readPos = m_readEnd = 0;
        if (m_budget == 0) {
            m_mustClose = true;
            return false;
        }
        for (;;) {
            const int wait = MillisecondsUntil(m_deadline);
            if (wait == 0 || !Poll(POLLIN, wait)) {
                m_mustClose = true; // out of time: the request is cut here
                return false;
            }
            const ssize_t n = ::recv(m_sock, m_in, std::min(kBufferSize, m_budget), MSG_DONTWAIT);
            if (n > 0) {
                m_readEnd = static_cast<size_t>(n);
                m_budget -= m_readEnd;
                m_received += m_readEnd;
                return true;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            m_eof = n == 0;
            m_mustClose = true;
            return false;
        }
    }

    int m_sock;
    int m_writeTimeoutMs;
    std::atomic<uint64_t>& m_received;
    std::string m_peer, m_local;
    int m_peerPort = 0, m_localPort = 0;
    SteadyClock::time_point m_deadline = SteadyClock::now();
    size_t m_budget = 0;
    char m_in[kBufferSize];
    size_t m_readPos = 0, m_readEnd = 0;
    bool m_eof = false;
    bool m_mustClose = false;
    std::string m_out;
};

// The connection the calling handler thread serves (each connection keeps one thread from its first request to
// its close).
thread_local ConnectionStream* t_connection = nullptr;

// Handler threads made as connections need them, up to a maximum; connections past it wait in arrival order.
class ElasticPool final : public httplib::TaskQueue {
public:
    explicit ElasticPool(size_t maxThreads) : m_max(std::max<size_t>(1, maxThreads)) {}

    void enqueue(std::function<void()> fn) override {
        std::lock_guard guard(m_lock);
        m_jobs.push_back(std::move(fn));
        if (m_idle == 0 && m_threads.size() < m_max)
            m_threads.emplace_back([this] { Work(); });
        else
            m_wake.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (auto& t : m_threads) t.join();
        m_threads.clear();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_lock);
                ++m_idle;
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                --m_idle;
                if (m_jobs.empty()) return; // stopping, and every waiting connection was served
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    const size_t m_max;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};

// cpp-httplib's server with our own connection loop: a whole-request deadline, a short idle time between
// requests, a byte budget per request, a cap of connections per peer, and a listen backlog of our choosing.
class Front final : public httplib::Server {
public:
    explicit Front(const BackendSettings& settings) : m_settings(settings) {}

    uint64_t BytesReceived() const { return m_received; }

    // Listens again on the bound socket with a longer queue of pending connections.
    void SetBacklog(int backlog) {
        const int sock = svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, backlog);
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        ConnectionStream stream(sock, std::max(1, m_settings.writeTimeoutSeconds) * 1000, m_received);
        bool ret = false;
        if (TakePeerSlot(stream.Peer())) {
            ret = Serve(stream);
            ReleasePeerSlot(stream.Peer());
        } else {
            static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                            "Connection: close\r\n\r\n";
            stream.write(kBusy, sizeof kBusy - 1);
            stream.Flush();
        }
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return ret;
    }

    bool Serve(ConnectionStream& stream) {
        const auto requestTime = std::chrono::milliseconds(std::max(1, m_settings.requestDeadlineMs));
        const auto idleTime = std::chrono::milliseconds(std::max(1, m_settings.keepAliveTimeoutSeconds * 1000));
        // Headers, body and the chunk framing of a body at the cap.
        const size_t budget = 2 * m_settings.maxBodyBytes + 64 * 1024;
        t_connection = &stream;
        bool ret = false;
        size_t left = std::max<size_t>(1, m_settings.keepAliveMaxCount);
        // The first request must start within the request time, later ones within the idle time.
        auto waitUntil = SteadyClock::now() + requestTime;
        while (left > 0 && WaitForRequest(stream, waitUntil)) {
            stream.StartRequest(SteadyClock::now() + requestTime, budget);
            bool closed = false;
            ret = process_request(stream, left == 1, closed, nullptr);
            if (!stream.Flush()) ret = false;
            if (!ret || closed || stream.MustClose()) break;
            --left;
            waitUntil = SteadyClock::now() + idleTime;
        }
        t_connection = nullptr;
        return ret;
    }

    // Waits for the first byte of a request until `until`, waking now and then to see whether the server stops.
    bool WaitForRequest(ConnectionStream& stream, SteadyClock::time_point until) const {
        if (stream.HasBuffered()) return true;
        while (svr_sock_ != INVALID_SOCKET) {
            const int left = MillisecondsUntil(until);
            if (left == 0) return false;
            pollfd p{stream.socket(), POLLIN, 0};
            const int r = ::poll(&p, 1, std::min(left, 50));
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
        }
        return false;
    }

    bool TakePeerSlot(const std::string& peer) {
        std::lock_guard guard(m_peersLock);
        int& count = m_peers[peer];
        if (count >= m_settings.maxConnectionsPerPeer) {
            if (count == 0) m_peers.erase(peer);
            plat::Log::Warning("BackendServer: a peer is over its connection cap; refused one");
            return false;
        }
        ++count;
        return true;
    }

    void ReleasePeerSlot(const std::string& peer) {
        std::lock_guard guard(m_peersLock);
        auto it = m_peers.find(peer);
        if (it != m_peers.end() && --it->second <= 0) m_peers.erase(it);
    }

    const BackendSettings& m_settings;
    std::mutex m_peersLock;
    std::map<std::string, int> m_peers; // open connections per peer address
    std::atomic<uint64_t> m_received{0};
};

void Answer(Backend& backend, IncomingRequest in, httplib::Response& res) {
    const BackendReply reply = backend.Handle(in);
    res.status = reply.status;
    res.set_content(reply.body, "text/plain; charset=utf-8");
}

// A refusal that ends the connection: what follows on it may be the rest of an unread body.
void Refuse(httplib::Response& res, int status) {
    res.status = status;
    res.set_content("", "text/plain");
    if (t_connection) t_connection->CloseAfterReply();
}

// Reads the body piece by piece and stops at the cap whatever the transfer encoding; false, with the refusal set
// in `res`, when the body is over the cap or broken.
bool ReadBody(const httplib::ContentReader& reader, size_t cap, httplib::Response& res, std::string& body) {
    bool over = false;
    const bool complete = reader([&](const char* data, size_t size) {
        if (size > cap - body.size()) {
            over = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (over || res.status == 413) {
        Refuse(res, 413);
        return false;
    }
    if (!complete) {
        Refuse(res, 400);
        return false;
    }
    return true;
}

bool MethodTakesABody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "DELETE";
}

} // namespace

BackendServer::BackendServer(BackendSettings settings) : m_settings(std::move(settings)) {}

BackendServer::~BackendServer() {
    Stop();
}

bool BackendServer::Start() {
    if (m_http) return true;
    const std::string address = LoopbackListenAddress(m_settings.bindAddress);
    if (address.empty()) {
        plat::Log::Error("BackendServer: refusing to listen on " + m_settings.bindAddress +
                         ": it is not (or does not resolve to only) a loopback address");
        return false;
    }
    m_backend = Backend::Create(m_settings);
    if (!m_backend) return false;

    auto http = std::make_unique<Front>(m_settings);
    const size_t threads = static_cast<size_t>(std::max(1, m_settings.threads));
    http->new_task_queue = [threads] { return new ElasticPool(threads); };
    http->set_tcp_nodelay(true);
    // The port is ours alone: without SO_REUSEPORT a second server on it fails to bind instead of sharing it.
    http->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<char*>(&yes), sizeof yes);
    });
    http->set_keep_alive_max_count(std::max<size_t>(1, m_settings.keepAliveMaxCount));
    http->set_keep_alive_timeout(m_settings.keepAliveTimeoutSeconds);
    http->set_read_timeout(m_settings.writeTimeoutSeconds, 0);
    http->set_write_timeout(m_settings.writeTimeoutSeconds, 0);
    http->set_payload_max_length(m_settings.maxBodyBytes);

    // Before any body is read: a body is taken only where a call may carry one, in plain form.
    http->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const bool hasBody = req.has_header("Transfer-Encoding") ||
                             (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
        if (hasBody && !MethodTakesABody(req.method)) {
            Refuse(res, 400);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.is_multipart_form_data()) {
            Refuse(res, 415);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    Backend* backend = m_backend.get();
    const size_t cap = m_settings.maxBodyBytes;
    auto withBody = [backend, cap](const httplib::Request& req, httplib::Response& res,
                                   const httplib::ContentReader& reader) {
        std::string body;
        if (!ReadBody(reader, cap, res, body)) return;
        IncomingRequest in = IncomingFromHttp(req);
        in.body = std::move(body);
        Answer(*backend, std::move(in), res);
    };
    auto withoutBody = [backend](const httplib::Request& req, httplib::Response& res) {
        Answer(*backend, IncomingFromHttp(req), res);
    };
    // Content-reader routes are matched before the plain ones for every POST, so this one must be one too.
    http->Post(kConversionPath, [this, cap](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
        std::string body;
        if (!ReadBody(reader, cap, res, body)) return;
        ConversionFields fields(req.params.begin(), req.params.end());
        {
            std::lock_guard<std::mutex> lock(m_conversionsLock);
            m_conversions.push_back(std::move(fields));
        }
        res.status = 200;
        res.set_content(R"({"ad_events":[]})", "application/json");
    });
    RegisterH5Pages(*http);
    http->Get(".*", withoutBody);
    http->Post(".*", withBody);
    http->Put(".*", withBody);
    http->Delete(".*", withBody);
    // Faults of the transport itself (a bad request line, a broken body) get a plain status.
    http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("", "text/plain");
    });

    const int port = m_settings.port == 0
                         ? http->bind_to_any_port(address)
                         : (http->bind_to_port(address, m_settings.port) ? m_settings.port : -1);
    if (port <= 0) {
        plat::Log::Error("BackendServer: cannot listen on " + m_settings.bindAddress + ":" +
                         std::to_string(m_settings.port) + " (the port is taken, or not ours to use)");
        return false;
    }
    http->SetBacklog(m_settings.listenBacklog);
    m_port = port;
    m_backend->SetShortLinkBase(BaseUrl());
    m_http = std::move(http);
    httplib::Server* raw = m_http.get();
    m_thread = std::thread([raw] { raw->listen_after_bind(); });
    // Stop before the accept loop runs would be lost, so Start returns once it runs.
    for (int i = 0; i < 5000 && !m_http->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    plat::Log::Info("BackendServer: listening on " + BaseUrl());
    return true;
}

void BackendServer::Stop() {
    if (!m_http) return;
    m_http->stop();
    if (m_thread.joinable()) m_thread.join();
    m_http.reset();
    m_backend.reset();
}

std::vector<BackendServer::ConversionFields> BackendServer::ConversionRequests() const {
    std::lock_guard<std::mutex> lock(m_conversionsLock);
    return m_conversions;
}

uint64_t BackendServer::BytesReceived() const {
    return m_http ? static_cast<const Front&>(*m_http).BytesReceived() : 0;
}

bool BackendServer::Running() const {
    return m_http && m_http->is_running();
}

std::string BackendServer::BaseUrl() const {
    return "http://" + m_settings.publicHost + ":" + std::to_string(m_port);
}

} // namespace tapblast::server
