/*
 * Turns an IncomingRequest into checked members in a fixed order: authorization, decryption,
 * signature, then parsing. The first failing step sets the status and ends the work, so nothing is
 * decrypted for a caller with the wrong credentials. The key, IV and expected authorization are
 * derived once in the constructor and only read afterwards; Encrypt uses the same key and IV for
 * replies.
 */
#include "RequestDecoder.h"

#include "platform/codec/Codec.h"
#include "sdk/backend/PayloadCipher.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/StringCategory.h"

namespace tapblast::server {

namespace {

// Compares without an early exit, so the time taken says nothing about where the texts differ.
bool SameText(std::string_view a, std::string_view b) {
    // A length mismatch has to be recorded here, because the loop covers only the shared length
    // and would find "ab" equal to "abc".
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

} // namespace

RequestDecoder::RequestDecoder(std::string_view publicHost, std::string_view appKey, std::string_view appSecret)
    : m_expectedAuth(AuthorizationFor(appKey, appSecret)) {
    auto [key, iv] = Tarnwick::PayloadCipher::DeriveKeyMaterial(publicHost);
    m_key = std::move(key);
    m_iv = std::move(iv);
}

std::string RequestDecoder::AuthorizationFor(std::string_view appKey, std::string_view appSecret) {
    std::string pair(appKey);
    pair += Tarnwick::Protocol::kAuthSeparator;
    pair += appSecret;
    return std::string(Tarnwick::Protocol::kAuthPrefix) + plat::codec::Base64Encode(pair);
}

// The views point into the caller's text, which must outlive them. Only the first '=' separates,
// so "b=x=y" gives (b, x=y).
std::vector<std::pair<std::string_view, std::string_view>> RequestDecoder::SplitQuery(std::string_view param) {
    std::vector<std::pair<std::string_view, std::string_view>> parts;
    while (!param.empty()) {
        const size_t amp = param.find('&');
        const std::string_view part = param.substr(0, amp);
        param = amp == std::string_view::npos ? std::string_view() : param.substr(amp + 1);
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        parts.emplace_back(part.substr(0, eq), eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
    }
    return parts;
}

Tarnwick::Json RequestDecoder::ParseQuery(std::string_view param) {
    Tarnwick::Json members = Tarnwick::Json::object();
    // A repeated name keeps its last value, and escapes are left as written.
    for (const auto& [name, value] : SplitQuery(param)) members[std::string(name)] = std::string(value);
    return members;
}

DecodedRequest RequestDecoder::Decode(const IncomingRequest& request) const {
    DecodedRequest out;
    if (!SameText(request.authorization, m_expectedAuth)) {
        out.status = DecodeStatus::Unauthorized;
        return out;
    }
    const bool isGet = request.method == Tarnwick::Protocol::kMethodGet;
    const std::string cipherText = isGet ? Tarnwick::StringCategory::FromURLSafe(request.queryToken) : request.body;
    // An empty body or token skips decryption but not the signature check below, which then runs
    // on the empty text.
    if (!cipherText.empty()) {
        bool ok = false;
        out.plain = Tarnwick::PayloadCipher::AesDecryptFromBase64(cipherText, m_key, m_iv, &ok);
        if (!ok) {
            out.status = DecodeStatus::BadBody;
            return out;
        }
    }
    // The signature is the MD5 of the text as the client wrote it; an empty text is signed with "".
    if (!SameText(request.sign, Tarnwick::StringCategory::MD5(out.plain))) {
        out.status = DecodeStatus::BadSignature;
        return out;
    }
    // A correctly signed empty text is a valid request: the status stays Ok and the members stay
    // an empty object.
    if (out.plain.empty()) return out;
    if (isGet) {
        out.members = ParseQuery(out.plain);
        return out;
    }
    // The depth is checked before parsing, so overly nested text never reaches the parser. With
    // exceptions turned off, parse reports malformed text as a discarded value, and both cases
    // meet in the check below.
    if (Tarnwick::WithinJsonDepth(out.plain))
        out.members = Tarnwick::Json::parse(out.plain, nullptr, false);
    else
        out.members = Tarnwick::Json(Tarnwick::Json::value_t::discarded);
    if (out.members.is_discarded() || !out.members.is_object()) {
        // A discarded value, array or bare number is replaced, so members is an object whatever
        // the status.
        out.members = Tarnwick::Json::object();
        out.status = DecodeStatus::BadBody;
    }
    return out;
}

std::string RequestDecoder::Encrypt(std::string_view plain) const {
    return Tarnwick::PayloadCipher::AesEncryptToBase64(plain, m_key, m_iv);
}

} // namespace tapblast::server
