#pragma once
// The one hand-over from foreign threads to the main thread: a FIFO of actions under a lock. The engine drains
// it at the start of every frame, whoever else exists. Actions run outside the lock, so a thread that enqueues
// during a drain never waits for the actions to finish; an action enqueued during a drain runs in the same drain.

#include <atomic>
#include <cstddef>
#include <functional>

namespace plat {

namespace detail {
// The number of queued actions, written under the queue's lock: every frame asks it (skipped frames too) without
// taking the lock or calling out.
inline std::atomic<size_t> g_mainThreadQueued{0};
} // namespace detail

class MainThreadQueue {
public:
    // Appends `action` (any thread). A null action is ignored when drained.
    static void Enqueue(std::function<void()> action);
    // Runs every queued action in order (main thread). An action that throws is logged; the actions behind it
    // stay queued and run at the next drain. Answers the number of actions run.
    static int Drain() { return Pending() == 0 ? 0 : DrainQueued(); }
    // Number of queued actions (any thread).
    static size_t Pending() { return detail::g_mainThreadQueued.load(std::memory_order_acquire); }
    // Drops every queued action (tests).
    static void Clear();

private:
    static int DrainQueued();
};

} // namespace plat
