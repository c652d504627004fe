#pragma once
// CallbackThread: one worker thread that runs callbacks the way a phone SDK's Java thread does. Run hands a
// callback over and waits until the worker has run it, so the order and the frame of every hand-over to the main
// thread stay deterministic while the callback itself really runs off the main thread.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace plat {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `action` on the worker and returns once it has run (an exception it throws is logged there).
    void Run(std::function<void()> action);
    // True on this worker.
    bool IsCurrent() const { return std::this_thread::get_id() == m_id; }

private:
    void Loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_hasJob = false;
    bool m_done = false;
    bool m_stop = false;
    std::thread::id m_id;
    std::thread m_thread;
};

} // namespace plat
