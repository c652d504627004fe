// The codecs next to calling zlib and OpenSSL directly on the same input: the wrappers should cost little over
// the libraries they wrap. Compare each BM_*_Ours with its BM_*_Direct twin.

#include "platform/codec/Codec.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <string>

namespace {

using namespace plat::codec;

// About 200 KB of text shaped like the packed configuration (JSON records with repeating keys).
const std::string& Text() {
    // Built once, on the first call; later calls return the same string, so both twins work on
    // identical text.
    static const std::string text = [] {
        std::string t;
        for (int i = 0; t.size() < 200 * 1024; ++i) {
            t += "{\"id\":" + std::to_string(i) + ",\"width\":9,\"height\":" + std::to_string(7 + i % 5) +
                 ",\"tiles\":[{\"$type\":\"BlockTile\",\"type\":\"Block" + std::to_string(i % 6) +
                 "\",\"blockerType\":\"None\"}]}|";
        }
        // The loop stops only after passing 204,800 bytes, so this trims the overshoot to an exact
        // size and usually cuts the last record short. That is harmless here, as the codecs treat
        // the text as plain bytes.
        t.resize(200 * 1024);
        return t;
    }();
    return text;
}

// Pseudo-random bytes from a xorshift generator with a fixed seed: the same size gives the same
// bytes on every call, so twins get equal input and runs can be compared.
std::string Bytes(size_t size) {
    std::string b(size, '\0');
    uint32_t x = 2463534242u;
    for (auto& c : b) {
        // The comma operator runs the three steps left to right, each on the x the last one
        // produced. The seed must not be zero, because xorshift maps zero to zero and every byte
        // would then be the same.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return b;
}

// EvpCbc hands over bare pointers without lengths, and AES-128-CBC reads 16 bytes from each, so
// neither string may be shorter than that.
const std::string kKey = "0123456789abcdef";
const std::string kIv = "fedcba9876543210";

// ---- GZip ----

void BM_GzipCompress_Ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GzipCompress(Text()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

void BM_GzipCompress_Direct(benchmark::State& state) {
    const std::string& in = Text();
    for (auto _ : state) {
        // Zeroing matters: null zalloc and zfree make zlib use its default allocator, and
        // deflateInit2 reads these fields.
        z_stream zs{};
        // Window bits of 15 select the largest window, and adding 16 asks for a gzip header and
        // trailer instead of the zlib ones. The inflate twin must use the same wrapper.
        deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives the worst case for the settings just made, so it has to follow
        // deflateInit2. With that much room a single deflate call with Z_FINISH completes the
        // stream.
        std::string out(deflateBound(&zs, in.size()), '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        zs.avail_in = static_cast<uInt>(in.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        deflate(&zs, Z_FINISH);
        // Cuts the worst-case buffer down to the bytes written. total_out is read before
        // deflateEnd releases the stream.
        out.resize(zs.total_out);
        deflateEnd(&zs);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_GzipDecompress_Ours(benchmark::State& state) {
    // Compressed ahead of the loop, so only decompression is timed. The direct twin prepares its
    // input with the same call and inflates the same bytes.
    const std::string gz = GzipCompress(Text());
    for (auto _ : state) benchmark::DoNotOptimize(GzipDecompress(gz));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

// The direct call knows the output size in advance, which is the best case for it.
void BM_GzipDecompress_Direct(benchmark::State& state) {
    const std::string gz = GzipCompress(Text());
    const size_t size = Text().size();
    for (auto _ : state) {
        z_stream zs{};
        inflateInit2(&zs, 15 + 16);
        std::string out(size, '\0');
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
        zs.avail_in = static_cast<uInt>(gz.size());
        zs.next_out = reinterpret_cast<Bytef*>(out.data());
        zs.avail_out = static_cast<uInt>(out.size());
        // One call is enough, because the input is complete and the buffer holds the whole text.
        // For the same reason the output needs no trimming.
        inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// ---- AES-128-CBC ----

std::string EvpCbc(bool encrypt, const std::string& in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                      reinterpret_cast<const unsigned char*>(kIv.data()), encrypt ? 1 : 0);
    // Padding adds 1 to 16 bytes when encrypting, so 16 spare bytes always suffice: 2,048 bytes of
    // input become 2,064.
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                     reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
    // The last block goes right after the n1 bytes already written. Encrypting 2,048 bytes gives
    // n1 = 2,048 and n2 = 16; decrypting the 2,064 bytes gives n1 = 2,048 and n2 = 0, as the final
    // block is all padding.
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

void BM_AesEncrypt_Ours(benchmark::State& state) {
    const std::string in = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(AesCbcEncrypt(kKey, kIv, in));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesEncrypt_Direct(benchmark::State& state) {
    const std::string in = Bytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EvpCbc(true, in));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesDecrypt_Ours(benchmark::State& state) {
    const std::string cipher = *AesCbcEncrypt(kKey, kIv, Bytes(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(AesCbcDecrypt(kKey, kIv, cipher));
    // Counts plaintext bytes, not the slightly longer ciphertext, so the rates compare directly
    // with those for encryption.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesDecrypt_Direct(benchmark::State& state) {
    const std::string cipher = *AesCbcEncrypt(kKey, kIv, Bytes(static_cast<size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(EvpCbc(false, cipher));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// ---- MD5 ----

void BM_Md5_Ours(benchmark::State& state) {
    const std::string in = Bytes(2048);
    for (auto _ : state) benchmark::DoNotOptimize(Md5(in));
    state.SetBytesProcessed(state.iterations() * 2048);
}

void BM_Md5_Direct(benchmark::State& state) {
    const std::string in = Bytes(2048);
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // Sets size to the digest's real length, 16 bytes for MD5; the array is sized for the
        // longest digest OpenSSL supports.
        EVP_Digest(in.data(), in.size(), digest, &size, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(digest), size));
    }
    state.SetBytesProcessed(state.iterations() * 2048);
}

// ---- Base64 ----

void BM_Base64Encode_Ours(benchmark::State& state) {
    const std::string in = Bytes(200 * 1024);
    for (auto _ : state) benchmark::DoNotOptimize(Base64Encode(in));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_Base64Encode_Direct(benchmark::State& state) {
    const std::string in = Bytes(200 * 1024);
    for (auto _ : state) {
        // Each started group of 3 bytes becomes 4 characters, and EVP_EncodeBlock also writes a
        // terminating NUL, hence the + 1. For 204,800 bytes that is 68,267 groups, 273,068
        // characters and a buffer of 273,069.
        std::string out((in.size() + 2) / 3 * 4 + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size()));
        // The returned length leaves out the NUL, so this drops it from the string.
        out.resize(static_cast<size_t>(n));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

void BM_Base64Decode_Ours(benchmark::State& state) {
    const std::string text = Base64Encode(Bytes(200 * 1024));
    for (auto _ : state) benchmark::DoNotOptimize(Base64Decode(text));
    state.SetBytesProcessed(state.iterations() * 200 * 1024);
}

void BM_Base64Decode_Direct(benchmark::State& state) {
    const std::string text = Base64Encode(Bytes(200 * 1024));
    for (auto _ : state) {
        // Every 4 characters decode to 3 bytes, padding included: 273,068 characters need 204,801
        // bytes, one more than the data that was encoded.
        std::string out(text.size() / 4 * 3, '\0');
        const int n =
            EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        out.resize(static_cast<size_t>(n));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * 200 * 1024);
}

// ---- The packed text, end to end (no direct twin: it is three of the above in a row plus UTF-16) ----

void BM_UnpackText(benchmark::State& state) {
    // Packing happens once, outside the timing. The rate below is based on the size of the
    // unpacked text.
    const std::string packed = *PackText(Text());
    for (auto _ : state) benchmark::DoNotOptimize(UnpackText(packed));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Text().size()));
}

} // namespace

BENCHMARK(BM_GzipCompress_Ours);
BENCHMARK(BM_GzipCompress_Direct);
BENCHMARK(BM_GzipDecompress_Ours);
BENCHMARK(BM_GzipDecompress_Direct);
// Each Arg is an input size read through state.range(0). At 2 KB the fixed cost per call weighs
// more; at 200 KB the cost per byte dominates. Twins need the same sizes to be comparable.
BENCHMARK(BM_AesEncrypt_Ours)->Arg(2048)->Arg(200 * 1024);
BENCHMARK(BM_AesEncrypt_Direct)->Arg(2048)->Arg(200 * 1024);
BENCHMARK(BM_AesDecrypt_Ours)->Arg(2048)->Arg(200 * 1024);
BENCHMARK(BM_AesDecrypt_Direct)->Arg(2048)->Arg(200 * 1024);
BENCHMARK(BM_Md5_Ours);
BENCHMARK(BM_Md5_Direct);
BENCHMARK(BM_Base64Encode_Ours);
BENCHMARK(BM_Base64Encode_Direct);
BENCHMARK(BM_Base64Decode_Ours);
BENCHMARK(BM_Base64Decode_Direct);
BENCHMARK(BM_UnpackText);

BENCHMARK_MAIN();
