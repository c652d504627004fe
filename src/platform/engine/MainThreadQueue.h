#pragma once
// The one hand-over from foreign threads to the main thread: a FIFO of actions under a lock. The engine drains
// it at the start of every frame, whoever else exists. Actions run outside the lock, so a thread that enqueues
// during a drain never waits for the actions to finish; an action enqueued during a drain runs in the same drain.

#include <functional>

namespace plat {

class MainThreadQueue {
public:
    // Appends `action` (any thread). A null action is ignored when drained.
    static void Enqueue(std::function<void()> action);
    // Runs every queued action in order (main thread). An action that throws is logged; the actions behind it
    // stay queued and run at the next drain. Answers the number of actions run.
    static int Drain();
    // Number of queued actions (any thread).
    static size_t Pending();
    // Drops every queued action (tests).
    static void Clear();
};

} // namespace plat
