/*
 * Keeps started routines in a slot table and resumes them when their waits end. A co_await reaches
 * a Suspend method through the detail functions; that method arms the slot, which gives the wait a
 * fresh token, and queues an entry carrying it. RunDue gathers due timers, frame waits and
 * conditions, sorts them into start order and calls Resume, while RunEndOfFrame does so for its
 * own list. An entry counts only while generation and token still match its slot, so cancelled
 * waits can stay queued until met. Finish frees the slot, then the frame, and releases the
 * waiters.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace plat {

namespace {

// Time comparisons allow for rounding: waits are authored in single precision and frame times are sums of
// steps, so a wait of 0.1 s wakes on frame 6 at 60 frames per second although 0.1f is a hair above 6/60.
constexpr double kDueTolerance = 1e-6;

// The standard heap functions keep the largest element in front, so this "greater" order puts the
// earliest wake there. On equal wakes the lower seq wins: of (2.0, 5) and (2.0, 3), the second
// comes out first.
bool Later(const auto& a, const auto& b) {
    return a.wake > b.wake || (a.wake == b.wake && a.seq > b.seq);
}

void LogRoutineException(const std::exception_ptr& error, Behaviour* owner) {
    std::string where = owner && owner->gameObject() ? " (on " + owner->gameObject()->name() + ")" : "";
    try {
        // Rethrowing is the way to reach the stored exception's type and its message.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception("Routine ended by an exception" + where + ": " + e.what());
    } catch (...) {
        Log::Exception("Routine ended by an unknown exception" + where);
    }
}

RoutineScheduler* CurrentScheduler() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->scheduler() : nullptr;
}

} // namespace

// ---- awaitable entry points ---------------------------------------------------------------------------------------

namespace detail {

// Without a current engine nothing is registered, and the coroutine simply stays suspended. The
// four functions below behave alike.
void SuspendScaled(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds) {
    if (auto* s = CurrentScheduler()) s->SuspendScaled(slot, generation, h, seconds);
}
void SuspendRealtime(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds) {
    if (auto* s = CurrentScheduler()) s->SuspendRealtime(slot, generation, h, seconds);
}
void SuspendNextFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    if (auto* s = CurrentScheduler()) s->SuspendNextFrame(slot, generation, h);
}
void SuspendEndOfFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    if (auto* s = CurrentScheduler()) s->SuspendEndOfFrame(slot, generation, h);
}
void SuspendPredicate(uint32_t slot, uint32_t generation, std::coroutine_handle<> h,
                      const std::function<bool()>* predicate, bool until) {
    if (auto* s = CurrentScheduler()) s->SuspendPredicate(slot, generation, h, predicate, until);
}

} // namespace detail

bool RoutineHandle::IsRunning() const {
    auto* s = CurrentScheduler();
    return s && s->IsRunning(*this);
}

void RoutineHandle::SuspendOn(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) const {
    if (auto* s = CurrentScheduler()) s->WaitForRoutine(*this, slot, generation, h);
}

// ---- scheduler ----------------------------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : m_clock(clock) {
    static std::atomic<uint32_t> nextBase{1};
    // Bases lie 1048576 apart: the first scheduler starts its slots at generation 1, the second at
    // 1048577.
    m_generationBase = nextBase.fetch_add(1u << 20);
    if (m_generationBase == 0) m_generationBase = 1;
}

void RoutineScheduler::DetachOwner(const std::vector<RoutineHandle>& handles) {
    for (const RoutineHandle& h : handles) {
        // With a null owner, Finish no longer touches the owner's routine list, which is about to
        // go away.
        if (Slot* s = Live(h.slot(), h.generation())) s->owner = nullptr;
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    // From here the scheduler must destroy the frame itself; Finish does so. An empty Routine
    // yields a default handle, whose generation 0 reads as not running.
    auto root = routine.Release();
    if (!root) return {};
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_slots.back().generation = m_generationBase;
    }
    Slot& slot = m_slots[index];
    slot.live = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.kind = Kind::None;
    slot.seq = m_nextSeq++;
    slot.root = root;
    slot.leaf = root;
    slot.owner = owner;
    // The awaitables read slot and generation from the promise, so both must be set before the
    // first step runs. Nested routines copy them from their parent.
    root.promise().slot = index;
    root.promise().generation = slot.generation;
    const RoutineHandle handle(index, slot.generation);
    if (owner) {
        // The position in the owner's list is remembered so that Finish can remove the handle
        // without a search.
        slot.ownerIndex = owner->m_routines.size();
        owner->m_routines.push_back(handle);
    }
    ++m_running;
    // The first step may end the routine or grow the slot table, so the handle is built beforehand
    // and the slot reference is not used afterwards.
    Resume(index);
    return handle;
}

RoutineScheduler::Slot* RoutineScheduler::Live(uint32_t slot, uint32_t generation) {
    if (slot >= m_slots.size()) return nullptr;
    Slot& s = m_slots[slot];
    return (s.live && s.generation == generation) ? &s : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.slot() >= m_slots.size()) return false;
    const Slot& s = m_slots[handle.slot()];
    // A routine that was asked to stop while running already reads as ended, although its frame
    // still exists.
    return s.live && s.generation == handle.generation() && !s.stopRequested;
}

Behaviour* RoutineScheduler::OwnerOf(RoutineHandle handle) const {
    return IsRunning(handle) ? m_slots[handle.slot()].owner : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Slot* s = Live(handle.slot(), handle.generation());
    if (!s || s->stopRequested) return;
    if (s->running) {
        // A routine cannot free its own frame while it runs: it ends when control comes back here.
        s->stopRequested = true;
        // Outdates a wait the routine may have armed before the stop. One armed later is rejected
        // through stopRequested, and Resume finishes the routine once control returns.
        ++s->token;
        return;
    }
    // A suspended routine ends inside this call: its locals are destroyed before Stop returns.
    Finish(handle.slot());
}

void RoutineScheduler::StopAll() {
    // Destroying a frame may start or stop routines (destructors of its locals); repeat until none is left.
    for (int round = 0; round < 8 && m_running > 0; ++round) {
        // Goes by index because destructors run by Finish may start routines and grow the table.
        // Running routines are skipped, since a frame cannot be destroyed while it executes.
        for (uint32_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].live && !m_slots[i].running) Finish(i);
        }
    }
    m_scaled.clear();
    m_realtime.clear();
    m_soon.clear();
    m_endOfFrame.clear();
    m_predicates.clear();
}

void RoutineScheduler::StopEach(const std::vector<RoutineHandle>& handles) {
    // The scratch list is borrowed: a routine's locals, going, may stop other routines, which then take a list
    // of their own.
    std::vector<RoutineHandle> list;
    list.swap(m_stopping);
    list.assign(handles.begin(), handles.end());
    for (const RoutineHandle& h : list) Stop(h);
    list.clear();
    // Gives the larger buffer back for the next call, as a nested call may have left one of its
    // own.
    if (list.capacity() > m_stopping.capacity()) m_stopping.swap(list);
}

uint32_t RoutineScheduler::Arm(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, Kind kind) {
    Slot* s = Live(slot, generation);
    if (!s) return 0;
    // The leaf is the coroutine that actually suspended, perhaps a nested one; root keeps naming
    // the outermost frame.
    s->leaf = h;
    s->kind = kind;
    s->sinceFrame = m_clock.frame;
    // A new token outdates entries of earlier waits. In a new slot the first Resume makes it 1,
    // the first wait 2, and the next Resume 3, so an entry holding 2 no longer matches. An answer
    // of 0 means the routine is gone.
    return ++s->token;
}

RoutineScheduler::Entry RoutineScheduler::MakeEntry(uint32_t slot, int minFrame) const {
    const Slot& s = m_slots[slot];
    return Entry{s.seq, slot, s.generation, s.token, minFrame};
}

void RoutineScheduler::SuspendScaled(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds) {
    const double wake = m_clock.time + seconds;
    // A wait that is already over ends in the next frame, whatever the time scale does meanwhile.
    if (wake <= m_clock.time + kDueTolerance) {
        // Arm has to come before MakeEntry, which copies the token that Arm has just issued. A
        // wait of 0 seconds begun in frame 10 gets minFrame 11.
        if (!Arm(slot, generation, h, Kind::Soon)) return;
        m_soon.push_back(MakeEntry(slot, m_clock.frame + 1));
        return;
    }
    const uint32_t token = Arm(slot, generation, h, Kind::Scaled);
    if (!token) return;
    m_scaled.push_back(Timed{wake, m_slots[slot].seq, slot, generation, token});
    std::push_heap(m_scaled.begin(), m_scaled.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineScheduler::SuspendRealtime(uint32_t slot, uint32_t generation, std::coroutine_handle<> h, double seconds) {
    const double wake = m_clock.realtime + seconds;
    if (wake <= m_clock.realtime + kDueTolerance) {
        if (!Arm(slot, generation, h, Kind::Soon)) return;
        m_soon.push_back(MakeEntry(slot, m_clock.frame + 1));
        return;
    }
    const uint32_t token = Arm(slot, generation, h, Kind::Realtime);
    if (!token) return;
    m_realtime.push_back(Timed{wake, m_slots[slot].seq, slot, generation, token});
    std::push_heap(m_realtime.begin(), m_realtime.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
}

void RoutineScheduler::SuspendNextFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    if (!Arm(slot, generation, h, Kind::Soon)) return;
    m_soon.push_back(MakeEntry(slot, m_clock.frame + 1));
}

void RoutineScheduler::SuspendEndOfFrame(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    if (!Arm(slot, generation, h, Kind::EndOfFrame)) return;
    // RunEndOfFrame does not look at minFrame, so 0 is only a filler here.
    m_endOfFrame.push_back(MakeEntry(slot, 0));
}

void RoutineScheduler::SuspendPredicate(uint32_t slot, uint32_t generation, std::coroutine_handle<> h,
                                        const std::function<bool()>* predicate, bool until) {
    if (!Arm(slot, generation, h, Kind::Predicate)) return;
    Slot& s = m_slots[slot];
    // Only the pointer is kept. The function lives in the WaitUntil or WaitWhile local, which must
    // outlast the wait; as a local of the suspended coroutine it does.
    s.predicate = predicate;
    s.until = until;
    m_predicates.push_back(MakeEntry(slot, m_clock.frame + 1));
}

uint32_t RoutineScheduler::SuspendExternal(uint32_t slot, uint32_t generation, std::coroutine_handle<> h) {
    // Nothing is queued: the routine sleeps until Release is called with this token.
    return Arm(slot, generation, h, Kind::External);
}

void RoutineScheduler::Release(uint32_t slot, uint32_t generation, uint32_t token) {
    Slot* s = Live(slot, generation);
    // Late or repeated releases are ignored. The first one changes the kind to Soon, so a second
    // with the same token fails this test.
    if (!s || s->kind != Kind::External || s->token != token) return;
    s->kind = Kind::Soon;
    // Counted from the frame the wait began: begun in 10 and released in 10, it resumes in 11;
    // released in 14, its minFrame of 11 has already passed, so the next routine step takes it.
    m_soon.push_back(MakeEntry(slot, s->sinceFrame + 1));
}

void RoutineScheduler::WaitForRoutine(RoutineHandle target, uint32_t slot, uint32_t generation,
                                      std::coroutine_handle<> h) {
    // Arms before looking at the target, so that a target already ended can be handled by an
    // ordinary Release, which still delays the resumption to a later frame.
    const uint32_t token = SuspendExternal(slot, generation, h);
    if (!token) return;
    Slot* t = Live(target.slot(), target.generation());
    if (!t || t->stopRequested) {
        Release(slot, generation, token);
        return;
    }
    t->endWaiters.push_back(Waiter{slot, generation, token});
}

void RoutineScheduler::PopStale(std::vector<Timed>& heap) {
    // Only the front is cleaned. Stale entries deeper in the heap wait until they surface.
    while (!heap.empty() && !Valid(heap.front())) {
        std::pop_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
        heap.pop_back();
    }
}

void RoutineScheduler::TakeDue(std::vector<Timed>& heap, double now) {
    for (;;) {
        PopStale(heap);
        if (heap.empty() || heap.front().wake > now + kDueTolerance) return;
        const Timed t = heap.front();
        std::pop_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) { return Later(a, b); });
        heap.pop_back();
        // Entries leave the heap in wake order; RunDue sorts them by seq afterwards.
        m_due.push_back(Entry{t.seq, t.slot, t.generation, t.token, 0});
    }
}

void RoutineScheduler::RunDue() {
    const int frame = m_clock.frame;
    m_due.clear();
    TakeDue(m_scaled, m_clock.time);
    TakeDue(m_realtime, m_clock.realtime);
    // Frame waits and released waits whose frame has come; later ones stay.
    size_t kept = 0;
    for (const Entry& e : m_soon) {
        if (!Valid(e)) continue;
        if (e.minFrame <= frame) {
            m_due.push_back(e);
        } else {
            // Compacts the list in place, keeping the order of the waits that stay.
            m_soon[kept++] = e;
        }
    }
    m_soon.resize(kept);
    // Condition waits are checked in their routine's turn, so a routine resumed earlier in this frame can
    // satisfy one; those begun in this frame wait for the next.
    std::vector<Entry> predicates;
    // Swapped out first because the loop pushes the waits that are not yet due back into
    // m_predicates.
    predicates.swap(m_predicates);
    for (const Entry& e : predicates) {
        if (!Valid(e)) continue;
        if (e.minFrame <= frame) {
            Entry marked = e;
            marked.minFrame = -1; // marks a condition wait in m_due
            m_due.push_back(marked);
        } else {
            m_predicates.push_back(e);
        }
    }
    if (m_due.empty()) return;
    if (!std::is_sorted(m_due.begin(), m_due.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; })) {
        std::sort(m_due.begin(), m_due.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    }
    // Resuming may start routines, which reuses m_due's storage only through this local copy.
    std::vector<Entry> due;
    due.swap(m_due);
    for (const Entry& e : due) {
        // Checked again because a routine resumed earlier in this loop may have stopped this one.
        if (!Valid(e)) continue;
        if (e.minFrame == -1) {
            // Copied out: the predicate may start routines, which can move the slot table.
            const std::function<bool()>* predicate = m_slots[e.slot].predicate;
            const bool until = m_slots[e.slot].until;
            bool holds = false;
            try {
                // WaitUntil passes until as true and ends on a true answer; WaitWhile passes false
                // and ends on a false one.
                holds = (*predicate)() == until;
            } catch (...) {
                // The predicate runs outside the coroutine here, so the routine cannot catch its
                // exception; it is logged and the routine stopped.
                LogRoutineException(std::current_exception(), m_slots[e.slot].owner);
                Stop(RoutineHandle(e.slot, e.generation));
                continue;
            }
            if (!holds) {
                Entry again = e;
                again.minFrame = frame + 1;
                // The routine was not resumed, so its token is unchanged and the requeued entry
                // stays valid.
                m_predicates.push_back(again);
                continue;
            }
        }
        Resume(e.slot);
    }
    due.clear();
    if (m_due.capacity() < due.capacity()) m_due.swap(due);
}

void RoutineScheduler::RunEndOfFrame() {
    if (m_endOfFrame.empty()) return;
    std::vector<Entry> due;
    // Taking the list first leaves waits begun during this step for the end of the next frame.
    due.swap(m_endOfFrame);
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    for (const Entry& e : due) {
        if (Valid(e)) Resume(e.slot);
    }
}

void RoutineScheduler::Resume(uint32_t slot) {
    {
        Slot& s = m_slots[slot];
        s.kind = Kind::None;
        // Must happen before resuming, since the routine may arm its next wait during the call and
        // that token has to stand.
        ++s.token; // the wait is used up
        s.running = true;
    }
    const std::coroutine_handle<> leaf = m_slots[slot].leaf;
    // When a nested routine ends, its final suspend passes control to the awaiting parent within
    // this same call.
    leaf.resume();
    // The slot table may have grown while the routine ran.
    Slot& s = m_slots[slot];
    s.running = false;
    // Tests the root, since the end of a nested routine does not end the started one.
    if (s.root.done() || s.stopRequested) Finish(slot);
}

void RoutineScheduler::Finish(uint32_t slot) {
    Slot& s = m_slots[slot];
    const auto root = s.root;
    // The exception lives in the promise, so it is copied out before the frame is destroyed. A
    // routine stopped midway has none to report.
    std::exception_ptr error = root.done() ? root.promise().exception : nullptr;
    std::vector<Waiter> waiters = std::move(s.endWaiters);
    s.endWaiters.clear();
    Behaviour* owner = s.owner;
    if (owner) {
        // Swap-remove from the owner's list, keeping the moved handle's index right.
        auto& list = owner->m_routines;
        const size_t index = s.ownerIndex;
        if (index < list.size()) {
            // With the list A, B, C, finishing A moves C to index 0 and sets its ownerIndex to 0.
            // Finishing the last handle moves nothing.
            list[index] = list.back();
            list.pop_back();
            if (index < list.size()) m_slots[list[index].slot()].ownerIndex = index;
        }
    }
    s.live = false;
    s.running = false;
    s.stopRequested = false;
    s.kind = Kind::None;
    s.owner = nullptr;
    s.predicate = nullptr;
    s.root = {};
    s.leaf = {};
    // Old handles and queue entries stop matching from here on. Zero is skipped on wraparound
    // because it marks a handle without a routine.
    if (++s.generation == 0) s.generation = 1;
    // From here a destructor that starts a routine may reuse this slot, so the code below works on
    // local copies only.
    m_free.push_back(slot);
    --m_running;
    // The frame goes last: destructors of its locals may call back into the scheduler.
    root.destroy();
    if (error) LogRoutineException(error, owner);
    // Waiters are released however the routine ended, by return, exception or stop; they are only
    // queued here and resume in a routine step.
    for (const Waiter& w : waiters) Release(w.slot, w.generation, w.token);
}

} // namespace plat
