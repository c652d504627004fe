// Downloaded pictures (PNG, JPEG): decoding never crashes, and what decodes encodes back to a PNG that decodes
// to the same pixels.
#include "platform/vendor/ImageCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto pixels = plat::DecodePicture(std::span<const uint8_t>(data, size), error);
    if (!pixels) return 0;
    if (pixels->rgba.size() != static_cast<size_t>(pixels->width) * pixels->height * 4u) std::abort();
    if (pixels->width * pixels->height > 256 * 256) return 0; // keep runs fast
    const auto png = plat::EncodePng(*pixels);
    const auto again = plat::DecodePicture(png, error);
    if (!again || again->rgba != pixels->rgba) std::abort();
    return 0;
}
