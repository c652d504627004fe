/*
 * Hands one callback at a time to a worker through a single slot guarded by m_lock. Run fills the
 * slot and sleeps; Loop takes the job, runs it unlocked and sets m_done; Run then empties the slot
 * for the next caller. Callers and worker wait on the same m_wake, so changes are announced with
 * notify_all.
 */
#include "platform/vendor/CallbackThread.h"

#include "platform/sys/Log.h"

#include <exception>
#include <string>

namespace plat {

CallbackThread::CallbackThread() {
    // Loop takes this lock first, so it cannot run a job before m_id is set.
    std::unique_lock<std::mutex> guard(m_lock);
    m_thread = std::thread([this] { Loop(); });
    m_id = m_thread.get_id();
}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CallbackThread::Run(std::function<void()> action) {
    if (!action) return;
    if (IsCurrent()) { // a callback that starts another one: run it in place
        action();
        return;
    }
    std::unique_lock<std::mutex> guard(m_lock);
    m_wake.wait(guard, [this] { return !m_hasJob || m_stop; });
    if (m_stop) return;
    m_job = std::move(action);
    m_hasJob = true;
    m_done = false;
    m_wake.notify_all();
    m_wake.wait(guard, [this] { return m_done || m_stop; });
    m_hasJob = false;
    m_wake.notify_all();
}

void CallbackThread::Loop() {
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        // The test of m_done keeps a finished job from being taken again before Run clears
        // m_hasJob.
        m_wake.wait(guard, [this] { return (m_hasJob && !m_done) || m_stop; });
        if (m_stop) return;
        auto job = std::move(m_job);
        m_job = nullptr;
        guard.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(std::string("ad network callback threw: ") + e.what());
        } catch (...) {
            Log::Exception("ad network callback threw");
        }
        guard.lock();
        m_done = true;
        m_wake.notify_all();
    }
}

} // namespace plat
