/*
 * Keeps one process-wide thread id: Set writes it, IsCurrent compares the caller with it, and
 * Check logs and aborts on a mismatch.
 */
#include "platform/engine/MainThread.h"

#include "platform/sys/Log.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace plat {

namespace {

// Atomic because other threads may read it through IsCurrent while Set writes.
std::atomic<std::thread::id> g_mainThread{};

} // namespace

void MainThread::Set() {
    g_mainThread.store(std::this_thread::get_id());
    Log::SetMainThread();
}

bool MainThread::IsCurrent() {
    const auto id = g_mainThread.load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

void MainThread::Check(const char* where) {
    if (IsCurrent()) return;
    Log::Error(std::string("main-thread-only code called from another thread: ") + where);
    std::abort();
}

} // namespace plat
