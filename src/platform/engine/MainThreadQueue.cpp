#include "platform/engine/MainThreadQueue.h"

#include "platform/sys/Log.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <string>

namespace plat {

namespace {

struct Queue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
};

// The size of `actions`, written under the lock.
std::atomic<size_t>& Count() {
    return detail::g_mainThreadQueued;
}

// Never destroyed: pools stopped by their own static destructors at exit still hand their dropped work over, and
// the queue may have been made after them, so it would be gone first.
Queue& GetQueue() {
    static Queue* const queue = new Queue;
    return *queue;
}

} // namespace

void MainThreadQueue::Enqueue(std::function<void()> action) {
    auto& queue = GetQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.actions.push_back(std::move(action));
    Count().store(queue.actions.size(), std::memory_order_release);
}

int MainThreadQueue::DrainQueued() {
    auto& queue = GetQueue();
    int ran = 0;
    for (;;) {
        if (Count().load(std::memory_order_acquire) == 0) break;
        std::function<void()> action;
        {
            // The lock covers only taking one action out: foreign threads never wait for an action to run.
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.actions.empty()) break;
            action = std::move(queue.actions.front());
            queue.actions.pop_front();
            Count().store(queue.actions.size(), std::memory_order_release);
        }
        if (!action) continue;
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            // The actions behind this one wait for the next frame's drain.
            Log::Exception(std::string("MainThreadQueue action failed: ") + e.what());
            break;
        } catch (...) {
            Log::Exception("MainThreadQueue action failed with an unknown exception");
            break;
        }
    }
    return ran;
}

void MainThreadQueue::Clear() {
    auto& queue = GetQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.actions.clear();
    Count().store(0, std::memory_order_release);
}

} // namespace plat
