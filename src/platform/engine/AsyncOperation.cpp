/*
 * Turns one completion signal into listener calls and routine wake-ups. A routine that awaits an
 * unfinished operation is suspended in the scheduler by AddWaiter, which keeps the token it gets;
 * Complete later hands each token back through Release.
 */
#include "platform/engine/AsyncOperation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace plat {

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::SetProgress(float progress) {
    if (m_done) return;
    m_progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete() {
    if (m_done) return;
    // Set before the listeners run, so a listener that calls Complete again returns at once, and
    // one that calls OnCompleted has its callback run immediately instead of joining a list
    // already taken.
    m_done = true;
    m_progress = 1.0f;
    auto listeners = std::move(m_listeners);
    m_listeners.clear();
    for (auto& listener : listeners) {
        try {
            // Guarded one by one, so a listener that throws does not keep later listeners or the
            // waiting routines from their turn.
            if (listener) listener();
        } catch (const std::exception& e) {
            Log::Exception(std::string("AsyncOperation listener failed: ") + e.what());
        } catch (...) {
            Log::Exception("AsyncOperation listener failed with an unknown exception");
        }
    }
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    if (Engine* engine = Engine::CurrentOrNull()) {
        for (const Waiter& w : waiters) engine->scheduler().Release(w.slot, w.generation, w.token);
    }
}

void AsyncOperation::OnCompleted(std::function<void()> listener) {
    if (!listener) return;
    if (m_done) {
        listener();
        return;
    }
    m_listeners.push_back(std::move(listener));
}

void AsyncOperation::AddWaiter(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    const uint32_t token = engine->scheduler().SuspendExternal(slot, generation, h);
    // A zero token is not recorded, so Complete has nothing to release for it.
    if (token) m_waiters.push_back(Waiter{slot, generation, token});
}

} // namespace plat
