// MD5 and AES-128-CBC (PKCS7) over OpenSSL's EVP interface, and lower-case hex.
//
// The algorithm objects are fetched once and kept: the implicit fetch behind EVP_md5()/EVP_aes_128_cbc() costs a
// provider look-up on every call, which dominates for short inputs. A new cipher context is made per call, so
// concurrent calls share nothing mutable.

#include "platform/codec/Codec.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace plat::codec {

namespace {

constexpr size_t kAesBlock = 16;

const EVP_MD* Md5Algorithm() {
    static const EVP_MD* md = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched != nullptr ? fetched : EVP_md5();
    }();
    return md;
}

const EVP_CIPHER* Aes128CbcAlgorithm() {
    static const EVP_CIPHER* cipher = [] {
        const EVP_CIPHER* fetched = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
        return fetched != nullptr ? fetched : EVP_aes_128_cbc();
    }();
    return cipher;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// One pass of the cipher over `in`; `encrypt` selects the direction. Padding is PKCS7 (EVP's default).
std::optional<std::string> AesCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view in) {
    if (key.size() != kAesBlock || iv.size() != kAesBlock) return std::nullopt;
    if (!encrypt && (in.empty() || in.size() % kAesBlock != 0)) return std::nullopt;
    if (in.size() > static_cast<size_t>(INT_MAX) - kAesBlock) return std::nullopt; // EVP lengths are int

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex2(ctx.get(), Aes128CbcAlgorithm(), k, v, encrypt ? 1 : 0, nullptr) != 1) return std::nullopt;

    std::string out;
    out.resize(in.size() + kAesBlock);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int n1 = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1) {
        return std::nullopt;
    }
    int n2 = 0;
    // Decryption fails here on bad padding (a wrong key, a truncated or tampered text).
    if (EVP_CipherFinal_ex(ctx.get(), dst + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1) + static_cast<size_t>(n2));
    return out;
}

} // namespace

std::string Md5(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, Md5Algorithm(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string Md5Hex(std::string_view bytes) {
    return HexEncode(Md5(bytes));
}

std::optional<std::string> AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    return AesCbc(true, key, iv, plain);
}

std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
    return AesCbc(false, key, iv, cipher);
}

std::string HexEncode(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.resize(bytes.size() * 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 15];
    }
    return out;
}

} // namespace plat::codec
