#pragma once
// AsyncOperation: work that some other code completes (a bundle load, a request), with progress. Routines wait on
// it with `co_await *operation;`; the waiting routine resumes on the first frame after Complete() (at once when
// it is already done). Main thread only; hand completions from worker threads over through MainThreadQueue.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace plat {

class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    ~AsyncOperation();

    bool isDone() const { return m_done; }
    // Progress in [0, 1]; 1 once done.
    float progress() const { return m_done ? 1.0f : m_progress; }
    // Records progress (clamped to [0, 1]); ignored once done.
    void SetProgress(float progress);
    // Marks the operation done, runs `completed` listeners in order and releases every waiting routine.
    // Later calls do nothing.
    void Complete();
    // Adds a listener for completion; runs at once when already done.
    void OnCompleted(std::function<void()> listener);

    struct Awaiter {
        AsyncOperation* operation;
        bool await_ready() const noexcept { return operation->m_done; }
        template <class P> void await_suspend(std::coroutine_handle<P> h) {
            operation->AddWaiter(h.promise().slot, h.promise().generation, h);
        }
        void await_resume() const noexcept {}
    };
    // Awaited as an lvalue (`co_await *op`), so the operation outlives the wait.
    Awaiter operator co_await() & noexcept { return {this}; }

private:
    void AddWaiter(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);

    struct Waiter {
        uint32_t slot;
        uint32_t generation;
        uint32_t token;
    };
    bool m_done = false;
    float m_progress = 0.0f;
    std::vector<Waiter> m_waiters;
    std::vector<std::function<void()>> m_listeners;
};

} // namespace plat
