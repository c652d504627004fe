// Picture and GIF decoding: the formats taken, what is refused, and the frames and delays of a GIF.

#include "platform/vendor/GifDecoder.h"
#include "platform/vendor/ImageCodec.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_support::MakeGif;
using testing_support::MakeJpeg;
using testing_support::MakePng;

// Feeds small pictures made in memory to the decoders, whole, cut short or with altered bytes, and
// checks sizes, pixels, delays and error texts. Still pictures and GIFs have separate entry
// points, and the picture decoder refuses a GIF. DecodeGif calls back for each frame before it
// returns, whereas GifDecoder works on its own thread and passes frames through the main thread
// queue, which the test must drain itself.
TEST(ImageCodec, DecodesPngAndJpegAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        int w, h;
    };
    auto png = MakePng(20, 10);
    auto truncated = png;
    truncated.resize(truncated.size() / 2);
    // A PNG starts with 8 signature bytes, then the header chunk's 4-byte length and 4-byte type,
    // which puts the width at byte 16. Numbers are stored high byte first: 1 * 65536 + 134 * 256 +
    // 160 = 100000.
    std::vector<uint8_t> huge = MakePng(1, 1);
    // IHDR width field (bytes 16..19) set to 100000: refused from the header, nothing allocated.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    // The first chunk after the header (bytes 33..36 its length) declares almost 2 GB that do not follow.
    std::vector<uint8_t> overlong = MakePng(20, 10);
    // The header chunk ends at 8 + 4 + 4 + 13 + 4 = 33, where the next chunk's length begins.
    // 0x7F000000 is 2130706432 bytes.
    overlong[33] = 0x7F, overlong[34] = 0x00, overlong[35] = 0x00, overlong[36] = 0x00;
    const Case cases[] = {
        {"png", png, true, 20, 10},
        {"a chunk longer than the bytes left", overlong, false, 0, 0},
        {"jpeg", MakeJpeg(16, 8), true, 16, 8},
        {"gif is not a picture here", MakeGif(4, 4, {10}), false, 0, 0},
        {"truncated png", truncated, false, 0, 0},
        {"declared size too large", huge, false, 0, 0},
        {"empty", {}, false, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto pixels = plat::DecodePicture(c.bytes, error);
        EXPECT_EQ(pixels.has_value(), c.ok) << c.what << ": " << error;
        // A refusal must come with a reason, and there are no pixels to look at afterwards.
        if (!pixels) {
            EXPECT_FALSE(error.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(pixels->width, c.w) << c.what;
        EXPECT_EQ(pixels->height, c.h) << c.what;
        // Four bytes per pixel whatever the source format: the 20 x 10 picture gives 800 bytes,
        // and the JPEG is widened to RGBA too.
        EXPECT_EQ(pixels->rgba.size(), static_cast<size_t>(c.w * c.h * 4)) << c.what;
    }
}

// The overlong chunk is refused before the decoder sees it: it would grow its buffer to the declared length first.
TEST(ImageCodec, APngChunkLongerThanTheBytesLeftIsRefusedBeforeDecoding) {
    std::vector<uint8_t> overlong = MakePng(20, 10);
    overlong[33] = 0x7F, overlong[34] = 0x00, overlong[35] = 0x00, overlong[36] = 0x00;
    std::string error;
    EXPECT_FALSE(plat::DecodePicture(overlong, error).has_value());
    // The text shows which check refused the picture; the table above would also pass if the
    // decoder itself had failed later.
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
}

TEST(ImageCodec, PngRoundTripKeepsThePixels) {
    std::string error;
    const auto first = plat::DecodePicture(MakePng(9, 7), error);
    ASSERT_TRUE(first) << error;
    const auto encoded = plat::EncodePng(*first);
    const auto second = plat::DecodePicture(encoded, error);
    ASSERT_TRUE(second) << error;
    // Compares decoded pixels and not the files, since two encoders may compress the same picture
    // differently.
    EXPECT_EQ(second->rgba, first->rgba);
    // A 3 x 3 picture needs 36 bytes of pixels; with none given, the encoder returns an empty
    // result.
    EXPECT_TRUE(plat::EncodePng(plat::ImagePixels{3, 3, {}}).empty());
}

TEST(GifDecode, GivesEveryFrameWithItsDelayAndTheLoopCount) {
    // GIF delays are in hundredths of a second, so 10 becomes 0.10 s. The 1 and the 0 check that
    // very short delays come through as they are and are not raised to a minimum.
    const auto bytes = MakeGif(6, 5, {10, 1, 0, 25});
    std::vector<float> delays;
    plat::GifInfo info;
    std::string error;
    ASSERT_TRUE(plat::DecodeGif(
        bytes,
        [&](plat::GifFrame&& f) {
            EXPECT_EQ(f.image.width, 6);
            EXPECT_EQ(f.image.rgba.size(), 6u * 5u * 4u);
            delays.push_back(f.delay);
            return true;
        },
        info, error))
        << error;
    ASSERT_EQ(delays.size(), 4u);
    EXPECT_FLOAT_EQ(delays[0], 0.10f);
    EXPECT_FLOAT_EQ(delays[1], 0.01f);
    EXPECT_FLOAT_EQ(delays[2], 0.0f);
    EXPECT_FLOAT_EQ(delays[3], 0.25f);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 5);
    EXPECT_EQ(info.loopCount, 0);
    EXPECT_EQ(info.frameCount, 4);
}

TEST(GifDecode, RefusesBrokenBytes) {
    auto bytes = MakeGif(4, 4, {10, 10});
    // Nothing at all, a signature with no screen size after it, another format, and a GIF cut at
    // 20 bytes: signature and screen descriptor take 13, and the 7 left cannot hold a frame.
    const std::vector<std::vector<uint8_t>> bad = {
        {}, {'G', 'I', 'F', '8', '9', 'a'}, MakePng(4, 4), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)};
    for (const auto& b : bad) {
        plat::GifInfo info;
        std::string error;
        EXPECT_FALSE(plat::DecodeGif(b, [](plat::GifFrame&&) { return true; }, info, error)) << b.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(GifDecoderThread, HandsFramesToTheMainThreadInOrderAndStopsWhenCancelled) {
    // Drops calls left by earlier tests, which the Drain below would otherwise run.
    plat::MainThreadQueue::Clear();
    const auto main = std::this_thread::get_id();
    std::vector<int> frames;
    bool done = false;
    auto decoder = plat::GifDecoder::Start(
        MakeGif(8, 8, {10, 20, 30}),
        [&](plat::GifFrame f) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            // Adding a half rounds to the nearest hundredth; a product just under 30 would
            // otherwise be cut to 29.
            frames.push_back(static_cast<int>(f.delay * 100.0f + 0.5f));
        },
        [&](bool ok, const plat::GifInfo& info, const std::string&) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(info.frameCount, 3);
            done = true;
        });
    // Queued frames run inside Drain, on this thread. The sleep gives the worker real time, at
    // least 2 seconds in all.
    for (int i = 0; i < 2000 && !done; ++i) {
        plat::MainThreadQueue::Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(frames, (std::vector<int>{10, 20, 30}));

    // A cancelled decoder delivers nothing more, even what it had queued.
    int late = 0;
    // Both callbacks raise the same counter, so a late finish call counts as much as a late frame.
    auto cancelled = plat::GifDecoder::Start(MakeGif(8, 8, {10, 10, 10}), [&](plat::GifFrame) { ++late; },
                                             [&](bool, const plat::GifInfo&, const std::string&) { ++late; });
    cancelled->Cancel();
    cancelled.reset(); // joins the worker
    // After the join the worker can queue nothing more, so this one Drain would run whatever was
    // left and show it in the counter.
    plat::MainThreadQueue::Drain();
    EXPECT_EQ(late, 0);
}

} // namespace
