#pragma once
// RoutineScheduler: the engine's table of started routines and their waits. Timed waits sit in two min-heaps
// (scaled and real time), so a frame with many routines waiting costs a look at the heaps' tops; frame waits,
// released waits and condition waits sit in short lists. Waits due in one frame resume in start order.
// Main thread only; the engine owns one.

#include "platform/engine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace plat {

class Behaviour;
struct FrameClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` (its first step runs now) owned by `owner` (may be null: owned by the engine).
    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    // The owner of a running routine (null when it has ended or belongs to the engine).
    Behaviour* OwnerOf(RoutineHandle handle) const;
    // Stops every routine (teardown).
    void StopAll();
    // Stops each of `handles` (an owner's list, which stopping changes: it is read first).
    void StopEach(const std::vector<RoutineHandle>& handles);
    // Forgets the owner of the routines in `handles` (the owner is being freed; they are stopped already or
    // stop once they suspend).
    void DetachOwner(const std::vector<RoutineHandle>& handles);
    size_t RunningCount() const { return m_running; }

    // Waits, registered by the awaitables of Routine.h.
    void SuspendScaled(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds);
    void SuspendRealtime(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds);
    void SuspendNextFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
    void SuspendEndOfFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
    void SuspendPredicate(uint32_t slot, uint32_t generation, std::coroutine_handle<> h,
                          const std::function<bool()>* predicate, bool until);
    // A wait that other code releases (an async operation, another routine's end); answers its token.
    uint32_t SuspendExternal(uint32_t slot, uint32_t generation, std::coroutine_handle<> h);
    // Releases an external wait: the routine resumes in the next routine step (never in the frame it began).
    void Release(uint32_t slot, uint32_t generation, uint32_t token);
    // Makes the routine named by (waitSlot, waitGeneration) wait for the end of `target`.
    void WaitForRoutine(RoutineHandle target, uint32_t slot, uint32_t generation, std::coroutine_handle<> h);

    // The routine step of a frame, and the end-of-frame step.
    void RunDue();
    void RunEndOfFrame();

    // Fast-forward: true when something waits on the next frame, a condition or the end of a frame.
    bool HasFrameWork() const { return !m_soon.empty() || !m_predicates.empty() || !m_endOfFrame.empty(); }
    // The earliest scaled and real-time wake (infinity when none). Asked before every run of skipped frames.
    double NextScaledWake() { return NextWake(m_scaled); }
    double NextRealtimeWake() { return NextWake(m_realtime); }

private:
    enum class Kind : uint8_t { None, Scaled, Realtime, Soon, EndOfFrame, Predicate, External };
    struct Waiter {
        uint32_t slot;
        uint32_t generation;
        uint32_t token;
    };
    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        Kind kind = Kind::None;
        uint32_t token = 0;
        int sinceFrame = 0;
        uint64_t seq = 0;
        std::coroutine_handle<Routine::promise_type> root;
        std::coroutine_handle<> leaf;
        Behaviour* owner = nullptr;
        size_t ownerIndex = 0;
        const std::function<bool()>* predicate = nullptr;
        bool until = true;
        std::vector<Waiter> endWaiters; // routines waiting for this one to end
    };
    struct Entry {
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
        uint32_t token;
        int minFrame;
    };
    struct Timed {
        double wake;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
        uint32_t token;
    };

    Slot* Live(uint32_t slot, uint32_t generation);
    // Whether a wait still names the wait its routine is in (a stopped or resumed routine leaves stale entries,
    // dropped when they come to the front). Asked for the front of each heap on every frame.
    bool Valid(uint32_t slot, uint32_t generation, uint32_t token) const {
        if (slot >= m_slots.size()) return false;
        const Slot& s = m_slots[slot];
        return s.live && s.generation == generation && s.token == token && !s.stopRequested;
    }
    bool Valid(const Entry& e) const { return Valid(e.slot, e.generation, e.token); }
    bool Valid(const Timed& t) const { return Valid(t.slot, t.generation, t.token); }
    double NextWake(std::vector<Timed>& heap) {
        if (!heap.empty() && Valid(heap.front())) return heap.front().wake;
        PopStale(heap);
        return heap.empty() ? std::numeric_limits<double>::infinity() : heap.front().wake;
    }
    // Records that the routine in `slot` now waits in `kind`; answers the wait's token.
    uint32_t Arm(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, Kind kind);
    Entry MakeEntry(uint32_t slot, int minFrame) const;
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void PopStale(std::vector<Timed>& heap);
    void TakeDue(std::vector<Timed>& heap, double now);

    const FrameClock& m_clock;
    // New slots start their generations here, different for every scheduler, so a handle kept from an engine
    // that is gone never names a routine of the next one.
    uint32_t m_generationBase;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    size_t m_running = 0;
    uint64_t m_nextSeq = 1;
    std::vector<Timed> m_scaled;   // min-heap by (wake, seq)
    std::vector<Timed> m_realtime; // min-heap by (wake, seq)
    std::vector<Entry> m_soon;     // next-frame waits and released external waits
    std::vector<Entry> m_endOfFrame;
    std::vector<Entry> m_predicates;
    std::vector<Entry> m_due;               // scratch of RunDue
    std::vector<RoutineHandle> m_stopping;  // scratch of StopEach
};

} // namespace plat
