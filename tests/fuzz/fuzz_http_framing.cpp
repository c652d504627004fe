// libFuzzer target: the local backend's HTTP framing, from the raw bytes a connection delivers to the request it
// frames: the request line, the header fields, plain and chunked bodies, the caps, and the query and path
// decoding of what it frames. The first byte picks how the bytes arrive: whole, or in pieces of that many bytes
// (so a header or a chunk split anywhere is framed as when it comes whole). Any crash, hang or sanitizer report
// is a fault, and so is a request framed in pieces that differs from the same request framed whole.

#include "server/HttpFraming.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using tapblast::server::FramingLimits;
using tapblast::server::RequestFramer;

// Frames as the server does, feeding `piece` bytes at a time.
tapblast::server::FrameResult FrameInPieces(std::string_view bytes, size_t piece, const FramingLimits& limits) {
    tapblast::server::FrameResult result;
    RequestFramer framer(limits);
    std::string buffered;
    size_t offered = 0;
    for (;;) {
        size_t used = 0;
        const auto step = framer.Feed(buffered, used);
        buffered.erase(0, used);
        result.consumed += used;
        if (step == RequestFramer::Step::HeaderDone) {
            (void)framer.Method();
            (void)framer.Header("Content-Type");
            (void)framer.HasBody();
            (void)framer.ExpectsContinue();
            continue;
        }
        if (step == RequestFramer::Step::NeedMore && offered < bytes.size()) {
            const size_t n = std::min(piece, bytes.size() - offered);
            buffered.append(bytes.substr(offered, n));
            offered += n;
            continue;
        }
        result.step = step;
        if (step == RequestFramer::Step::Refused) result.status = framer.RefusalStatus();
        if (step == RequestFramer::Step::Complete) result.request = framer.Take();
        return result;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t piece = data[0] % 17;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    FramingLimits limits;
    limits.maxBodyBytes = 4096;
    limits.maxHeaderBytes = 2048;
    const auto whole = tapblast::server::FrameRequest(bytes, limits);
    if (whole.step == RequestFramer::Step::Complete) {
        (void)tapblast::server::IncomingFromFramed(whole.request, "127.0.0.1");
        (void)tapblast::server::ParseQueryText(whole.request.query);
    }
    if (piece > 0) {
        // Malformed input may be refused at a different point when it comes in pieces (or wait for more), but a
        // request framed whole both ways is the same request.
        const auto pieces = FrameInPieces(bytes, piece, limits);
        if (whole.step == RequestFramer::Step::Complete && pieces.step == RequestFramer::Step::Complete &&
            (pieces.consumed != whole.consumed || pieces.request.body != whole.request.body ||
             pieces.request.target != whole.request.target))
            std::abort();
    }
    return 0;
}
