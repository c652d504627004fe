#pragma once
// The main thread: the one thread that runs game code. The engine records it when it is created; classes that
// are main-thread only check it in debug builds with TB_ASSERT_MAIN_THREAD().

namespace plat {

class MainThread {
public:
    // Records the calling thread as the main thread (the engine does this when it is created).
    static void Set();
    // True on the recorded main thread (and before any thread was recorded).
    static bool IsCurrent();
    // Logs `where` and aborts when called off the main thread.
    static void Check(const char* where);
};

} // namespace plat

#ifdef NDEBUG
#define TB_ASSERT_MAIN_THREAD() ((void)0)
#else
#define TB_ASSERT_MAIN_THREAD() ::plat::MainThread::Check(__func__)
#endif
