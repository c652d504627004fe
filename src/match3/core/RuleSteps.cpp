/*
 * Runs the rules as coroutines on a virtual clock: a flow does some board work, awaits a time, and
 * the clock resumes it when that time comes. A tap, a prop or the award phase starts a root flow,
 * which may start others that run beside it; most chains end in a gravity pass that also checks
 * for the end of the game. All flows share the core, the current log and the view. The view may be
 * null, but board changes and waits happen regardless, so the sequence stays the same. A log must
 * be set before anything starts.
 */
#include "match3/core/RuleSteps.h"

#include "match3/core/Props.h"

#include "platform/sys/Log.h"

#include <algorithm>
#include <string>

namespace game {

// ---- 1. The clock --------------------------------------------------------------------------------------------

namespace {

// Later first, so that std::push_heap keeps the earliest wait (then the earliest begun) on top.
struct Later {
    // The sequence number makes equal times first come, first served: of two waits due at 2.0 with
    // numbers 5 and 7, number 5 resumes first. Flows below rely on this order.
    template <class D> bool operator()(const D& a, const D& b) const {
        return a.at > b.at || (a.at == b.at && a.seq > b.seq);
    }
};

// Polling step of a flow that waits for the others to end.
constexpr double kAlonePoll = 0.05;

} // namespace

// Takes the coroutine over from `flow`; from here the clock destroys it, in `Sweep` or `Clear`. It
// is listed before it first runs, so a flow that ends without waiting is still found and cleaned
// up. The call returns once the flow reaches its first wait or its end.
void StepClock::Start(StepFlow flow) {
    auto h = flow.Release();
    if (!h) return;
    h.promise().clock = this;
    m_roots.push_back(h);
    Resume(h);
}

// A negative wait counts as zero, so no wait is ever due before the current time.
void StepClock::Schedule(std::coroutine_handle<> h, double seconds) {
    m_due.push_back({m_now + std::max(0.0, seconds), m_seq++, h});
    std::push_heap(m_due.begin(), m_due.end(), Later{});
}

// A depth counter and not a flag, because a running flow may start another, which resumes inside
// this call.
void StepClock::Resume(std::coroutine_handle<> h) {
    ++m_running;
    h.resume();
    --m_running;
    Sweep();
}

// Frees the root flows that have ended. With none ended since the last sweep it returns without
// walking the list.
void StepClock::Sweep() {
    if (m_ended == 0) return;
    m_ended = 0;
    for (size_t i = 0; i < m_roots.size();) {
        auto h = m_roots[i];
        if (!h.done()) {
            ++i;
            continue;
        }
        // An exception ends only the flow that threw it: it is logged here and the other flows go
        // on. Rethrowing is the way to get at the message of a stored exception.
        if (h.promise().exception) {
            try {
                std::rethrow_exception(h.promise().exception);
            } catch (const std::exception& e) {
                plat::Log::Error(std::string("RuleSteps: a flow of rule steps failed: ") + e.what());
            } catch (...) {
                plat::Log::Error("RuleSteps: a flow of rule steps failed");
            }
        }
        h.destroy();
        // The index stays put, as the next flow has moved into this slot.
        m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Moves the time without resuming anything, and refuses to pass a wait: with one due at 1.0, a
// call with 1.5 changes nothing, while a call with 1.0 is accepted.
void StepClock::AdvanceTo(double t) {
    if (t <= m_now) return;
    if (!m_due.empty() && m_due.front().at < t) return;
    m_now = t;
}

std::optional<double> StepClock::NextDue() const {
    if (m_due.empty()) return std::nullopt;
    return m_due.front().at;
}

// Also runs waits that resumed flows add, if they fall due by `t`. The time is set to each wait's
// own moment first, so in a run to 1.0 a flow resumed at 0.3 that waits 0.2 more is due at 0.5 and
// resumes in the same call.
void StepClock::RunUntil(double t) {
    while (!m_due.empty() && m_due.front().at <= t) {
        std::pop_heap(m_due.begin(), m_due.end(), Later{});
        // Copied and taken off the heap before resuming, because the flow may push new waits and
        // move the heap's storage.
        const Due next = m_due.back();
        m_due.pop_back();
        m_now = std::max(m_now, next.at);
        Resume(next.h);
    }
    m_now = std::max(m_now, t);
}

// Jumps from one wait to the next until none is left; the time ends at the last wait that ran.
void StepClock::RunAll() {
    // Every flow of a level ends within a few thousand waits; the bound only guards against a flow that loops.
    constexpr int kMaxWaits = 1 << 22;
    for (int i = 0; i < kMaxWaits && !m_due.empty(); ++i) {
        std::pop_heap(m_due.begin(), m_due.end(), Later{});
        const Due next = m_due.back();
        m_due.pop_back();
        m_now = std::max(m_now, next.at);
        Resume(next.h);
    }
    if (!m_due.empty()) {
        plat::Log::Error("RuleSteps: flows still waiting after the bound; dropped");
        Clear();
    }
}

// Called from inside a flow, it leaves that flow out: the award phase with one gravity pass still
// waiting gets 2 - 1 = 1. Flows awaited by another are not roots and are not counted.
int StepClock::OtherFlows() const {
    return static_cast<int>(m_roots.size()) - (m_running > 0 ? 1 : 0);
}

// Drops every flow and wait. No flow may be running at that moment, since destroying a coroutine
// that is not suspended is undefined. The waits go first, as their handles point into the frames
// destroyed below.
void StepClock::Clear() {
    m_due.clear();
    m_ended = 0;
    // Destroying a waiting flow also destroys the nested flows it awaits.
    auto roots = std::move(m_roots);
    m_roots.clear();
    for (auto h : roots) h.destroy();
}

// ---- 4. The steps --------------------------------------------------------------------------------------------

RuleSteps::RuleSteps(GameCore& core, StepView* view) : m_core(core), m_view(view) {}

void RuleSteps::Show() {
    if (m_view) m_view->Changes(*m_log);
}

MoveKind RuleSteps::Tap(int cell) {
    const Piece tapped = m_core.GetBoard().At(cell);
    if (!tapped) return MoveKind::Ignored;
    if (tapped.booster) {
        // Set before the flow starts, because `FiringRoutine` reads the flag before its first
        // timed wait.
        m_core.SetCheckCombination(true);
        DestroyBooster(tapped.id);
        return MoveKind::Booster;
    }
    m_group.clear();
    m_core.GetMatches(cell, m_group);
    // No group: the piece only shakes, no flow starts and no move is spent.
    if (m_group.empty()) {
        Record(*m_log, ChangeKind::Shaken, tapped, cell, -1, 0);
        Show();
        return MoveKind::Shaken;
    }
    // The group goes to its flow, which hands the buffer back when it ends, so taps reuse a few buffers.
    m_clock.Start(EliminateBlock(cell, std::move(m_group), GameCore::GroupColor(tapped)));
    // The buffer was moved into the flow, so a returned one takes its place. With none to spare,
    // the moved-from vector serves again after the `clear` of the next tap.
    if (!m_spareGroups.empty()) {
        m_group = std::move(m_spareGroups.back());
        m_spareGroups.pop_back();
    }
    return MoveKind::Group;
}

void RuleSteps::DestroyBooster(PieceId booster) {
    m_clock.Start(DestroyBoosterFlow(booster));
}

void RuleSteps::UseProp(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay) {
    m_clock.Start(UsePropFlow(type, cell, colour, eliminateDelay, startDelay));
}

void RuleSteps::AwardBoosters() {
    m_clock.Start(AwardBoostersFlow());
}

void RuleSteps::StartSettle() {
    m_clock.Start(ApplyGravityAsync());
}

void RuleSteps::CheckMergeTips() {
    // The previews draw their tie-breaks from the rules' source, so they run at their place in the sequence.
    m_core.CheckMergeTips(m_previews);
    if (m_view) m_view->Previews(m_previews);
}

// The group and colour are taken by value because they must live in the coroutine's frame across
// the waits. The booster choice is settled by the size of the group before any piece goes.
StepFlow RuleSteps::EliminateBlock(int cell, std::vector<int> group, ColorBlockType colour) {
    const GameCore::BoosterChoice& merges = m_core.MergeChoice(static_cast<int>(group.size()));
    if (merges.n > 0) {
        // The group slides into the tapped cell before it goes.
        if (m_view) m_view->GroupMerge(group, cell, waits.createBoosterMerge);
        co_await StepWait(waits.createBoosterMerge);
    }
    const int score = m_core.DestroyGroup(group, *m_log);
    Show();
    co_await StepWait(waits.afterGroupDestroyed);
    m_core.UpdateScore(score);
    if (m_view) m_view->ScoreChanged();
    // Made after the group has left and before the gravity pass, so the new booster falls with the
    // rest. An empty answer means no booster was made.
    const Piece created = m_core.CreateBooster(merges, cell, colour, *m_log);
    Show();
    if (created && m_view) m_view->Trigger(created, "appear");
    // Score and move are both booked before the gravity pass starts, so its end check sees the two
    // together.
    m_core.PerformMove(true);
    if (m_view) m_view->LimitChanged();
    StartSettle();
    group.clear();
    m_spareGroups.push_back(std::move(group));
}

// One settling pass: pieces fall, collectables are taken, the end is checked and the previews are
// renewed. Passes may overlap, since each is a root flow of its own.
StepFlow RuleSteps::ApplyGravityAsync() {
    co_await StepWait(waits.settleBeforeGravity);
    m_core.ApplyGravity(*m_log);
    Show();
    co_await StepWait(waits.settleAfterGravity);
    const bool collected = m_core.CheckForCollectables(*m_log);
    Show();
    // Another pass, so that the pieces above fall and another collectable may reach the bottom.
    if (collected) StartSettle();
    // A pass started just above has only reached its first wait, so this check still comes before
    // its gravity.
    const EndOutcome outcome = m_core.CheckEndGame();
    // Keeps the first real outcome until it is taken; the view hears of every check.
    if (m_outcome == EndOutcome::None) m_outcome = outcome;
    if (m_view) m_view->EndChecked(outcome);
    CheckMergeTips();
    // While a booster still counts as active the input stays held, and a later pass has to free
    // it.
    if (m_core.BoosterActiveCount() <= 0 && m_view) m_view->InputFree();
}

// The move is spent here and not in `FiringRoutine`. Chained boosters enter that routine directly,
// so a chain costs one move however many boosters it sets off.
StepFlow RuleSteps::DestroyBoosterFlow(PieceId booster) {
    if (m_view) m_view->BoosterFiring();
    m_core.PerformMove(true);
    if (m_view) m_view->LimitChanged();
    m_core.BoosterCycleStarted();
    co_await FiringRoutine(booster);
}

StepFlow RuleSteps::FiringRoutine(PieceId booster) {
    // Shared with the partner and line flows, which run on their own and need the firing to stay
    // alive while they do.
    auto state = std::make_shared<Firing>();
    BoosterFiring& f = state->firing;
    std::vector<PieceId> usedBoosters;
    const int cell = m_core.GetBoard().FindCell(booster);
    // The booster may have gone, or have nothing to resolve. The cycle was already announced as
    // started, so its finish and the gravity pass still run.
    if (cell < 0 || !Resolve(m_core, cell, m_core.CheckCombination(), f)) {
        DestroyBoosterFinish(m_core, booster, usedBoosters, *m_log);
        Show();
        CheckEliminateFinish(f.type, false, usedBoosters);
        co_return;
    }
    co_await ShowFx(state);
    // Set aside before the first wave, so that these boosters are known to every wave and can fire
    // themselves afterwards.
    SetAside(m_core, f, usedBoosters);
    int score = 0;
    for (size_t i = 0; i < f.WaveCount(); ++i) {
        score += DestroyWave(m_core, f.Wave(i), usedBoosters, *m_log);
        Show();
        if (f.waitTime > 0.0f) co_await StepWait(f.waitTime);
    }
    co_await StepWait(waits.boosterAfterWaves);
    // The waves' scores are booked in one sum: waves of 30 and 50 give a single update of 80.
    m_core.UpdateScore(score);
    if (m_view) m_view->ScoreChanged();
    DestroyBoosterFinish(m_core, booster, usedBoosters, *m_log);
    Show();
    CheckEliminateFinish(f.type, true, usedBoosters);
}

// Closes a firing: starts the gravity pass, then fires the set-aside boosters still on the board.
// Each start returns at that booster's first wait, so the chained firings overlap in time.
void RuleSteps::CheckEliminateFinish(BoosterType finished, bool resolved, std::vector<PieceId>& usedBoosters) {
    // The gravity pass begins before any set-aside booster fires.
    StartSettle();
    if (usedBoosters.empty()) return;
    // A copy, because the loop removes entries from the original.
    const std::vector<PieceId> next = usedBoosters;
    for (const PieceId id : next) {
        usedBoosters.erase(std::remove(usedBoosters.begin(), usedBoosters.end(), id), usedBoosters.end());
        if (m_core.GetBoard().FindCell(id) < 0) continue;
        // Only a firing that resolved may change the next booster by its own type.
        if (resolved) ChangeBombType(m_core, finished, id);
        // A chained booster never combines; the flag stays off until the next tap on a booster.
        m_core.SetCheckCombination(false);
        m_core.BoosterCycleStarted();
        m_clock.Start(FiringRoutine(id));
    }
}

// Plays what comes before the waves: a combination first draws its partners in, then follows the
// line, lone or combined effect. It also changes the board, removing partners and converting line
// targets, so it has to run without a view too.
StepFlow RuleSteps::ShowFx(std::shared_ptr<Firing> state) {
    BoosterFiring& f = state->firing;
    const Board& board = m_core.GetBoard();
    const Piece self = board.At(f.cell);
    const int order = board.Y(f.cell);

    if (f.combination != Combination::Lone) {
        const bool otherMerge = f.combination == Combination::BigBlast && f.type == BoosterType::Dynamite;
        if (m_view) m_view->Trigger(self, otherMerge ? "mergeother" : "merge");
        bool colourPartner = false;
        for (const PieceId partner : f.partners) {
            const int pc = board.FindCell(partner);
            if (pc < 0) continue;
            const Piece p = board.At(pc);
            if (m_view) m_view->Slide(p, pc, f.cell, waits.mergeAniWaitTime);
            if (p.IsColorBomb()) {
                colourPartner = true;
                if (m_view) m_view->SortingOrder(p, order + 3);
            }
            // Started before the wait below and for the same time, so it resumes first: the
            // partners are off the board when this flow goes on.
            m_clock.Start(PartnerSlide(state, partner));
        }
        // On row 4 a colour-bomb partner was given order 7. The firing piece gets 6 if there is no
        // such partner, 10 if both are colour bombs, and otherwise keeps its order.
        if (m_view) {
            if (!colourPartner)
                m_view->SortingOrder(self, order + 2);
            else if (self.IsColorBomb())
                m_view->SortingOrder(self, order + 6);
        }
        co_await StepWait(waits.mergeAniWaitTime);
        if (f.comboAnimation != 0 && m_view) m_view->ComboAnimation(f.comboAnimation, f.cell, self);
    }

    if (f.lineEffect) {
        if (f.colorBombPartner) {
            // A rocket or dynamite fired the conversion: its colour-bomb partner plays its own trigger over the
            // firing booster and leaves.
            if (m_view) {
                const int pc = board.FindCell(f.colorBombPartner);
                if (pc >= 0) {
                    const Piece partner = board.At(pc);
                    m_view->Trigger(partner, "trigger");
                    m_view->SortingOrder(partner, order + 2);
                }
            }
            // Outside the view check because it changes the board. The partner is shown before
            // this, while it can still be found.
            ClearColorBombPartner(m_core, f, *m_log);
            Show();
        }
        if (m_view) m_view->Trigger(self, "trigger");
        const float flight = delays::ColorBombLineFlightTime(waits.colorBombLineSpeed);
        // Targets are looked up by id, and those that have left the board get no line. The cell
        // found now is kept for the landing effect.
        for (const size_t target : LineTargets(f)) {
            const int tc = board.FindCell(f.blocksToDestroy[target]);
            if (tc < 0) continue;
            if (m_view) m_view->Line(f.cell, tc, flight);
            ++state->linesInFlight;
            state->landAt = m_clock.Now() + flight;
            m_clock.Start(LineLanding(state, target, tc, flight));
        }
        co_await StepWait(f.effectTime);
        // Waits out the longer of the two times: with an effect of 0.3 and a flight of 0.5,
        // another 0.2. Once all lines have landed there is nothing to add.
        if (state->linesInFlight > 0) co_await StepWait(state->landAt - m_clock.Now());
        co_await StepWait(waits.colorBombLineTail);
        if (m_view) m_view->LinesDone();
        co_return;
    }

    if (f.combination == Combination::Lone) {
        if (m_view) {
            m_view->Trigger(self, "trigger");
            if (IsRocket(f.type))
                m_view->Effect(f.direction == 1 ? "verticalBombParticlesPool" : "horizontalBombParticlesPool", f.cell);
        }
        co_await StepWait(f.effectTime);
        co_return;
    }

    if (f.combination == Combination::ColorBombRings && self.IsColorBomb() && m_view) m_view->Trigger(self, "trigger");
    co_await StepWait(f.effectTime);
    // What follows only draws; it neither waits nor touches the board, so a run without a view can
    // end here.
    if (!m_view) co_return;
    const int x = board.X(f.cell);
    const int y = board.Y(f.cell);
    auto rocketAt = [&](int cx, int cy, const char* pool) {
        if (board.IsValid(cx, cy)) m_view->Effect(pool, board.Index(cx, cy));
    };
    // The wide cross covers three rows and three columns around the cell. At column 0 the strip
    // for column -1 is off the board and is skipped.
    if (f.combination == Combination::WideCross) {
        for (int d = -1; d <= 1; ++d) rocketAt(x, y + d, "horizontalBombParticlesPool");
        for (int d = -1; d <= 1; ++d) rocketAt(x + d, y, "verticalBombParticlesPool");
    } else if (f.combination == Combination::DoubleCross) {
        rocketAt(x, y, "horizontalBombParticlesPool");
        rocketAt(x, y, "verticalBombParticlesPool");
    }
}

StepFlow RuleSteps::LineLanding(std::shared_ptr<Firing> state, size_t target, int noted, float flight) {
    co_await StepWait(flight);
    // Only a converting firing changes the board on landing; for others the line just shows its
    // effect.
    if (state->firing.replaceTargets) {
        ReplacementTileEntity(m_core, state->firing, target, *m_log);
        Show();
        if (m_view) m_view->ScoreChanged();
    }
    if (m_view) m_view->Effect("colorBombExplodeParticlesPool", noted);
    --state->linesInFlight;
}

StepFlow RuleSteps::PartnerSlide(std::shared_ptr<Firing> state, PieceId partner) {
    co_await StepWait(waits.mergeAniWaitTime);
    RemovePartner(m_core, state->firing, partner, *m_log);
    Show();
}

// Takes the pieces one by one, with a pause after each, and books their score in one sum at the
// end.
StepFlow RuleSteps::UsePropFlow(PropType type, int cell, BlockType colour, float eliminateDelay, float startDelay) {
    if (cell < 0) co_return;
    if (startDelay > 0.0f) co_await StepWait(startDelay);
    const bool basket = type == PropType::Basket;
    // Resolved after the start delay, so the prop takes the pieces that stand there when it begins
    // to work.
    const std::vector<PieceId> pieces = PropResolve(m_core, type, cell, colour);
    std::vector<PieceId> usedBoosters;
    int total = 0;
    for (const PieceId id : pieces) {
        // Looked up anew each time, as other flows may move or remove pieces during the pauses.
        const Piece* p = m_core.GetBoard().Find(id);
        if (!basket && p && p->booster) {
            // kept: each booster in a prop's area fires through the booster cycle and so spends a move.
            usedBoosters.push_back(id);
            // Fires as a flow of its own beside this one, so the prop carries on with its next
            // piece.
            DestroyBooster(id);
        } else {
            if (basket && p && m_view) m_view->BasketCollect(*p, m_core.GetBoard().FindCell(id));
            total += DestroyPropPiece(m_core, id, !basket, usedBoosters, *m_log);
            Show();
        }
        if (eliminateDelay > 0.0f) co_await StepWait(eliminateDelay);
    }
    co_await StepWait(waits.propBeforeScore);
    m_core.UpdateScore(total);
    if (m_view) m_view->ScoreChanged();
    // A fired booster starts the gravity itself when its chain ends.
    if (basket || usedBoosters.empty()) StartSettle();
}

// Turns the remaining moves into boosters, then fires the boosters one after another. The phase
// waits for the other flows first, and ends by telling the view.
StepFlow RuleSteps::AwardBoostersFlow() {
    co_await StepWait(waits.awardStart);
    // The phase owns the board: what the winning move set off ends first.
    while (m_clock.OtherFlows() > 0) co_await StepWait(kAlonePoll);
    if (m_view) m_view->AwardBanner(true);
    co_await StepWait(waits.awardBanner);
    if (m_view) m_view->AwardBanner(false);
    // One flag per cell, shared by all award flows, because several are under way at once and each
    // draws against the same record.
    auto chosen = std::make_shared<std::vector<bool>>(static_cast<size_t>(m_core.GetBoard().CellCount()), false);
    m_core.BeginAwardPhase();
    while (m_core.CurrentLimit() > 0) {
        // The flow draws its cell before its first wait, so the draws come in the order of the
        // moves, ahead of the countdown.
        m_clock.Start(CreateAwardBoosterFx(chosen));
        m_core.SpendRemainingMove();
        if (m_view) m_view->LimitChanged();
        co_await StepWait(waits.AwardBoosterInterval);
    }
    // Counted from after the last interval, so even the last booster started has landed before the
    // firing begins.
    co_await StepWait(waits.AwardBoosterOnceTime + waits.awardSettleExtra);
    // Each firing takes its booster off the board and fired award boosters never convert pieces, so the loop
    // ends; it is bounded all the same.
    const int guard = m_core.GetBoard().CellCount() * 64;
    for (int i = 0; i < guard; ++i) {
        // Searched afresh every round, since the previous firing and the fall have changed the
        // board.
        const int cell = m_core.FirstBoosterCell();
        if (cell < 0) break;
        m_core.SetCheckCombination(false);
        // Awaited instead of started, so this booster's own waves are over before the pieces fall
        // and the next one is picked.
        co_await DestroyBoosterFlow(m_core.GetBoard().At(cell).id);
        // Applied at once, ahead of the gravity pass the firing has started, so the next search
        // reads the board after the fall.
        m_core.ApplyGravity(*m_log);
        Show();
    }
    if (m_view) m_view->AwardPhaseEnded();
}

StepFlow RuleSteps::CreateAwardBoosterFx(std::shared_ptr<std::vector<bool>> chosen) {
    // Without a move limit nothing is awarded, though the caller still counts the limit down.
    if (m_core.GetLevel().limitType != LimitType::Moves) co_return;
    // No eligible cell left: this move awards nothing.
    const auto cell = m_core.DrawAwardCell(*chosen);
    if (!cell) co_return;
    if (m_view) m_view->AwardTrail(*cell, waits.AwardBoosterOnceTime);
    co_await StepWait(waits.AwardBoosterOnceTime);
    m_core.AwardBoosterAt(*cell, *m_log);
    Show();
}

} // namespace game
