#pragma once
// RequestDecoder: the backend's reading of one incoming request, before any routing: the Auth header against
// the configured app key and secret, the encrypted body (POST) or query token (GET) decrypted with the key of the
// backend's own host, the signature checked against the decrypted text as received, and the text read as a JSON
// object. Pure and safe on any thread; it never throws, whatever the bytes.

#include "sdk/backend/RecordJson.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tapblast::server {

// What the server takes from an HTTP request.
struct IncomingRequest {
    std::string method;
    std::string path;
    std::string queryToken; // the "data" query value of a GET (URL-safe Base64), as received
    std::string body;
    std::string sign;
    std::string authorization;
    std::string accessToken;
    std::string requestId; // the client's nonce header, which names one request and its retries
    std::string peer;      // the sender's address
};

enum class DecodeStatus { Ok, Unauthorized, BadBody, BadSignature };

struct DecodedRequest {
    DecodeStatus status = DecodeStatus::Ok;
    Tarnwick::Json members = Tarnwick::Json::object(); // the request's members (strings for a GET query)
    std::string plain;                                 // the decrypted text
};

class RequestDecoder {
public:
    RequestDecoder(std::string_view publicHost, std::string_view appKey, std::string_view appSecret);

    DecodedRequest Decode(const IncomingRequest& request) const;
    // Encrypts a reply text with the host's key (standard Base64).
    std::string Encrypt(std::string_view plain) const;
    // "a=1&b=x&" as {"a": "1", "b": "x"}; a part without "=" is a member with an empty value.
    static Tarnwick::Json ParseQuery(std::string_view param);
    // "a=1&&b" as (a, 1), (b, ""): the name and value of every part that is not empty, in order, as written.
    static std::vector<std::pair<std::string_view, std::string_view>> SplitQuery(std::string_view param);
    // The Authorization value a client with these credentials sends.
    static std::string AuthorizationFor(std::string_view appKey, std::string_view appSecret);

    const std::string& Key() const { return m_key; }
    const std::string& Iv() const { return m_iv; }

private:
    std::string m_key, m_iv, m_expectedAuth;
};

} // namespace tapblast::server
