#include "platform/engine/MainThreadQueue.h"

#include "platform/sys/Log.h"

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

Queue& GetQueue() {
    static Queue queue;
    return queue;
}

} // namespace

void MainThreadQueue::Enqueue(std::function<void()> action) {
    auto& queue = GetQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.actions.push_back(std::move(action));
}

int MainThreadQueue::Drain() {
    auto& queue = GetQueue();
    int ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            // The lock covers only taking one action out: foreign threads never wait for an action to run.
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.actions.empty()) break;
            action = std::move(queue.actions.front());
            queue.actions.pop_front();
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

size_t MainThreadQueue::Pending() {
    auto& queue = GetQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    return queue.actions.size();
}

void MainThreadQueue::Clear() {
    auto& queue = GetQueue();
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.actions.clear();
}

} // namespace plat
