#include "BackendServer.h"

#include "IncomingFromHttp.h"
#include "platform/sys/Log.h"

#include <httplib.h>

namespace tapblast::server {

namespace {

bool IsLoopbackAddress(const std::string& address) {
    return address == "::1" || address == "localhost" || address.rfind("127.", 0) == 0;
}

} // namespace

BackendServer::BackendServer(BackendSettings settings) : m_settings(std::move(settings)) {}

BackendServer::~BackendServer() {
    Stop();
}

bool BackendServer::Start() {
    if (m_http) return true;
    if (!IsLoopbackAddress(m_settings.bindAddress)) {
        plat::Log::Error("BackendServer: refusing to listen on a non-loopback address");
        return false;
    }
    m_backend = Backend::Create(m_settings);
    if (!m_backend) return false;

    auto http = std::make_unique<httplib::Server>();
    const int threads = std::max(1, m_settings.threads);
    http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http->set_tcp_nodelay(true);
    // The port is ours alone: without SO_REUSEPORT a second server on it fails to bind instead of sharing it.
    http->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<char*>(&yes), sizeof yes);
    });
    http->set_keep_alive_max_count(m_settings.keepAliveMaxCount);
    http->set_keep_alive_timeout(m_settings.keepAliveTimeoutSeconds);
    http->set_read_timeout(m_settings.readTimeoutSeconds, 0);
    http->set_write_timeout(m_settings.readTimeoutSeconds, 0);
    http->set_payload_max_length(m_settings.maxBodyBytes);

    Backend* backend = m_backend.get();
    auto handler = [backend](const httplib::Request& req, httplib::Response& res) {
        const BackendReply reply = backend->Handle(IncomingFromHttp(req));
        res.status = reply.status;
        res.set_content(reply.body, "text/plain; charset=utf-8");
    };
    http->Post(kConversionPath, [this](const httplib::Request& req, httplib::Response& res) {
        ConversionFields fields(req.params.begin(), req.params.end());
        {
            std::lock_guard<std::mutex> lock(m_conversionsLock);
            m_conversions.push_back(std::move(fields));
        }
        res.status = 200;
        res.set_content(R"({"ad_events":[]})", "application/json");
    });
    http->Get(".*", handler);
    http->Post(".*", handler);
    http->Put(".*", handler);
    http->Delete(".*", handler);
    // Faults of the transport itself (a body over the limit, a bad request line) get a plain status.
    http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("", "text/plain");
    });

    const int port = m_settings.port == 0
                         ? http->bind_to_any_port(m_settings.bindAddress)
                         : (http->bind_to_port(m_settings.bindAddress, m_settings.port) ? m_settings.port : -1);
    if (port <= 0) {
        plat::Log::Error("BackendServer: cannot listen on " + m_settings.bindAddress + ":" +
                         std::to_string(m_settings.port) + " (the port is taken, or not ours to use)");
        return false;
    }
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

bool BackendServer::Running() const {
    return m_http && m_http->is_running();
}

std::string BackendServer::BaseUrl() const {
    return "http://" + m_settings.publicHost + ":" + std::to_string(m_port);
}

} // namespace tapblast::server
