#pragma once
// GifDecoder: turns GIF bytes into full-size RGBA frames with their delays (disposal and transparency applied),
// either at once (DecodeGif) or on a worker thread at below-normal priority that hands each frame to the main
// thread through plat::MainThreadQueue (GifDecoder::Start). GIF bytes are outside data: the logical screen is
// capped at kMaxGifSide on a side and the frames at kMaxGifFrames.

#include "platform/vendor/ImageCodec.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace plat {

inline constexpr int kMaxGifSide = 2048;
inline constexpr int kMaxGifFrames = 1000;

struct GifFrame {
    ImagePixels image;  // the whole logical screen after this frame
    float delay = 0.0f; // seconds this frame stays (0 when the file gives none)
};

struct GifInfo {
    int width = 0;
    int height = 0;
    int loopCount = 0; // 0 = forever (also when the file does not say)
    int frameCount = 0;
};

// Decodes every frame, calling `onFrame` for each in order (answer false to stop early); false with `error`
// set when the bytes are not a readable GIF. Frames delivered before an error stay delivered.
bool DecodeGif(std::span<const uint8_t> bytes, const std::function<bool(GifFrame&&)>& onFrame, GifInfo& info,
               std::string& error);

// One decoding job on its own worker thread. Callbacks run on the main thread (inside the queue's drain) and
// never after Cancel returns on the main thread.
class GifDecoder : public std::enable_shared_from_this<GifDecoder> {
public:
    using OnFrame = std::function<void(GifFrame frame)>;
    using OnDone = std::function<void(bool ok, const GifInfo& info, const std::string& error)>;

    static std::shared_ptr<GifDecoder> Start(std::vector<uint8_t> bytes, OnFrame onFrame, OnDone onDone);
    ~GifDecoder();

    // Stops delivering; the worker ends at its next frame.
    void Cancel();
    bool cancelled() const { return m_cancelled.load(); }

private:
    GifDecoder() = default;
    void Run(std::vector<uint8_t> bytes);

    std::atomic<bool> m_cancelled{false};
    OnFrame m_onFrame;
    OnDone m_onDone;
    std::thread m_thread;
};

} // namespace plat
