/*
 * Builds small PNG, JPEG and GIF files in memory from computed pixels, so the same arguments give
 * the same picture. The encoders hand over their output piece by piece, and the callbacks append
 * each piece to the vector that is returned.
 */
#include "support/TestImages.h"

#include <gif_lib.h>
#include <stb_image_write.h>

#include <cstring>

namespace testing_support {

namespace {

// Each channel is a slope that wraps at 256: at x=1, y=2, channel 1 the value is 7+6+50=63, and at
// x=40, y=0, channel 0 it is 280-256=24.
std::vector<uint8_t> Gradient(int w, int h, int comp) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * comp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < comp; ++c)
                px[(static_cast<size_t>(y) * w + x) * comp + c] = static_cast<uint8_t>((x * 7 + y * 3 + c * 50) & 255);
    return px;
}

void Sink(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// giflib takes a returned count other than `len` as a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int len) {
    auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
    v->insert(v->end(), data, data + len);
    return len;
}

} // namespace

std::vector<uint8_t> MakePng(int w, int h) {
    std::vector<uint8_t> out;
    const auto px = Gradient(w, h, 4);
    stbi_write_png_to_func(Sink, &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::vector<uint8_t> MakeJpeg(int w, int h) {
    std::vector<uint8_t> out;
    const auto px = Gradient(w, h, 3);
    stbi_write_jpg_to_func(Sink, &out, w, h, 3, px.data(), 80);
    return out;
}

std::vector<uint8_t> MakeGif(int w, int h, const std::vector<int>& delaysCs) {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &err);
    if (gif == nullptr) return out;
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, w, h, 2, 0, map);
    // Loop forever.
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    const unsigned char loop[3] = {1, 0, 0};
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    // One full-size frame is written for each delay, which GIF counts in hundredths of a second:
    // 10 shows a frame for 0.1 s.
    for (size_t f = 0; f < delaysCs.size(); ++f) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = delaysCs[f];
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
        EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr);
        for (int y = 0; y < h; ++y) {
            // The frame number shifts the diagonal stripes, so neighbouring frames differ: the top
            // left pixel is colour 0 in frame 0 and colour 1 in frame 1. The pattern repeats after
            // four frames.
            for (int x = 0; x < w; ++x) line[static_cast<size_t>(x)] = static_cast<GifPixelType>((x + y + f) % 4);
            EGifPutLine(gif, line.data(), w);
        }
    }
    // Closing writes the GIF's end mark through the callback, so `out` is complete only after
    // this.
    EGifCloseFile(gif, &err);
    // The screen description took its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    return out;
}

} // namespace testing_support
