#pragma once
// HttpClient: HTTP exchanges over libcurl on a small pool of worker threads. The caller's completion is handed
// to the main thread through plat::MainThreadQueue, so it runs inside the next drain (one engine frame later at
// the earliest) and exactly once per request, whatever ends the exchange: a reply, a network error or the
// time-out. Each worker keeps its own curl handle, so connections to one host are kept alive between requests.
//
// Sections: 1. Request and response records  2. The client

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// ---- 1. Records ----------------------------------------------------------------------------------------------

// One request. Headers are sent in the order given; the body is sent raw (no form encoding).
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Limit on the whole exchange (connect, send, wait, receive), in milliseconds; at least 1.
    long timeoutMs = 10'000;
};

// How an exchange ended when no HTTP status arrived.
enum class HttpError { None, Connect, Resolve, Timeout, TooLarge, Shutdown, Other };

struct HttpResponse {
    long status = 0;  // HTTP status; 0 when no reply arrived
    std::string body; // reply body as received (also for error statuses)
    HttpError error = HttpError::None;
    std::string errorText; // the transport's error text; empty when a reply arrived
};

// ---- 2. The client -------------------------------------------------------------------------------------------

class HttpClient {
public:
    using Completion = std::function<void(HttpResponse)>;

    // Limits of the process-wide client; they apply to requests sent after Configure.
    struct Options {
        int workers = 4;                            // threads (and kept-alive connections) serving requests
        size_t maxReplyBytes = 16u * 1024u * 1024u; // a larger reply ends the exchange with HttpError::TooLarge
    };

    // Queues `request`; `done` runs on the main thread (through MainThreadQueue) exactly once. Any thread.
    static void Send(HttpRequest request, Completion done);
    // Replaces the options; waits for the workers in flight to finish first.
    static void Configure(const Options& options);
    // Stops the workers; queued requests end with HttpError::Shutdown. Later sends start the workers again.
    static void Shutdown();
    // Requests queued or in flight (any thread).
    static size_t InFlight();
};

} // namespace plat
