#include "BackendServer.h"

#include "H5Pages.h"
#include "HttpFraming.h"
#include "ListenAddress.h"
#include "platform/sys/Log.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <optional>

namespace tapblast::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

bool MethodTakesABody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "DELETE";
}

bool IsMultipart(const std::string& contentType) {
    std::string lower = contentType.substr(0, 19);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "multipart/form-data";
}

// A reply's header block; `length` is the body's size, or nullopt for a chunked body.
std::string ReplyHead(int status, const std::string& contentType, std::optional<size_t> length, bool close) {
    namespace http = boost::beast::http;
    std::string head = "HTTP/1.1 " + std::to_string(status) + " ";
    const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
    head.append(reason.data(), reason.size());
    head += "\r\n";
    if (!contentType.empty()) head += "Content-Type: " + contentType + "\r\n";
    if (length)
        head += "Content-Length: " + std::to_string(*length) + "\r\n";
    else
        head += "Transfer-Encoding: chunked\r\n";
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    return head;
}

// The handlers' threads: a fixed number, so the database work of any number of connections runs on them in turn.
class HandlerPool {
public:
    explicit HandlerPool(size_t threads) {
        for (size_t i = 0; i < std::max<size_t>(1, threads); ++i) m_threads.emplace_back([this] { Work(); });
    }
    ~HandlerPool() { Stop(); }

    void Submit(std::function<void()> job) {
        {
            std::lock_guard guard(m_lock);
            if (m_stopping) return;
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    // Lets the running jobs end, drops the waiting ones and joins the threads.
    void Stop() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard guard(m_lock);
            m_stopping = true;
            dropped.swap(m_jobs);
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
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_stopping) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace

// What every connection shares: the event loop, the handlers' pool, the backend and the counters.
struct BackendServer::Core {
    explicit Core(const BackendSettings& s)
        : settings(s), acceptor(io), acceptRetry(io), pool(static_cast<size_t>(std::max(1, s.threads))) {}

    const BackendSettings& settings;
    Backend* backend = nullptr;
    std::function<void(BackendServer::ConversionFields)> recordConversion;
    // Declared before the event loop, so they outlive the connections it still holds when it is destroyed.
    std::atomic<uint64_t> received{0};
    std::atomic<bool> running{false};
    std::atomic<size_t> open{0}; // connections open now
    std::atomic<uint64_t> refused{0};
    uint64_t refusedUnreported = 0;
    SteadyClock::time_point lastRefusalReport{};
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    HandlerPool pool;

    // Counts a refused connection; says so at most once a second, with the count since the last word.
    void CountRefusal(const std::string& why) {
        ++refused;
        ++refusedUnreported;
        const auto now = SteadyClock::now();
        if (now - lastRefusalReport < std::chrono::seconds(1)) return;
        plat::Log::Warning("BackendServer: refused " + std::to_string(refusedUnreported) + " connection(s) since " +
                           "the last report (" + why + ")");
        refusedUnreported = 0;
        lastRefusalReport = now;
    }

    void Accept();
};

namespace {

// One connection, driven by the event loop: it waits for bytes without holding a thread, frames requests as they
// arrive, hands each whole request to the handlers' pool and writes the reply. Every request must arrive whole
// within its deadline, a kept-alive connection may idle only briefly, a body is read only up to the cap.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(BackendServer::Core& core, tcp::socket socket)
        : m_core(core), m_socket(std::move(socket)), m_timer(core.io),
          m_requestsLeft(std::max<size_t>(1, core.settings.keepAliveMaxCount)) {
        boost::system::error_code ec;
        const auto remote = m_socket.remote_endpoint(ec);
        if (!ec) m_peer = remote.address().to_string();
        ++m_core.open;
    }
    ~Connection() { --m_core.open; }

    void Start() {
        // The first request must begin within the request time, later ones within the idle time.
        ArmTimer(std::chrono::milliseconds(std::max(1, m_core.settings.requestDeadlineMs)));
        WaitForBytes();
    }

private:
    using Step = RequestFramer::Step;

    void WaitForBytes() {
        m_socket.async_wait(tcp::socket::wait_read,
                            [self = shared_from_this()](const boost::system::error_code& ec) { self->OnReadable(ec); });
    }

    void OnReadable(const boost::system::error_code& ec) {
        if (ec || m_closed) return Close();
        // A connection holds no read buffer while it idles: what arrives is read through one buffer of the loop's.
        static thread_local char scratch[16 * 1024];
        size_t want = sizeof scratch;
        if (m_framer || m_discardLeft > 0) want = std::min(want, m_budgetLeft);
        if (want == 0) return Close(); // a request past its byte budget is cut
        boost::system::error_code readError;
        const size_t n = m_socket.read_some(asio::buffer(scratch, want), readError);
        if (readError == asio::error::would_block || readError == asio::error::try_again) return WaitForBytes();
        if (readError || n == 0) return Close();
        m_core.received += n;
        if (m_discardLeft > 0) {
            m_budgetLeft -= std::min(m_budgetLeft, n);
            m_discardLeft -= std::min(m_discardLeft, n);
            if (m_discardLeft > 0) return WaitForBytes();
            return Write(ReplyHead(m_refusal, "text/plain", 0, true), true);
        }
        m_in.append(scratch, n);
        if (!m_framer) BeginRequest();
        m_budgetLeft -= std::min(m_budgetLeft, n);
        Advance();
    }

    void BeginRequest() {
        FramingLimits limits;
        limits.maxBodyBytes = m_core.settings.maxBodyBytes;
        m_framer.emplace(limits);
        // Header lines, body and the chunk framing of a body at the cap.
        m_budgetLeft = 2 * m_core.settings.maxBodyBytes + 64 * 1024;
        ArmTimer(std::chrono::milliseconds(std::max(1, m_core.settings.requestDeadlineMs)));
    }

    // Feeds what is buffered to the framer and acts on what it finds.
    void Advance() {
        for (;;) {
            size_t used = 0;
            const Step step = m_framer->Feed(m_in, used);
            m_in.erase(0, used);
            switch (step) {
            case Step::NeedMore:
                if (m_budgetLeft == 0) return Close();
                return WaitForBytes();
            case Step::HeaderDone:
                if (!JudgeHeader()) return;
                if (m_framer->ExpectsContinue() && m_framer->HasBody()) return SendContinue();
                continue;
            case Step::Complete:
                return Dispatch();
            case Step::Refused:
                return Refuse(m_framer->RefusalStatus());
            }
        }
    }

    // Before any body is read: a body is taken only where a call may carry one, in plain form.
    bool JudgeHeader() {
        if (m_framer->HasBody() && !MethodTakesABody(m_framer->Method())) {
            Refuse(400);
            return false;
        }
        if (IsMultipart(m_framer->Header("Content-Type"))) {
            Refuse(415);
            return false;
        }
        return true;
    }

    void SendContinue() {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        asio::async_write(m_socket, asio::buffer(kContinue, sizeof kContinue - 1),
                          [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
                              if (ec) return self->Close();
                              self->Advance();
                          });
    }

    // A refusal that ends the connection: what follows on it may be the rest of an unread body. A body declared
    // too long that still fits the request's byte budget is read and dropped first, so a client that sends it
    // whole before reading gets the refusal instead of a broken connection.
    void Refuse(int status) {
        const uint64_t declared = m_framer->DeclaredLength();
        m_framer.reset();
        m_refusal = status;
        if (status == 413 && declared > m_in.size() && declared - m_in.size() <= m_budgetLeft) {
            m_discardLeft = static_cast<size_t>(declared - m_in.size());
            m_in.clear();
            return WaitForBytes();
        }
        Write(ReplyHead(status, "text/plain", 0, true), true);
    }

    void Dispatch() {
        DisarmTimer();
        FramedRequest request = m_framer->Take();
        m_framer.reset();
        --m_requestsLeft;
        const bool close = !request.keepAlive || m_requestsLeft == 0;
        const bool head = request.method == "HEAD";
        if (request.method == "POST" && request.path == BackendServer::kConversionPath) {
            BackendServer::ConversionFields fields = ParseQueryText(request.query);
            m_core.recordConversion(std::move(fields));
            const std::string body = R"({"ad_events":[]})";
            return Write(ReplyHead(200, "application/json", body.size(), close) + body, close);
        }
        if (request.method == "GET" || head) {
            if (auto page = FindH5Page(request.path)) return ServePage(*page, head, close);
        }
        Backend* backend = m_core.backend;
        auto in = std::make_shared<IncomingRequest>(IncomingFromFramed(std::move(request), m_peer));
        m_core.pool.Submit([self = shared_from_this(), backend, in, close, head] {
            const BackendReply reply = backend->Handle(*in);
            std::string text = ReplyHead(reply.status, "text/plain; charset=utf-8", reply.body.size(), close);
            if (!head) text += reply.body;
            self->ReplyFromHandler(std::move(text), close);
        });
    }

    // On the handler's thread, while the event loop has nothing of this connection pending (its socket waits for
    // nothing, its timer is disarmed): a reply the socket takes whole at once is sent from here and the wait for
    // the next request set up, sparing the event loop a turn; anything else goes back to the loop.
    void ReplyFromHandler(std::string text, bool close) {
        size_t sent = 0;
        boost::system::error_code ec;
        while (sent < text.size() && !ec)
            sent += m_socket.write_some(asio::buffer(text.data() + sent, text.size() - sent), ec);
        auto self = shared_from_this();
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again)
            return asio::post(m_core.io, [self] { self->Close(); });
        if (sent < text.size()) {
            return asio::post(
                m_core.io, [self, rest = text.substr(sent), close]() mutable { self->Write(std::move(rest), close); });
        }
        if (close || !m_in.empty()) {
            return asio::post(m_core.io, [self, close] {
                if (close) return self->Close();
                self->NextRequest();
            });
        }
        NextRequest();
    }

    void ServePage(const H5Page& page, bool head, bool close) {
        if (page.holdMs <= 0) {
            std::string text = ReplyHead(page.status, page.contentType, page.body.size(), close);
            if (!head) text += page.body;
            return Write(std::move(text), close);
        }
        // The header goes at once, the body's end only after the hold.
        m_out = ReplyHead(page.status, page.contentType, std::nullopt, close);
        ArmTimer(std::chrono::seconds(std::max(1, m_core.settings.writeTimeoutSeconds)));
        asio::async_write(
            m_socket, asio::buffer(m_out),
            [self = shared_from_this(), hold = page.holdMs, close](const boost::system::error_code& ec, size_t) {
                if (ec) return self->Close();
                self->Hold(hold, close);
            });
    }

    void Hold(int holdMs, bool close) {
        ++m_timerGeneration;
        m_timer.expires_after(std::chrono::milliseconds(holdMs));
        m_timer.async_wait([self = shared_from_this(), generation = m_timerGeneration.load(),
                            close](const boost::system::error_code& ec) {
            if (ec || generation != self->m_timerGeneration || self->m_closed) return;
            self->Write("0\r\n\r\n", close);
        });
    }

    void Write(std::string text, bool close) {
        m_out = std::move(text);
        ArmTimer(std::chrono::seconds(std::max(1, m_core.settings.writeTimeoutSeconds)));
        asio::async_write(m_socket, asio::buffer(m_out),
                          [self = shared_from_this(), close](const boost::system::error_code& ec, size_t) {
                              if (ec || close) return self->Close();
                              self->NextRequest();
                          });
    }

    void NextRequest() {
        m_out.clear();
        m_out.shrink_to_fit();
        if (!m_in.empty()) {
            // The next request is already here, sent right behind the last one.
            BeginRequest();
            m_budgetLeft -= std::min(m_budgetLeft, m_in.size());
            return Advance();
        }
        m_in.shrink_to_fit();
        ArmTimer(std::chrono::seconds(std::max(1, m_core.settings.keepAliveTimeoutSeconds)));
        WaitForBytes();
    }

    // The connection closes when the timer fires first.
    void ArmTimer(SteadyClock::duration after) {
        ++m_timerGeneration;
        m_timer.expires_after(after);
        m_timer.async_wait(
            [self = shared_from_this(), generation = m_timerGeneration.load()](const boost::system::error_code& ec) {
                if (!ec && generation == self->m_timerGeneration) self->Close();
            });
    }

    void DisarmTimer() {
        ++m_timerGeneration;
        m_timer.cancel();
    }

    void Close() {
        if (m_closed) return;
        m_closed = true;
        DisarmTimer();
        boost::system::error_code ignored;
        m_socket.shutdown(tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
    }

    BackendServer::Core& m_core;
    tcp::socket m_socket;
    asio::steady_timer m_timer;
    std::atomic<uint64_t> m_timerGeneration{0};
    std::string m_peer;
    std::string m_in, m_out;
    std::optional<RequestFramer> m_framer;
    size_t m_budgetLeft = 0;
    size_t m_discardLeft = 0; // bytes of a refused body still to be read and dropped
    int m_refusal = 0;
    size_t m_requestsLeft;
    std::atomic<bool> m_closed{false};
};

} // namespace

void BackendServer::Core::Accept() {
    acceptor.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
        if (!acceptor.is_open()) return;
        if (ec) {
            // Out of file descriptors and the like: the pending connections wait in the queue until one closes.
            CountRefusal("cannot accept: " + ec.message());
            acceptRetry.expires_after(std::chrono::milliseconds(50));
            acceptRetry.async_wait([this](const boost::system::error_code& waitError) {
                if (!waitError) Accept();
            });
            return;
        }
        boost::system::error_code optionError;
        socket.non_blocking(true, optionError);
        socket.set_option(tcp::no_delay(true), optionError);
        if (open.load() >= static_cast<size_t>(std::max(1, settings.maxConnections))) {
            CountRefusal(std::to_string(open.load()) + " connections open, the most the server holds");
            static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                            "Connection: close\r\n\r\n";
            socket.write_some(asio::buffer(kBusy, sizeof kBusy - 1), optionError);
            socket.shutdown(tcp::socket::shutdown_both, optionError);
            socket.close(optionError);
        } else {
            std::make_shared<Connection>(*this, std::move(socket))->Start();
        }
        Accept();
    });
}

BackendServer::BackendServer(BackendSettings settings) : m_settings(std::move(settings)) {}

BackendServer::~BackendServer() {
    Stop();
}

bool BackendServer::Start() {
    if (m_core) return true;
    const std::string address = LoopbackListenAddress(m_settings.bindAddress);
    if (address.empty()) {
        plat::Log::Error("BackendServer: refusing to listen on " + m_settings.bindAddress +
                         ": it is not (or does not resolve to only) a loopback address");
        return false;
    }
    m_backend = Backend::Create(m_settings);
    if (!m_backend) return false;

    auto core = std::make_unique<Core>(m_settings);
    core->backend = m_backend.get();
    core->recordConversion = [this](ConversionFields fields) {
        std::lock_guard<std::mutex> lock(m_conversionsLock);
        m_conversions.push_back(std::move(fields));
    };
    boost::system::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address(address, ec), static_cast<unsigned short>(m_settings.port));
    if (!ec) core->acceptor.open(endpoint.protocol(), ec);
    // The port is ours alone: without SO_REUSEPORT a second server on it fails to bind instead of sharing it.
    if (!ec) core->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) core->acceptor.bind(endpoint, ec);
    if (!ec) core->acceptor.listen(std::max(1, m_settings.listenBacklog), ec);
    if (ec) {
        plat::Log::Error("BackendServer: cannot listen on " + address + ":" + std::to_string(m_settings.port) +
                         " (the port is taken, or not ours to use): " + ec.message());
        m_backend.reset();
        return false;
    }
    m_port = core->acceptor.local_endpoint().port();
    m_backend->SetShortLinkBase(BaseUrl());
    core->Accept();
    core->running = true;
    m_core = std::move(core);
    Core* raw = m_core.get();
    m_thread = std::thread([raw] { raw->io.run(); });
    plat::Log::Info("BackendServer: listening on " + BaseUrl());
    return true;
}

void BackendServer::Stop() {
    if (!m_core) return;
    m_core->running = false;
    m_core->io.stop();
    if (m_thread.joinable()) m_thread.join();
    // The replies still being made are made and dropped; the connections close with the event loop.
    m_core->pool.Stop();
    m_core.reset();
    m_backend.reset();
}

std::vector<BackendServer::ConversionFields> BackendServer::ConversionRequests() const {
    std::lock_guard<std::mutex> lock(m_conversionsLock);
    return m_conversions;
}

uint64_t BackendServer::BytesReceived() const {
    return m_core ? m_core->received.load() : 0;
}

uint64_t BackendServer::RefusedConnections() const {
    return m_core ? m_core->refused.load() : 0;
}

bool BackendServer::Running() const {
    return m_core && m_core->running;
}

std::string BackendServer::BaseUrl() const {
    return "http://" + m_settings.publicHost + ":" + std::to_string(m_port);
}

} // namespace tapblast::server
