#pragma once
// TweenManager: the engine's running tweens, sampled once per frame in creation order. Ids rise with creation, so
// the running list, kept in creation order, is also the look-up table. Main thread only.

#include "platform/engine/Ease.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace plat {

// What a tween is set to, from its id to its callbacks; a tween the engine recycles starts again from these
// defaults.
struct TweenFields {
    int id = 0;
    Ref<Object> target;
    bool hasTarget = false;
    double startTime = 0.0;
    int createdFrame = 0;
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool ended = false;
    bool inSequence = false;
    // It only places its own transform (a move, scale, turn or path; the target is that transform): its value at
    // a frame overwrites whatever it wrote at the frames before. `readsParents`: it places in world space, through
    // the placement of the transform's parents.
    bool placesOnly = false;
    bool readsParents = false;
    TweenCallback onComplete;
    TweenCallback onUpdate;
};

// One tween's timing and value; leaf kinds know how to read, interpolate and write their value.
class TweenCore : public TweenFields {
public:
    virtual ~TweenCore() = default;
    // Reads the start value (when the delay ends).
    virtual void Capture() = 0;
    // Writes the value at eased progress `eased` (may leave [0, 1] for overshooting eases).
    virtual void Apply(float eased) = 0;
    // Writes the exact end value: the target, or the start after an even number of yoyo loops.
    virtual void ApplyEnd(bool atStart) = 0;
    virtual bool IsSequence() const { return false; }
    // One loop's length, delay not included (a sequence's is its timeline's).
    float LoopLength() const { return duration; }
    // Whether an ended tween of this kind is kept for the next one (see TweenManager::TakeSpare). One kind is.
    virtual bool Recyclable() const { return false; }

    // Seconds from the tween's own start (after its delay) to its end; infinity for endless loops.
    double Total() const {
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(LoopLength()) * (loops > 1 ? loops : 1);
    }
    // Samples the tween at `elapsed` seconds after its delay; answers true when it has ended (and wrote the
    // end value).
    bool SampleAt(double elapsed);
    void RunCallback(TweenCallback& action, const char* what);
};

class TweenManager {
public:
    explicit TweenManager(const FrameClock& clock);
    ~TweenManager();

    // Takes `tween`, stamps its id and start, and answers the id.
    int Add(std::unique_ptr<TweenCore> tween);
    // An ended tween of the recyclable kind, its fields back to their defaults, or null when none is kept. The
    // callbacks and target of its last use went when it ended (as a freed tween's would).
    std::unique_ptr<TweenCore> TakeSpare();
    TweenCore* Find(int id);
    // Takes the top-level tween `id` out of the frame loop (it goes into a sequence).
    std::unique_ptr<TweenCore> Detach(int id);
    // Drops `id` from the look-up table (a sequence's child that ended with it).
    void Forget(int id);
    void Kill(int id, bool complete);
    int KillTweensOf(const Ref<Object>& target, bool complete);
    void Rebase(TweenCore& tween);

    // The frame step; answers true when a tween started (read its start value) or ended in it.
    bool Update();
    // A skipped frame's step: true when the frame's samples can wait, as every running tween only places its
    // transform, calls nothing back, and neither starts nor ends in it. `Settle` then samples them, at the
    // clock's time, when the skipping ends (each sample overwrites the ones left out). False: run `Update`.
    // `world` is a count the caller moves whenever a target may have gone: the answer found at one frame is kept
    // for the next ones while neither it nor any tween changed, no transform was linked or unlinked
    // (detail::g_treeChanges: one may have come under a parent that a tween places) and no tween's end came near.
    bool Defer(uint64_t world = 0) {
        const Deferral& known = m_deferral;
        if (known.valid && known.changes == m_changes && known.world == world && known.tree == detail::g_treeChanges &&
            m_clock.time < known.scaledUntil && m_clock.unscaledTime < known.unscaledUntil) {
            m_deferred = true;
            return true;
        }
        return DeferAnew(world);
    }
    void Settle();
    // Fast-forward: the earliest scaled and unscaled times at which a tween starts or ends.
    void NextDue(double& scaled, double& unscaled) const;

    size_t Count() const;
    void Clear();
    // Something may have changed a tween's timing or callbacks (the handle's setters).
    void Touched() { ++m_changes; }
    const FrameClock& clock() const { return m_clock; }

private:
    // Defer without a kept answer.
    bool DeferAnew(uint64_t world);
    void Compact();
    struct Entry {
        int id;
        const void* target;              // the target's handle, for KillTweensOf; null without a target
        std::unique_ptr<TweenCore> core; // null once it went into a sequence
    };
    std::vector<Entry>::iterator EntryOf(int id);

    const FrameClock& m_clock;
    int m_nextId = 1;
    std::vector<Entry> m_active; // creation order, so by id; ended ones dropped after the step
    std::vector<std::pair<int, TweenCore*>> m_inSequences; // by id: the tweens sequences took over
    std::vector<std::unique_ptr<TweenCore>> m_spare;       // ended tweens kept for reuse
    std::vector<std::unique_ptr<TweenCore>> m_dropped;     // scratch of Compact
    std::vector<const Object*> m_ancestors;                // scratch of PlacementsIndependent
    std::vector<int> m_killing;                            // scratch of KillTweensOf
    bool m_updating = false;
    bool m_needsCompact = false; // a tween ended or left the frame loop since the last Compact
    // Whether no tween placing in world space has a parent that another tween places (its value at a frame would
    // then depend on the parent's value at the frame before); found again after anything else may have run, or a
    // transform was linked or unlinked anywhere (detail::g_treeChanges: between skipped frames, RunUntil's question
    // may move a piece under a placed parent).
    bool PlacementsIndependent();
    bool m_deferred = false; // samples left out by Defer, not yet taken by Settle or Update
    bool m_independenceKnown = false;
    bool m_independent = false;
    uint64_t m_independenceTree = 0; // detail::g_treeChanges when m_independent was found
    // Changes of the tweens (added, killed, sampled, set); the deferral found by Defer holds while this, the
    // caller's `world` and the clocks stay within what it saw.
    uint64_t m_changes = 0;
    struct Deferral {
        bool valid = false;
        uint64_t changes = 0;
        uint64_t world = 0;
        uint64_t tree = 0;
        double scaledUntil = 0.0;
        double unscaledUntil = 0.0;
    };
    Deferral m_deferral;
};

} // namespace plat
