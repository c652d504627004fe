#pragma once
// BackendServer: the local backend on HTTP: cpp-httplib on a loopback address, TCP_NODELAY on, every path handed
// to Backend. Each connection is served by a thread of its own from a pool that grows to the settings' size; a
// request must arrive whole within its deadline, a kept-alive connection may idle only briefly, a body is read
// only up to the cap, and one peer may hold only so many connections. Start listens on its own thread; Stop ends
// it and waits.

#include "Backend.h"
#include "BackendSettings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace tapblast::server {

class BackendServer {
public:
    explicit BackendServer(BackendSettings settings);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the store, binds and starts listening; false (logged) when any of it fails or the address is not
    // a loopback one.
    bool Start();
    void Stop();
    bool Running() const;
    int Port() const { return m_port; }
    // "http://<public host>:<port>", what a client puts in its serverUrl.
    std::string BaseUrl() const;
    Backend* GetBackend() { return m_backend.get(); }
    // Bytes read from every connection so far (what a refused body cost).
    uint64_t BytesReceived() const;

    // The game's one ad-conversion request of a launch (POST kConversionPath with its fields in the query) is
    // answered here as the conversion endpoint would, and recorded: each request's fields, decoded, in order.
    static constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";
    using ConversionFields = std::vector<std::pair<std::string, std::string>>;
    std::vector<ConversionFields> ConversionRequests() const;

private:
    BackendSettings m_settings;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_conversionsLock;
    std::vector<ConversionFields> m_conversions;
};

} // namespace tapblast::server
