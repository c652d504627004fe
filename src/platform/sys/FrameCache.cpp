/*
 * Recycles blocks through thread-local linked lists of free ones, one list per 64-byte size class.
 * GiveFrame pushes onto the list that TakeFrame pops from, with no lock needed. The link lives
 * inside the free block itself.
 */
#include "platform/sys/FrameCache.h"

#include <new>
#include <utility>

namespace plat {

namespace {

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCacheFrames = false;
#else
constexpr bool kCacheFrames = true;
#endif

struct FreeFrame {
    FreeFrame* next;
};

struct Cache {
    FreeFrame* lists[kFrameClasses] = {};
    ~Cache() {
        for (FreeFrame*& list : lists) {
            while (list) ::operator delete(std::exchange(list, list->next));
        }
        gone = true;
    }
    // Set once the thread's cache is destroyed: frames that end later go straight back to the heap.
    static thread_local bool gone;
};

thread_local bool Cache::gone = false;
thread_local Cache t_frames;

std::size_t FrameClass(std::size_t size) {
    // Rounds up to the class: 64 bytes give 0, 65 give 1. Size 0 wraps to a huge class and so goes
    // to the heap.
    return (size + kFrameGrain - 1) / kFrameGrain - 1;
}

} // namespace

void* TakeFrame(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (!kCacheFrames || c >= kFrameClasses || Cache::gone) return ::operator new(size);
    FreeFrame*& list = t_frames.lists[c];
    // Allocates the full class size, not `size`, since the block may later serve a larger frame of
    // the same class.
    if (!list) return ::operator new((c + 1) * kFrameGrain);
    return std::exchange(list, list->next);
}

void GiveFrame(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (!kCacheFrames || c >= kFrameClasses || Cache::gone) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& list = t_frames.lists[c];
    list = new (frame) FreeFrame{list};
}

} // namespace plat
