#pragma once
// BackendServer: the local backend on HTTP: a loopback address, TCP_NODELAY on, every path handed to Backend.
// Connections are served by one event loop (Boost.Asio), requests framed by Boost.Beast's parser, and the
// handlers' database work runs on a fixed pool of threads, so an open connection, idle or sending slowly, costs
// memory, not a thread. A request must arrive whole within its deadline, a kept-alive connection may idle only
// briefly, a body is read only up to the cap, and past the most connections the server holds new ones are
// refused (counted, and said at most once a second). Start listens on its own thread; Stop ends it and waits.

#include "Backend.h"
#include "BackendSettings.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tapblast::server {

class BackendServer {
public:
    explicit BackendServer(BackendSettings settings);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the store, binds and starts listening; false (logged) when any of it fails or the address does not
    // resolve to loopback addresses only.
    bool Start();
    void Stop();
    bool Running() const;
    int Port() const { return m_port; }
    // "http://<public host>:<port>", what a client puts in its serverUrl.
    std::string BaseUrl() const;
    Backend* GetBackend() { return m_backend.get(); }
    // Bytes read from every connection so far (what a refused body cost).
    uint64_t BytesReceived() const;
    // Connections refused so far (over the most the server holds, or not accepted for want of resources).
    uint64_t RefusedConnections() const;

    // The game's one ad-conversion request of a launch (POST kConversionPath with its fields in the query) is
    // answered here as the conversion endpoint would, and recorded: each request's fields, decoded, in order.
    static constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";
    using ConversionFields = std::vector<std::pair<std::string, std::string>>;
    std::vector<ConversionFields> ConversionRequests() const;

    // The event loop's shared state (its connections, the handlers' pool, the counters).
    struct Core;

private:
    BackendSettings m_settings;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<Core> m_core;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_conversionsLock;
    std::vector<ConversionFields> m_conversions;
};

} // namespace tapblast::server
