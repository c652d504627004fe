#pragma once
// Routines: C++20 coroutines that a behaviour starts (Behaviour::StartCoroutine) and the engine resumes on later
// frames. A routine runs its first step inside StartCoroutine, up to its first co_await; every wait then ends on
// a frame boundary, never in the frame in which it began. Routines due in the same frame run in the order they
// were started. A routine dies with its owner (destroyed or deactivated object) or when stopped.
//
// Sections: 1. Routine and RoutineHandle  2. Waits on time and frames  3. Waits on conditions
//
//   plat::Routine Panel::Reveal() {
//       co_await plat::WaitForSeconds(0.5f);        // scaled game time; stops while the time scale is 0
//       co_await plat::NextFrame();
//       plat::WaitUntil loaded([this] { return m_loaded; });
//       co_await loaded;                            // a named local, see WaitUntil
//       co_await FadeIn();                          // a nested routine: resumes here when it ends
//   }
//
// An exception that escapes a routine ends it (and, for a nested routine, is rethrown in the routine that awaits
// it); the engine logs one that escapes a started routine.

#include "platform/sys/FrameCache.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace plat {

class AsyncOperation;

// ---- 1. Routine and RoutineHandle -----------------------------------------------------------------------------

// Names a started routine; stays safe to use (and reads as not running) after the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    friend bool operator==(RoutineHandle a, RoutineHandle b) = default;

    // Awaiting a handle waits until that routine ends (any way); it resumes the awaiting routine on a later frame.
    bool await_ready() const { return !IsRunning(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        SuspendOn(h.promise().slot, h.promise().generation, h);
    }
    void await_resume() const noexcept {}

    uint32_t slot() const { return m_slot; }
    uint32_t generation() const { return m_generation; }

private:
    friend class Routine;
    friend class RoutineScheduler;
    RoutineHandle(uint32_t slot, uint32_t generation) : m_slot(slot), m_generation(generation) {}
    void SuspendOn(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) const;

    uint32_t m_slot = 0;
    uint32_t m_generation = 0; // 0 never names a live routine
};

// The return type of a routine function. Hand it to StartCoroutine, or co_await it from another routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        uint32_t slot = 0; // the started routine this frame runs under (set when started or awaited)
        uint32_t generation = 0;
        std::coroutine_handle<> continuation; // the routine awaiting this one, when nested
        std::exception_ptr exception;

        // A piece's guard, a burst's return: routines of a few kinds start and end after every move.
        static void* operator new(std::size_t size) { return TakeFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { GiveFrame(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto next = h.promise().continuation) return next;
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a nested routine runs it at once, under the awaiting routine, and resumes the awaiting routine
    // right after it ends (same frame); its exception, if any, is rethrown here.
    struct NestedAwaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            auto& p = child.promise();
            p.slot = parent.promise().slot;
            p.generation = parent.promise().generation;
            p.continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    NestedAwaiter operator co_await() & noexcept { return {m_handle}; }
    NestedAwaiter operator co_await() && noexcept { return {m_handle}; }

    // Hands the coroutine over (the scheduler owns it from then on).
    std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(m_handle, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    void Reset() noexcept {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

// ---- 2. Waits on time and frames --------------------------------------------------------------------------------

namespace detail {
void SuspendScaled(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds);
void SuspendRealtime(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds);
void SuspendNextFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
void SuspendEndOfFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
void SuspendPredicate(uint32_t slot, uint32_t generation, std::coroutine_handle<> h,
                      const std::function<bool()>* predicate, bool until);
} // namespace detail

// Waits `seconds` of scaled game time: wakes on the first frame whose time is at or after the start plus
// `seconds`, and never in the current frame (also for 0 or less). Stretches and stops with the time scale.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendScaled(h.promise().slot, h.promise().generation, h, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time (the engine's real-time counter), whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendRealtime(h.promise().slot, h.promise().generation, h, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits one frame: resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendNextFrame(h.promise().slot, h.promise().generation, h);
    }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after LateUpdate, before end-of-frame destruction); from the end of
// frame step itself, until the end of the next frame.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendEndOfFrame(h.promise().slot, h.promise().generation, h);
    }
    void await_resume() const noexcept {}
};

// ---- 3. Waits on conditions -------------------------------------------------------------------------------------

// Waits until `predicate` answers true: checked at once, then in the routine step of every later frame, in the
// order the routines were started. While such a wait is pending the engine steps every frame (no fast-forward).
//
// Build it as a named local and co_await the local:
//     plat::WaitUntil ready([this] { return m_done; });
//     co_await ready;
// GCC 12 miscompiles a capturing lambda held by a temporary awaitable (`co_await WaitUntil([..] {..})` reads
// freed memory), so awaiting a temporary does not compile.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;

    struct Awaiter {
        const std::function<bool()>* predicate;
        bool await_ready() const { return !*predicate || (*predicate)(); }
        template <class P> void await_suspend(std::coroutine_handle<P> h) const {
            detail::SuspendPredicate(h.promise().slot, h.promise().generation, h, predicate, true);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {&m_predicate}; }
    Awaiter operator co_await() && = delete; // see above: name the wait, then await it

private:
    std::function<bool()> m_predicate;
};

// Waits while `predicate` answers true; the mirror of WaitUntil, with the same rules (a named local).
class WaitWhile {
public:
    explicit WaitWhile(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
    WaitWhile(const WaitWhile&) = delete;
    WaitWhile& operator=(const WaitWhile&) = delete;

    struct Awaiter {
        const std::function<bool()>* predicate;
        bool await_ready() const { return !*predicate || !(*predicate)(); }
        template <class P> void await_suspend(std::coroutine_handle<P> h) const {
            detail::SuspendPredicate(h.promise().slot, h.promise().generation, h, predicate, false);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {&m_predicate}; }
    Awaiter operator co_await() && = delete;

private:
    std::function<bool()> m_predicate;
};

} // namespace plat
