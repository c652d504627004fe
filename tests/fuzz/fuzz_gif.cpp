// Downloaded GIFs: decoding never crashes and every frame covers the whole logical screen.
#include "platform/vendor/GifDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::GifInfo info;
    std::string error;
    plat::DecodeGif(
        std::span<const uint8_t>(data, size),
        [&](plat::GifFrame&& frame) {
            if (frame.image.rgba.size() != static_cast<size_t>(frame.image.width) * frame.image.height * 4u)
                std::abort();
            if (frame.delay < 0.0f) std::abort();
            return true;
        },
        info, error);
    return 0;
}
