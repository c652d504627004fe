#pragma once
// Counts the durable syncs (fsync, fdatasync) that this process makes, in all and on the thread that asks, by
// standing in front of the C library's calls. Include it in one translation unit of a benchmark program only.

#include <atomic>
#include <thread>

#include <dlfcn.h>

namespace sync_count {

inline std::atomic<long> g_all{0};
inline std::atomic<long> g_onWatched{0};
inline std::atomic<std::thread::id> g_watched{};

// Syncs made by any thread since the program started.
inline long All() {
    return g_all.load();
}
// Syncs made by the watched thread (see Watch) since the program started.
inline long OnWatchedThread() {
    return g_onWatched.load();
}
// Counts the calling thread's syncs apart from then on (the game's main thread).
inline void Watch() {
    g_watched = std::this_thread::get_id();
}

inline void Count() {
    ++g_all;
    if (std::this_thread::get_id() == g_watched.load()) ++g_onWatched;
}

} // namespace sync_count

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    sync_count::Count();
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fdatasync"));
    sync_count::Count();
    return real(fd);
}
