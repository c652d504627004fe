#include "sdk/backend/PayloadCipher.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"
#include "sdk/backend/ProtocolConstants.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/UtilsText.h"

#include <algorithm>
#include <cctype>

namespace Tarnwick {

namespace {

struct Caches {
    std::unordered_map<std::string, std::string> keyByUrl;
    std::unordered_map<std::string, std::string> ivByUrl;
};

Caches& Cache() {
    static Caches caches;
    return caches;
}

std::string ResolveUrl(std::string_view url) {
    if (!url.empty()) return std::string(url);
    return TWConfig::Instance().serverUrl;
}

void RemoveAll(std::string& text, std::string_view part) {
    if (part.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(part, pos)) != std::string::npos) text.erase(pos, part.size());
}

} // namespace

std::string PayloadCipher::GetTopDomainName(std::string_view domain) {
    while (!domain.empty() && std::isspace(static_cast<unsigned char>(domain.front()))) domain.remove_prefix(1);
    while (!domain.empty() && std::isspace(static_cast<unsigned char>(domain.back()))) domain.remove_suffix(1);
    std::string text(domain);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // Each test removes every occurrence of its text, not only the leading one; both ends do the same.
    for (std::string_view lead : {Protocol::kSchemeHttps, Protocol::kSchemeHttp, Protocol::kHostPrefix}) {
        if (text.starts_with(lead)) RemoveAll(text, lead);
    }
    const size_t cut = text.find(Protocol::kPathCut, 1);
    if (cut != std::string::npos && cut > 0) text.resize(cut);

    std::string_view list = Protocol::kDomainSuffixes;
    while (!list.empty()) {
        const size_t bar = list.find('|');
        const std::string_view suffix = list.substr(0, bar);
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
        if (suffix.empty() || !text.ends_with(suffix)) continue;
        std::string rest = text;
        RemoveAll(rest, suffix);
        const size_t last = rest.rfind(Protocol::kLabelSeparator);
        if (last != std::string::npos && last >= 1) {
            const std::string head = rest.substr(0, last + Protocol::kLabelSeparator.size());
            RemoveAll(rest, head);
        }
        return rest + std::string(suffix);
    }
    return std::string();
}

std::pair<std::string, std::string> PayloadCipher::DeriveKeyMaterial(std::string_view url) {
    const std::string digest = Utils::MD5String(GetTopDomainName(url));
    return {digest.substr(0, 16), digest.substr(16, 16)};
}

void PayloadCipher::DeriveKeyAndIV(std::string_view url) {
    auto [key, iv] = DeriveKeyMaterial(url);
    auto& cache = Cache();
    cache.keyByUrl[std::string(url)] = std::move(key);
    cache.ivByUrl[std::string(url)] = std::move(iv);
}

std::string PayloadCipher::GetPPPP(std::string_view url) {
    auto& cache = Cache();
    auto it = cache.keyByUrl.find(std::string(url));
    if (it == cache.keyByUrl.end()) {
        DeriveKeyAndIV(url);
        it = cache.keyByUrl.find(std::string(url));
    }
    return it->second;
}

std::string PayloadCipher::GetVVVV(std::string_view url) {
    auto& cache = Cache();
    auto it = cache.ivByUrl.find(std::string(url));
    if (it == cache.ivByUrl.end()) {
        DeriveKeyAndIV(url);
        it = cache.ivByUrl.find(std::string(url));
    }
    return it->second;
}

std::string PayloadCipher::AesEncryptToBase64(std::string_view str, std::string_view key, std::string_view offset,
                                              bool* ok) {
    if (ok) *ok = true;
    if (str.empty()) return std::string();
    auto cipher = plat::codec::AesCbcEncrypt(key, offset, str);
    if (!cipher) {
        if (ok) *ok = false;
        return std::string();
    }
    return plat::codec::Base64Encode(*cipher);
}

std::string PayloadCipher::AesDecryptFromBase64(std::string_view str, std::string_view key, std::string_view offset,
                                                bool* ok) {
    if (ok) *ok = true;
    if (str.empty()) return std::string();
    auto bytes = plat::codec::Base64Decode(str);
    std::optional<std::string> plain;
    if (bytes) plain = plat::codec::AesCbcDecrypt(key, offset, *bytes);
    if (!plain) {
        if (ok) *ok = false;
        return std::string();
    }
    return std::move(*plain);
}

std::string PayloadCipher::EntryData(std::string_view content, std::string_view url, EntryType entryType) {
    if (content.empty()) return std::string();
    if (entryType == EntryType::Base64) return plat::codec::Base64Encode(content);
    const std::string resolved = ResolveUrl(url);
    bool ok = true;
    std::string out = AesEncryptToBase64(content, GetPPPP(resolved), GetVVVV(resolved), &ok);
    if (!ok) plat::Log::Error(std::string(Protocol::kEncryptErrorPrefix) + "the cipher refused the key");
    return out;
}

std::string PayloadCipher::DecryptData(std::string_view content, std::string_view url, EntryType entryType) {
    if (content.empty()) return std::string();
    if (entryType == EntryType::Base64) {
        auto plain = plat::codec::Base64Decode(content);
        if (plain) return std::move(*plain);
        plat::Log::Error(std::string(Protocol::kDecryptErrorPrefix) + "not Base64 text");
        return std::string(content);
    }
    const std::string resolved = ResolveUrl(url);
    bool ok = true;
    std::string out = AesDecryptFromBase64(content, GetPPPP(resolved), GetVVVV(resolved), &ok);
    if (!ok) {
        plat::Log::Error(std::string(Protocol::kDecryptErrorPrefix) + "not Base64 text or wrong key (" +
                         std::to_string(content.size()) + " bytes)");
        return std::string(content);
    }
    return out;
}

void PayloadCipher::ResetCaches() {
    Cache().keyByUrl.clear();
    Cache().ivByUrl.clear();
}

size_t PayloadCipher::CachedUrlCount() {
    return Cache().keyByUrl.size();
}

} // namespace Tarnwick
