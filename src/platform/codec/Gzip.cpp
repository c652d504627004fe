// GZip over zlib: one RFC 1952 member, written with a gzip header and read back with a hard cap on the inflated
// size, so a small hostile stream cannot make us allocate without bound.

#include "platform/codec/Codec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace plat::codec {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KB window, gzip wrapper only
constexpr size_t kMaxDeflateRatio = 1032; // deflate cannot expand by more than about this factor
constexpr size_t kChunk = 64u * 1024u;

// The size the gzip trailer announces (modulo 2^32). Only a hint for the first allocation: it is never trusted
// beyond what the input could possibly produce or the caller allows.
size_t SizeHint(std::string_view gz, size_t maxOutput) {
    if (gz.size() < 18) return 0;
    const auto* t = reinterpret_cast<const uint8_t*>(gz.data() + gz.size() - 4);
    const size_t announced = uint32_t{t[0]} | (uint32_t{t[1]} << 8) | (uint32_t{t[2]} << 16) | (uint32_t{t[3]} << 24);
    const size_t possible = gz.size() > SIZE_MAX / kMaxDeflateRatio ? SIZE_MAX : gz.size() * kMaxDeflateRatio;
    return std::min({announced, possible, maxOutput});
}

} // namespace

std::string GzipCompress(std::string_view bytes, int level) {
    z_stream zs{};
    if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION) level = Z_DEFAULT_COMPRESSION;
    if (deflateInit2(&zs, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};

    std::string out;
    out.resize(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    size_t remaining = bytes.size(); // not yet handed to zlib (avail_in is 32 bits wide)
    size_t produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK || rc == Z_BUF_ERROR) {
        if (zs.avail_in == 0 && remaining != 0) {
            zs.avail_in = static_cast<uInt>(std::min<size_t>(remaining, UINT_MAX));
            remaining -= zs.avail_in;
        }
        if (produced == out.size()) out.resize(out.size() * 2);
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
        zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT_MAX));
        const uInt before = zs.avail_out;
        rc = deflate(&zs, remaining == 0 ? Z_FINISH : Z_NO_FLUSH);
        produced += before - zs.avail_out;
        if (rc == Z_BUF_ERROR && zs.avail_out != 0) break; // no progress with room to spare: a zlib fault
    }
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    out.resize(produced);
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view gz, size_t maxOutput) {
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK) return std::nullopt;

    std::string out;
    // One byte more than the cap, so that output beyond the cap is seen rather than silently cut.
    const size_t limit = maxOutput == SIZE_MAX ? SIZE_MAX : maxOutput + 1;
    out.resize(std::max<size_t>(std::min(SizeHint(gz, maxOutput) + 1, limit), std::min(kChunk, limit)));

    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    size_t inLeft = gz.size();
    size_t produced = 0;
    int rc = Z_OK;
    bool ok = false;
    for (;;) {
        if (zs.avail_in == 0 && inLeft != 0) {
            zs.avail_in = static_cast<uInt>(std::min<size_t>(inLeft, UINT_MAX));
            inLeft -= zs.avail_in;
        }
        if (produced == out.size()) {
            if (out.size() >= limit) break; // over the cap
            out.resize(std::min(limit, std::max(out.size() * 2, out.size() + kChunk)));
        }
        zs.next_out = reinterpret_cast<Bytef*>(out.data()) + produced;
        zs.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT_MAX));
        const uInt before = zs.avail_out;
        // With all input given, Z_FINISH lets zlib skip its window copy when the output fits in one go.
        rc = inflate(&zs, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        produced += before - zs.avail_out;
        if (rc == Z_STREAM_END) {
            // One member exactly: trailing bytes (a second member or junk) make the input suspect.
            ok = zs.avail_in == 0 && inLeft == 0 && produced <= maxOutput;
            break;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress possible: either the output is full (loop grows it) or the input ended early.
            if (zs.avail_out == 0) continue;
            break;
        }
        if (rc != Z_OK) break; // corrupt data, bad header or checksum
        if (produced > maxOutput) break;
    }
    inflateEnd(&zs);
    if (!ok) return std::nullopt;
    out.resize(produced);
    return out;
}

} // namespace plat::codec
