#include "platform/vendor/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <memory>

namespace plat {

namespace {

bool IsPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

// Every chunk of a PNG up to its end chunk must fit in the bytes that follow it. The decoder grows its buffer to
// a chunk's declared length before reading it, so a length past the end would have it ask for gigabytes.
bool PngChunksFit(std::span<const uint8_t> b, std::string& error) {
    size_t at = 8;
    while (b.size() - at >= 8) {
        const uint32_t length = (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
                                uint32_t{b[at + 3]};
        const size_t left = b.size() - at - 8; // after the length and the type
        if (length > left || left - length < 4) {
            error = "corrupt picture: a chunk of " + std::to_string(length) + " bytes runs past the end";
            return false;
        }
        if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<size_t>(length);
    }
    return true; // a picture cut at a chunk boundary is left to the decoder to refuse
}

bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

} // namespace

std::optional<ImagePixels> DecodePicture(std::span<const uint8_t> bytes, std::string& error) {
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "not a PNG or JPEG picture";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "picture too large";
        return std::nullopt;
    }
    if (IsPng(bytes) && !PngChunksFit(bytes, error)) return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // The header alone first, so that a huge declared size allocates nothing.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        error = std::string("corrupt picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        error = "picture size out of range: " + std::to_string(w) + "x" + std::to_string(h);
        return std::nullopt;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, len, &w, &h, &comp, 4),
                                                     stbi_image_free);
    if (!pixels) {
        error = std::string("corrupt picture: ") + stbi_failure_reason();
        return std::nullopt;
    }
    ImagePixels out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    return out;
}

std::vector<uint8_t> EncodePng(const ImagePixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4u)
        return {};
    std::vector<uint8_t> out;
    const auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* p = static_cast<const uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(sink, &out, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4))
        return {};
    return out;
}

} // namespace plat
