#pragma once
// ImageCodec: decodes downloaded pictures (PNG, JPEG) into RGBA pixels and encodes pixels as PNG for the
// picture cache. Input is outside data: only PNG and JPEG signatures are accepted, and pictures larger than
// kMaxPictureSide on a side are refused before any pixel is allocated. Any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Pixels of one picture, rows top to bottom, 4 bytes (R, G, B, A) per pixel.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    size_t ByteSize() const { return rgba.size(); }
};

inline constexpr int kMaxPictureSide = 4096;

// The picture in `bytes`, or nothing with `error` set (unknown format, corrupt data, too large).
std::optional<ImagePixels> DecodePicture(std::span<const uint8_t> bytes, std::string& error);

// `pixels` as a PNG file; empty when the pixels are inconsistent with their size.
std::vector<uint8_t> EncodePng(const ImagePixels& pixels);

} // namespace plat
