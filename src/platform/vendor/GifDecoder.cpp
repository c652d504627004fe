/*
 * Composes GIF frames onto one canvas that carries over from frame to frame. DecodeGif lets giflib
 * read the whole input first, then draws each frame's rectangle, delivers a copy of the canvas and
 * applies the frame's disposal before the next. GifDecoder runs that on its own thread and posts
 * each frame, then the final result, to the main thread. The m_cancelled flag is shared by both
 * threads and checked on each side, so frames already queued are dropped as well.
 */
#include "platform/vendor/GifDecoder.h"

#include "platform/engine/MainThreadQueue.h"

#include <gif_lib.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// pos never exceeds bytes.size(), so the subtraction in ReadFromMemory cannot wrap.
struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int len) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(std::max(len, 0)), r->bytes.size() - r->pos);
    if (n > 0) std::memcpy(out, r->bytes.data() + r->pos, n); // an empty input has no data pointer
    r->pos += n;
    return static_cast<int>(n);
}

// The loop count of a NETSCAPE2.0 application block among `blocks`, or -1.
int LoopCount(const ExtensionBlock* blocks, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const auto& app = blocks[i];
        if (app.Function != APPLICATION_EXT_FUNC_CODE || app.ByteCount != 11) continue;
        if (std::memcmp(app.Bytes, "NETSCAPE2.0", 11) != 0) continue;
        // giflib keeps the data after an application header as a separate continuation block,
        // hence the look at i + 1.
        const auto& sub = blocks[i + 1];
        // After the id byte 1 the count is little-endian: bytes 0x2C 0x01 give 44 + 256 = 300.
        if (sub.Function == CONTINUE_EXT_FUNC_CODE && sub.ByteCount >= 3 && sub.Bytes[0] == 1)
            return sub.Bytes[1] | (sub.Bytes[2] << 8);
    }
    return -1;
}

} // namespace

bool DecodeGif(std::span<const uint8_t> bytes, const std::function<bool(GifFrame&&)>& onFrame, GifInfo& info,
               std::string& error) {
    info = {};
    MemoryReader reader{bytes, 0};
    int err = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &err);
    if (gif == nullptr) {
        error = std::string("not a GIF: ") + (GifErrorString(err) ? GifErrorString(err) : "unknown error");
        return false;
    }
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> guard(gif, [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    const int sw = gif->SWidth, sh = gif->SHeight;
    // Only the header has been read so far, so an oversized screen is refused before any frame is
    // decoded.
    if (sw <= 0 || sh <= 0 || sw > kMaxGifSide || sh > kMaxGifSide) {
        error = "GIF size out of range: " + std::to_string(sw) + "x" + std::to_string(sh);
        return false;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        error = std::string("corrupt GIF: ") + (GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "");
        return false;
    }
    if (gif->ImageCount <= 0) {
        error = "GIF without frames";
        return false;
    }
    if (gif->ImageCount > kMaxGifFrames) {
        error = "GIF has too many frames: " + std::to_string(gif->ImageCount);
        return false;
    }
    info.width = sw;
    info.height = sh;
    // Blocks that precede an image belong to that image in giflib; the file-level list holds those
    // after the last one. A loop block at the start is therefore found on the first image.
    int loops = LoopCount(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    if (loops < 0 && gif->ImageCount > 0)
        loops = LoopCount(gif->SavedImages[0].ExtensionBlocks, gif->SavedImages[0].ExtensionBlockCount);
    info.loopCount = std::max(loops, 0);

    const size_t canvasBytes = static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4u;
    // Starts fully transparent; the largest screen, 2048 x 2048, takes 16 MiB.
    std::vector<uint8_t> canvas(canvasBytes, 0);
    std::vector<uint8_t> previous;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // Stays in force when the frame has no graphics control block; being -1, it matches no
        // index.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        const int left = img.ImageDesc.Left, top = img.ImageDesc.Top;
        const int w = img.ImageDesc.Width, h = img.ImageDesc.Height;
        // Taken before drawing, since this disposal brings back what the frame covered.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        if (map != nullptr && img.RasterBits != nullptr && w > 0 && h > 0) {
            for (int y = 0; y < h; ++y) {
                const int cy = top + y;
                if (cy < 0 || cy >= sh) continue;
                for (int x = 0; x < w; ++x) {
                    const int cx = left + x;
                    if (cx < 0 || cx >= sw) continue;
                    const int idx = img.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
                    // A skipped pixel keeps what the canvas already held there.
                    if (idx == gcb.TransparentColor || idx >= map->ColorCount) continue;
                    uint8_t* px = &canvas[(static_cast<size_t>(cy) * sw + cx) * 4u];
                    px[0] = map->Colors[idx].Red;
                    px[1] = map->Colors[idx].Green;
                    px[2] = map->Colors[idx].Blue;
                    px[3] = 255;
                }
            }
        }
        GifFrame frame;
        frame.image.width = sw;
        frame.image.height = sh;
        frame.image.rgba = canvas;
        // DelayTime counts hundredths of a second: 10 becomes 0.1.
        frame.delay = static_cast<float>(std::max(gcb.DelayTime, 0)) / 100.0f;
        ++info.frameCount;
        // Stopping early is a success, and frameCount includes the frame just refused.
        if (!onFrame(std::move(frame))) return true;
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(top, 0); y < std::min(top + h, sh); ++y)
                for (int x = std::max(left, 0); x < std::min(left + w, sw); ++x)
                    std::memset(&canvas[(static_cast<size_t>(y) * sw + x) * 4u], 0, 4);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !previous.empty()) {
            canvas = previous;
        }
    }
    return true;
}

std::shared_ptr<GifDecoder> GifDecoder::Start(std::vector<uint8_t> bytes, OnFrame onFrame, OnDone onDone) {
    std::shared_ptr<GifDecoder> decoder(new GifDecoder());
    decoder->m_onFrame = std::move(onFrame);
    decoder->m_onDone = std::move(onDone);
    // The raw pointer stays usable because the destructor, run on another thread, joins the worker
    // first. Starting the thread last means the callbacks are set and weak_from_this has an owner
    // to refer to.
    decoder->m_thread = std::thread([self = decoder.get(), b = std::move(bytes)]() mutable { self->Run(std::move(b)); });
    return decoder;
}

GifDecoder::~GifDecoder() {
    // The worker reads the flag only between frames, so the join may wait through DGifSlurp or the
    // current frame.
    m_cancelled = true;
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

void GifDecoder::Cancel() { m_cancelled = true; }

void GifDecoder::Run(std::vector<uint8_t> bytes) {
    // Below normal priority: decoding must not take time from the frame loop.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
    // The queued actions hold a weak handle: a decoder that is gone (or cancelled) by the drain delivers nothing.
    std::weak_ptr<GifDecoder> weak = weak_from_this();
    GifInfo info;
    std::string error;
    const bool ok = DecodeGif(
        bytes,
        [&](GifFrame&& frame) {
            if (m_cancelled) return false;
            auto shared = std::make_shared<GifFrame>(std::move(frame));
            MainThreadQueue::Enqueue([weak, shared] {
                // The strong handle keeps the decoder alive even if the callback drops the last
                // other one.
                auto self = weak.lock();
                if (self && !self->m_cancelled && self->m_onFrame) self->m_onFrame(std::move(*shared));
            });
            return true;
        },
        info, error);
    // DecodeGif answers true after a cancelled stop, so the flag decides whether onDone is due.
    if (m_cancelled) return;
    MainThreadQueue::Enqueue([weak, ok, info, error] {
        auto self = weak.lock();
        if (self && !self->m_cancelled && self->m_onDone) self->m_onDone(ok, info, error);
    });
}

} // namespace plat
