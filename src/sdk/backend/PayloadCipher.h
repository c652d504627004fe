#pragma once
// PayloadCipher: AES-128-CBC with PKCS7 padding in standard Base64 text, keyed by the registrable domain of the
// service URL: key and IV are the two halves of the hex MD5 of that domain, used as ASCII bytes. This is
// obfuscation, not security: anyone who knows the URL can derive the key. The per-URL caches are for the main
// thread; the key derivation and the AES helpers themselves are pure and safe on any thread.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Tarnwick {

class PayloadCipher {
public:
    enum class EntryType { AES = 0, Base64 = 1 };

    // Encrypts `content` for `url` (empty: the configured serverUrl). "" for an empty content; on a failure one
    // error line with the encryption prefix and "".
    static std::string EntryData(std::string_view content, std::string_view url, EntryType entryType);
    // Decrypts; on any failure (not Base64, wrong key, a plain reply) logs one error line with the decryption
    // prefix and answers `content` unchanged. "" for an empty content.
    static std::string DecryptData(std::string_view content, std::string_view url, EntryType entryType);

    // Key and IV texts of `url`, derived on first use and cached per URL text.
    static std::string GetPPPP(std::string_view url);
    static std::string GetVVVV(std::string_view url);
    static void DeriveKeyAndIV(std::string_view url);
    // (key, iv) of `url` without touching the caches.
    static std::pair<std::string, std::string> DeriveKeyMaterial(std::string_view url);

    // The registrable domain of a URL or host text, or "" when its ending is not a listed suffix.
    static std::string GetTopDomainName(std::string_view domain);

    // "" for an empty input; nullopt-free: a failure gives "" with `ok` false.
    static std::string AesEncryptToBase64(std::string_view str, std::string_view key, std::string_view offset,
                                          bool* ok = nullptr);
    static std::string AesDecryptFromBase64(std::string_view str, std::string_view key, std::string_view offset,
                                            bool* ok = nullptr);

    // Empties the caches (tests).
    static void ResetCaches();
    static size_t CachedUrlCount();
};

} // namespace Tarnwick
