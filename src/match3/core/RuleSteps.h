#pragma once
// RuleSteps: the one sequence of rule steps that follows an action on the board (a tapped group, a fired booster
// and its chain, a prop, the settle passes, the award phase), with the waits between the steps. The steps run on
// a clock of their own: each wait schedules the rest of its flow at a due time, and flows due at the same time
// run in the order they began to wait. The level scene lets game time catch up with the clock between the steps
// (the board is shown as it changes); `MoveResolver` runs the clock to its end at once. Both therefore play the
// same steps in the same order with the same draws, whatever the frame rate.
//
// Sections: 1. The clock and its flows  2. Waits  3. What the steps show  4. The steps

#include "match3/core/BoosterCycle.h"
#include "match3/core/ChangeLog.h"
#include "match3/core/Delays.h"
#include "match3/core/GameCore.h"
#include "match3/core/Types.h"

#include "platform/sys/FrameCache.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class StepClock;

// What an action did.
enum class MoveKind : uint8_t {
    Ignored, // not playing, an iced cell, no piece, or a cell off the board
    Shaken,  // a lone piece, a coin or a cash piece
    Group,   // a group was destroyed
    Booster, // a booster fired
    Prop,    // a prop was used
};

// ---- 1. The clock and its flows ------------------------------------------------------------------------------

// A flow of rule steps: a coroutine that waits on its `StepClock`. Started with `StepClock::Start` (it runs at
// once up to its first wait) or awaited from another flow (it runs at once, and the awaiting flow goes on when
// it ends).
class [[nodiscard]] StepFlow {
public:
    struct promise_type {
        StepClock* clock = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        // The steps of every move start and end a few flows, in the same few sizes.
        static void* operator new(std::size_t size) { return plat::TakeFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { plat::GiveFrame(frame, size); }

        StepFlow get_return_object() { return StepFlow(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };

    StepFlow(StepFlow&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    StepFlow& operator=(StepFlow&&) = delete;
    StepFlow(const StepFlow&) = delete;
    ~StepFlow() {
        if (m_handle) m_handle.destroy();
    }

    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().clock = parent.promise().clock;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() && noexcept { return {m_handle}; }

    std::coroutine_handle<promise_type> Release() noexcept { return std::exchange(m_handle, {}); }

private:
    explicit StepFlow(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    std::coroutine_handle<promise_type> m_handle;
};

// The clock of the rule steps, in seconds. Owns the flows it started; a flow that ends is dropped.
class StepClock {
public:
    StepClock() = default;
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;
    ~StepClock() { Clear(); }

    // Starts a flow now: it runs at once up to its first wait.
    void Start(StepFlow flow);
    // The clock's time; `AdvanceTo` moves it on to `t` (never back) when nothing is due before `t`.
    double Now() const { return m_now; }
    void AdvanceTo(double t);
    // When the next wait ends, or nothing when no flow waits.
    std::optional<double> NextDue() const;
    // Runs every wait that ends at or before `t`, in time order (equal times in the order they began), and
    // moves the clock to `t`. New waits that end by then run in the same call.
    void RunUntil(double t);
    // Runs every flow to its end (bounded; a flow still waiting after the bound is dropped with its wait).
    void RunAll();
    // True when no flow waits.
    bool Idle() const { return m_due.empty(); }
    // Flows alive besides the one running now.
    int OtherFlows() const;
    // Drops every flow without running it further.
    void Clear();

    // Called by a wait: resumes `h` after `seconds` (0 or less: after the flows already due now).
    void Schedule(std::coroutine_handle<> h, double seconds);

private:
    struct Due {
        double at;
        uint64_t seq;
        std::coroutine_handle<> h;
    };
    friend struct StepFlow::promise_type::FinalAwaiter;
    void Resume(std::coroutine_handle<> h);
    void Sweep();

    double m_now = 0.0;
    int m_ended = 0; // started flows that ended since the last sweep
    uint64_t m_seq = 0;
    std::vector<Due> m_due; // a min-heap on (at, seq)
    std::vector<std::coroutine_handle<StepFlow::promise_type>> m_roots;
    int m_running = 0;
};

inline std::coroutine_handle<>
StepFlow::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    if (auto next = h.promise().continuation) return next;
    // A flow the clock started has ended: the clock drops it after the current step.
    if (StepClock* clock = h.promise().clock) ++clock->m_ended;
    return std::noop_coroutine();
}

// ---- 2. Waits ------------------------------------------------------------------------------------------------

// Waits `seconds` on the flow's clock.
struct StepWait {
    double seconds;
    explicit StepWait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const { h.promise().clock->Schedule(h, seconds); }
    void await_resume() const noexcept {}
};

// The waits between the steps, in seconds (the scene's settings, the defaults otherwise).
struct StepWaits {
    float createBoosterMerge = delays::createBoosterMerge;
    float afterGroupDestroyed = delays::afterGroupDestroyed;
    float settleBeforeGravity = delays::settleBeforeGravity;
    float settleAfterGravity = delays::settleAfterGravity;
    float boosterAfterWaves = delays::boosterAfterWaves;
    float mergeAniWaitTime = delays::mergeAniWaitTime;
    float colorBombLineTail = delays::colorBombLineTail;
    float colorBombLineSpeed = 1.0f;
    float propBeforeScore = delays::propBeforeScore;
    float awardStart = delays::awardStart;
    float awardBanner = delays::awardBanner;
    float awardSettleExtra = delays::awardSettleExtra;
    float AwardBoosterInterval = delays::AwardBoosterInterval;
    float AwardBoosterOnceTime = delays::AwardBoosterOnceTime;
};

// ---- 3. What the steps show ----------------------------------------------------------------------------------

// The view of the steps: the level scene shows them; the resolver has none. Cells stand for their positions
// (-1: the board's centre).
class StepView {
public:
    virtual ~StepView() = default;
    // Shows what the rules changed since the last call and clears `log`.
    virtual void Changes(ChangeLog& log) = 0;
    // A group's pieces slide into the tapped cell over `seconds`, drawn over the board, with "merge".
    virtual void GroupMerge(const std::vector<int>& group, int cell, float seconds) {
        (void)group, (void)cell, (void)seconds;
    }
    virtual void Trigger(const Piece& piece, std::string_view trigger) { (void)piece, (void)trigger; }
    virtual void SortingOrder(const Piece& piece, int order) { (void)piece, (void)order; }
    // A piece slides from its cell to another's position over `seconds` (a partner merging in).
    virtual void Slide(const Piece& piece, int fromCell, int toCell, float seconds) {
        (void)piece, (void)fromCell, (void)toCell, (void)seconds;
    }
    // A combination animation (resource id) on the firing booster's cell, over its draw order.
    virtual void ComboAnimation(int resId, int cell, const Piece& booster) { (void)resId, (void)cell, (void)booster; }
    // A burst of an effect pool on a cell.
    virtual void Effect(std::string_view pool, int cell) { (void)pool, (void)cell; }
    // A colour-bomb line leaves the bomb's cell for a target's, landing after `seconds`.
    virtual void Line(int fromCell, int toCell, float seconds) { (void)fromCell, (void)toCell, (void)seconds; }
    // The colour-bomb lines have done: their objects go back.
    virtual void LinesDone() {}
    virtual void ScoreChanged() {}
    virtual void LimitChanged() {}
    // A booster begins to fire (taps wait), and the board has settled with no booster at work (taps are taken).
    virtual void BoosterFiring() {}
    virtual void InputFree() {}
    // The end-of-game check decided something; the award phase waits for the owner.
    virtual void EndChecked(EndOutcome outcome) { (void)outcome; }
    virtual void Previews(const std::vector<int8_t>& previews) { (void)previews; }
    // The basket takes a piece from a cell.
    virtual void BasketCollect(const Piece& piece, int cell) { (void)piece, (void)cell; }
    virtual void AwardBanner(bool shown) { (void)shown; }
    // One remaining move flies to a cell in `seconds`.
    virtual void AwardTrail(int cell, float seconds) { (void)cell, (void)seconds; }
    // The award phase has fired its last booster.
    virtual void AwardPhaseEnded() {}
};

// ---- 4. The steps --------------------------------------------------------------------------------------------

class RuleSteps {
public:
    // Every change goes to the log in force (`SetLog`; one of the steps' own until then); with a view, the view
    // shows and clears it after each step.
    explicit RuleSteps(GameCore& core, StepView* view = nullptr);
    void SetLog(ChangeLog& log) { m_log = &log; }

    StepWaits waits;
    StepClock& Clock() { return m_clock; }
    const StepClock& Clock() const { return m_clock; }

    // A tap outside prop mode on a cell with a piece: a booster fires (looking for partners), a group goes, a lone
    // piece shakes. The caller has checked that play goes on and the cell is not iced.
    MoveKind Tap(int cell);
    // A booster fired from outside a chain (a tap, a prop, the award phase): one move, then its cycle.
    void DestroyBooster(PieceId booster);
    // A prop applied on a cell: its pieces go after `startDelay`, one every `eliminateDelay`; the basket takes the
    // blocks of `colour`.
    void UseProp(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay);
    // The award phase of a won level; it waits until every other flow has ended.
    void AwardBoosters();
    // A settle routine (fall, refill, collectables, end check, previews).
    void StartSettle();
    // The previews again, shown.
    void CheckMergeTips();
    const std::vector<int8_t>& Previews() const { return m_previews; }
    // The first decided outcome of the end checks since the last call.
    EndOutcome TakeOutcome() { return std::exchange(m_outcome, EndOutcome::None); }

private:
    struct Firing {
        BoosterFiring firing;
        int linesInFlight = 0;
        double landAt = 0.0;
    };

    void Show();
    StepFlow EliminateBlock(int cell, std::vector<int> group, ColorBlockType colour);
    StepFlow ApplyGravityAsync();
    StepFlow DestroyBoosterFlow(PieceId booster);
    StepFlow FiringRoutine(PieceId booster);
    StepFlow ShowFx(std::shared_ptr<Firing> state);
    StepFlow LineLanding(std::shared_ptr<Firing> state, size_t target, int noted, float flight);
    StepFlow PartnerSlide(std::shared_ptr<Firing> state, PieceId partner);
    void CheckEliminateFinish(BoosterType finished, bool resolved, std::vector<PieceId>& usedBoosters);
    StepFlow UsePropFlow(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay);
    StepFlow AwardBoostersFlow();
    StepFlow CreateAwardBoosterFx(std::shared_ptr<std::vector<bool>> chosen);

    GameCore& m_core;
    ChangeLog m_ownLog;
    ChangeLog* m_log = &m_ownLog;
    StepView* m_view;
    EndOutcome m_outcome = EndOutcome::None;
    StepClock m_clock;
    std::vector<int> m_group;
    std::vector<std::vector<int>> m_spareGroups; // group buffers that ended flows handed back
    std::vector<int8_t> m_previews;
};

} // namespace game
