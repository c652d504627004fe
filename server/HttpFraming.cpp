/*
 * Cuts HTTP requests out of a byte stream by driving one Boost.Beast parser per request. Feed
 * advances the parser and pauses once at the end of the header, so that a caller can judge it
 * before the body is parsed; further calls run on to Complete or Refused, and Take moves the
 * finished message out as plain strings. FrameRequest runs the same steps over one buffer without
 * stopping to judge. IncomingFromFramed then picks out the fields that RequestDecoder works on.
 */
#include "HttpFraming.h"

#include "sdk/backend/ProtocolConstants.h"

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace tapblast::server {

namespace http = boost::beast::http;

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The size check keeps std::equal from reading past the end of b. The casts are needed because
    // std::tolower is undefined for a negative char, which a byte of 0x80 or above can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Keeps the Beast types out of the header. The destructor is defined in this file because
// unique_ptr needs Parser complete to delete it.
struct RequestFramer::Parser {
    http::request_parser<http::string_body> parser;
};

std::string FramedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameNameIgnoringCase(key, name)) return value;
    return std::string();
}

RequestFramer::RequestFramer(const FramingLimits& limits) : m_parser(std::make_unique<Parser>()), m_limits(limits) {
    auto& p = m_parser->parser;
    p.header_limit(limits.maxHeaderBytes);
    // The body's cap is set once the header is judged: a declared length past it is refused then, and a chunked
    // body is cut as soon as it passes it.
    p.body_limit(boost::none);
    // Without eager parsing, put stops at the end of the header, which gives Feed its chance to
    // set the body's cap before any body byte is parsed.
    p.eager(false);
}

RequestFramer::~RequestFramer() = default;

RequestFramer::Step RequestFramer::Feed(std::string_view bytes, size_t& consumed) {
    consumed = 0;
    auto& p = m_parser->parser;
    // A request without a body is already done when HeaderDone is answered. For a 40-byte GET the
    // first call takes 40 and says HeaderDone; the next, even with no bytes, takes 0 and says
    // Complete.
    if (p.is_done()) return Step::Complete;
    for (;;) {
        boost::system::error_code ec;
        const size_t used = p.put(boost::asio::const_buffer(bytes.data() + consumed, bytes.size() - consumed), ec);
        consumed += used;
        if (ec == http::error::need_more) return Step::NeedMore;
        if (ec) {
            m_refusal = ec == http::error::body_limit ? 413 : ec == http::error::header_limit ? 431 : 400;
            return Step::Refused;
        }
        if (p.is_header_done() && !m_headerSaid) {
            m_headerSaid = true;
            // A length equal to the cap passes. With the default cap of 1048576, a declared
            // 1048577 is refused here, before its body is parsed.
            if (const auto length = p.content_length(); length && *length > m_limits.maxBodyBytes) {
                m_refusal = 413;
                return Step::Refused;
            }
            p.body_limit(m_limits.maxBodyBytes);
            p.eager(true);
            return Step::HeaderDone;
        }
        if (p.is_done()) return Step::Complete;
        if (consumed == bytes.size()) return Step::NeedMore;
        if (used == 0) return Step::NeedMore; // a structured piece that needs more bytes than are here
    }
}

std::string RequestFramer::Method() const {
    return std::string(m_parser->parser.get().method_string());
}

std::string RequestFramer::Header(std::string_view name) const {
    const auto& fields = m_parser->parser.get();
    auto it = fields.find(boost::beast::string_view(name.data(), name.size()));
    return it == fields.end() ? std::string() : std::string(it->value());
}

// Call it only after HeaderDone: Beast defines chunked and content_length for a complete header
// only. DeclaredLength makes that check itself and answers 0 until then.
bool RequestFramer::HasBody() const {
    const auto& p = m_parser->parser;
    return p.chunked() || (p.content_length() && *p.content_length() > 0);
}

uint64_t RequestFramer::DeclaredLength() const {
    const auto& p = m_parser->parser;
    return p.is_header_done() && !p.chunked() && p.content_length() ? *p.content_length() : 0;
}

bool RequestFramer::ExpectsContinue() const {
    return SameNameIgnoringCase(Header("Expect"), "100-continue");
}

FramedRequest RequestFramer::Take() {
    FramedRequest out;
    auto& p = m_parser->parser;
    out.keepAlive = p.keep_alive();
    auto message = p.release();
    out.method = std::string(message.method_string());
    out.target = std::string(message.target());
    const size_t question = out.target.find('?');
    // The target is split before it is decoded, so an escaped question mark (%3F) stays in the
    // path. "/a+b%20c?x=1" gives the path "/a+b c" and the query "x=1"; without a '?', substr gets
    // npos and takes the whole target.
    out.path = DecodeUrlText(std::string_view(out.target).substr(0, question), false);
    if (question != std::string::npos) out.query = out.target.substr(question + 1);
    for (const auto& field : message)
        out.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    out.body = std::move(message.body());
    return out;
}

FrameResult FrameRequest(std::string_view bytes, const FramingLimits& limits) {
    FrameResult result;
    RequestFramer framer(limits);
    for (;;) {
        size_t used = 0;
        const auto step = framer.Feed(bytes.substr(result.consumed), used);
        result.consumed += used;
        if (step == RequestFramer::Step::HeaderDone) continue;
        result.step = step;
        if (step == RequestFramer::Step::Refused) result.status = framer.RefusalStatus();
        if (step == RequestFramer::Step::Complete) result.request = framer.Take();
        return result;
    }
}

std::string DecodeUrlText(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%41" is 4 * 16 + 1 = 65, which is 'A'. Stepping over both digits keeps this a
            // single pass: "%2541" becomes "%41", not "A".
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ParseQueryText(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> out;
    // Splitting comes before decoding, so an escaped separator stays inside its value: "a=1%262"
    // is the one pair (a, 1&2).
    for (const auto& [name, value] : RequestDecoder::SplitQuery(query))
        out.emplace_back(DecodeUrlText(name, true), DecodeUrlText(value, true));
    return out;
}

IncomingRequest IncomingFromFramed(FramedRequest request, std::string peer) {
    namespace P = Tarnwick::Protocol;
    IncomingRequest in;
    in.method = request.method;
    in.path = request.path;
    in.body = std::move(request.body);
    // The first "data" wins when the name is repeated, and names are compared after decoding.
    for (const auto& [name, value] : ParseQueryText(request.query)) {
        if (name == "data") {
            in.queryToken = value;
            break;
        }
    }
    in.sign = request.Header(P::kHeaderSign);
    in.authorization = request.Header(P::kHeaderAuthorization);
    in.accessToken = request.Header(P::kHeaderAccessToken);
    in.requestId = request.Header(P::kHeaderNonce);
    in.peer = std::move(peer);
    return in;
}

} // namespace tapblast::server
