#pragma once
// FrameCache: the frames of coroutines that start and end again and again (routines, the rules' step flows),
// taken from and given back to a per-thread cache of blocks by size instead of the heap. Blocks come in steps of
// 64 bytes up to 2 KiB, each size on a list of its own that keeps the most blocks alive at once of that size;
// larger frames, and every frame under AddressSanitizer (which then sees a frame used after its end), come from
// the heap. A thread's exit frees its lists; a frame given back after that goes to the heap.

#include <cstddef>

namespace plat {

// A block of at least `size` bytes; give it back with the same size.
void* TakeFrame(std::size_t size);
void GiveFrame(void* frame, std::size_t size) noexcept;

} // namespace plat
