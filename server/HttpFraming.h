#pragma once
// HttpFraming: where one HTTP/1.1 request starts and ends in the bytes a connection delivers, and what it says: the
// request line, the header fields, and the body in plain or chunked form, with a cap on the header and on the
// body. Pure: it reads no socket and keeps no clock, so the server feeds it what arrives, piece by piece, and
// a test or a fuzz target feeds it whole buffers. The parsing itself is Boost.Beast's.

#include "RequestDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapblast::server {

struct FramingLimits {
    size_t maxBodyBytes = 1u << 20;
    // The request line and every header field together.
    uint32_t maxHeaderBytes = 16u * 1024;
};

// A request read whole.
struct FramedRequest {
    std::string method;
    std::string target; // as sent: path and query
    std::string path;   // the target's path, percent-decoded
    std::string query;  // the text after '?', as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool keepAlive = false;

    // The value of the first header field named `name` (in any case); empty when there is none.
    std::string Header(std::string_view name) const;
};

class RequestFramer {
public:
    enum class Step {
        NeedMore,   // every byte given is taken; the request goes on
        HeaderDone, // the header is complete (said once): judge it, then feed on for the body
        Complete,   // the request is whole (Take it); the bytes past it belong to the next one
        Refused,    // malformed or over a cap: answer RefusalStatus and close the connection
    };

    explicit RequestFramer(const FramingLimits& limits);
    ~RequestFramer();
    RequestFramer(const RequestFramer&) = delete;
    RequestFramer& operator=(const RequestFramer&) = delete;

    // Reads from the front of `bytes`; `consumed` tells how many of them it took (the rest must be given again,
    // with what follows them).
    Step Feed(std::string_view bytes, size_t& consumed);
    // The status of a refusal: 413 for a body over the cap, 431 for a header over its cap, 400 otherwise.
    int RefusalStatus() const { return m_refusal; }

    // Once the header is done: the method, a header field, whether a body follows and whether the client waits
    // for a "100 Continue" before sending it.
    std::string Method() const;
    std::string Header(std::string_view name) const;
    bool HasBody() const;
    // The body's length as the header declares it; 0 for none or a chunked body.
    uint64_t DeclaredLength() const;
    bool ExpectsContinue() const;
    // Once Complete: the request (the framer is spent afterwards).
    FramedRequest Take();

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    FramingLimits m_limits;
    bool m_headerSaid = false;
    int m_refusal = 400;
};

struct FrameResult {
    RequestFramer::Step step = RequestFramer::Step::NeedMore; // never HeaderDone
    int status = 0;                                           // Refused: the refusal's status
    size_t consumed = 0;                                      // the bytes of the first request
    FramedRequest request;                                    // Complete: the first request
};

// Frames the first request in `bytes` as the server does, header and body in one go.
FrameResult FrameRequest(std::string_view bytes, const FramingLimits& limits);

// "%41+b" as "A b" (or "A+b" without `plusIsSpace`); a broken escape stays as it is.
std::string DecodeUrlText(std::string_view text, bool plusIsSpace);
// "a=1&b=%20&c" as (a, 1), (b, " "), (c, ""): names and values decoded, in order.
std::vector<std::pair<std::string, std::string>> ParseQueryText(std::string_view query);

// The parts of a request that the backend judges: method, path, body, the "data" query value and the
// protocol's signature, auth, token and nonce headers.
IncomingRequest IncomingFromFramed(FramedRequest request, std::string peer);

} // namespace tapblast::server
