/*
 * Animates values over time. The static makers build a core, the manager owns it and steps it in
 * Update, and a Tween handle refers to it by id, not by pointer. SampleAt turns elapsed time into
 * progress, and Apply or ApplyEnd writes the value. A sequence takes its children out of the
 * manager's running list and samples them on its own time. Ended tweens are only marked; Compact
 * takes them out of the list when no step is running. Steps that only place transforms can be put
 * off by DeferAnew and made up by Settle.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TweenManager.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace plat {

namespace {

// As for routine waits: durations are single precision, frame times summed steps.
constexpr double kEndTolerance = 1e-6;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return Vector3::LerpUnclamped(a, b, t);
}
Color Lerp(Color a, Color b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

// A value read through a getter at the start and written through a setter.
template <class V> class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<V()> getter, std::function<void(V)> setter, V to)
        : m_getter(std::move(getter)), m_setter(std::move(setter)), m_to(to) {}
    // A fixed start value (no getter).
    ValueTween(V from, std::function<void(V)> setter, V to) : m_setter(std::move(setter)), m_from(from), m_to(to) {}

    // Leaves m_from alone when there is no getter, which is how Tween::Value starts from a fixed
    // number.
    void Capture() override {
        if (m_getter) m_from = m_getter();
    }
    void Apply(float eased) override {
        if (m_setter) m_setter(Lerp(m_from, m_to, eased));
    }
    // Writes the stored end itself, because interpolating at 1 can miss it by a rounding error.
    void ApplyEnd(bool atStart) override {
        if (m_setter) m_setter(atStart ? m_from : m_to);
    }

private:
    std::function<V()> m_getter;
    std::function<void(V)> m_setter;
    V m_from{};
    V m_to{};
};

// The engine's own placements of a transform: world or local position, local scale, or local z angle. The one
// recyclable kind: it calls nothing through std::function, so a recycled one holds nothing of its last use.
class PlaceTween final : public TweenCore {
public:
    enum class Channel : uint8_t { Position, LocalPosition, Scale, RotationZ };

    // Sets every field of this class, because Compact clears only the TweenFields part of a
    // recycled tween. A field added to the class needs its reset here too, or it would carry over
    // from the last use.
    void Set(Transform* t, Channel channel, Vector3 to) {
        m_transform = t;
        m_channel = channel;
        m_from = Vector3{};
        m_to = to;
    }
    bool Recyclable() const override { return true; }
    void Capture() override { m_from = Read(); }
    void Apply(float eased) override {
        if (m_channel == Channel::RotationZ) {
            // The angle is interpolated as a plain number, not along the shorter way: from 350 to
            // 10, halfway is 180.
            WriteAngle(Lerp(m_from.z, m_to.z, eased));
        } else {
            Write(Lerp(m_from, m_to, eased));
        }
    }
    void ApplyEnd(bool atStart) override {
        if (m_channel == Channel::RotationZ) {
            WriteAngle(atStart ? m_from.z : m_to.z);
        } else {
            Write(atStart ? m_from : m_to);
        }
    }

private:
    Vector3 Read() const {
        switch (m_channel) {
        case Channel::Position: return m_transform->position();
        case Channel::LocalPosition: return m_transform->localPosition();
        case Channel::Scale: return m_transform->localScale();
        case Channel::RotationZ: return Vector3{0.0f, 0.0f, m_transform->localEulerAngles().z};
        }
        return {};
    }
    void Write(Vector3 v) {
        switch (m_channel) {
        case Channel::Position: m_transform->SetPosition(v); break;
        case Channel::LocalPosition: m_transform->SetLocalPosition(v); break;
        case Channel::Scale: m_transform->SetLocalScale(v); break;
        case Channel::RotationZ: WriteAngle(v.z); break;
        }
    }
    void WriteAngle(float z) {
        // Reads the angles afresh, so x and y keep what others wrote during the tween.
        Vector3 e = m_transform->localEulerAngles();
        e.z = z;
        m_transform->SetLocalEulerAngles(e);
    }

    Transform* m_transform = nullptr; // alive while the tween runs: the tween's target is this transform
    Channel m_channel = Channel::Position;
    Vector3 m_from{};
    Vector3 m_to{};
};

// A Catmull-Rom curve from the start position through the way points.
class PathTween final : public TweenCore {
public:
    PathTween(Transform* t, std::vector<Vector3> points, bool local)
        : m_transform(t), m_points(std::move(points)), m_local(local) {}

    // Puts the start in front of the way points, so it may run only once; SampleAt sees to that
    // with its started flag.
    void Capture() override { m_points.insert(m_points.begin(), Position()); }
    void Apply(float eased) override {
        const int segments = static_cast<int>(m_points.size()) - 1;
        if (segments < 1) return;
        // Each segment gets the same share of progress, however long it is. Two way points make 2
        // segments, and 0.75 gives p = 1.5: segment 1, u = 0.5. The clamp keeps an overshooting
        // ease on the curve.
        const float p = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
        const int i = std::min(static_cast<int>(p), segments - 1);
        const float u = p - static_cast<float>(i);
        // The curve needs a neighbour on both sides of p1 and p2; at the ends of the path the end
        // point itself fills that place.
        const Vector3 p0 = m_points[std::max(i - 1, 0)];
        const Vector3 p1 = m_points[i];
        const Vector3 p2 = m_points[i + 1];
        const Vector3 p3 = m_points[std::min(i + 2, segments)];
        const float u2 = u * u;
        const float u3 = u2 * u;
        const Vector3 v = (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
                          0.5f;
        SetPosition(v);
    }
    void ApplyEnd(bool atStart) override {
        if (m_points.empty()) return;
        SetPosition(atStart ? m_points.front() : m_points.back());
    }

private:
    Vector3 Position() const { return m_local ? m_transform->localPosition() : m_transform->position(); }
    void SetPosition(Vector3 v) {
        if (m_local) {
            m_transform->SetLocalPosition(v);
        } else {
            m_transform->SetPosition(v);
        }
    }
    Transform* m_transform; // alive while the tween runs: the tween's target is this transform
    std::vector<Vector3> m_points;
    bool m_local;
};

// A timeline of child tweens placed at times.
class SequenceTween final : public TweenCore {
public:
    explicit SequenceTween(TweenManager& manager) : m_manager(manager) { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }

    // Takes ownership and stretches the sequence to the child's end: at 1, with delay 0.5 and
    // total 2, it must last 3.5. A child without a finite end does not stretch it.
    void Insert(float at, std::unique_ptr<TweenCore> child) {
        child->inSequence = true;
        const double end = static_cast<double>(at) + child->delay + child->Total();
        if (std::isfinite(end)) duration = std::max(duration, static_cast<float>(end));
        m_children.push_back(Child{at, std::move(child)});
    }
    void Capture() override {}
    void Apply(float eased) override { SampleChildren(static_cast<double>(eased) * duration, false); }
    // Infinite time lies past any child's end, so children still running finish together with the
    // sequence, even one that loops without end.
    void ApplyEnd(bool) override { SampleChildren(std::numeric_limits<double>::infinity(), true); }
    // m_inSequences holds plain pointers to the children, so their ids are taken out before the
    // children are destroyed.
    ~SequenceTween() override {
        for (auto& c : m_children) m_manager.Forget(c.tween->id);
    }

private:
    struct Child {
        float at;
        std::unique_ptr<TweenCore> tween;
    };
    // Children run in the order of insertion, on the sequence's time: for a child at 1 with delay
    // 0.5, sequence time 2 is 0.5 into it.
    void SampleChildren(double time, bool toEnd) {
        for (auto& c : m_children) {
            TweenCore& t = *c.tween;
            if (t.ended) continue;
            if (t.hasTarget && !t.target) {
                t.ended = true;
                continue;
            }
            const double local = time - c.at - t.delay;
            // Not begun yet; sampling now would capture its start value too early.
            if (local < 0.0 && !toEnd) continue;
            if (t.SampleAt(std::max(local, 0.0))) {
                t.ended = true;
                t.RunCallback(t.onComplete, "OnComplete");
            } else if (t.onUpdate) {
                t.RunCallback(t.onUpdate, "OnUpdate");
            }
        }
    }
    TweenManager& m_manager;
    std::vector<Child> m_children;
};

TweenManager& Manager() {
    return Engine::Current().tweens();
}

Tween AddTween(std::unique_ptr<TweenCore> core, const Ref<Object>& target, float duration) {
    core->target = target;
    // Remembers that a target was given, so that a target destroyed later can be told from a tween
    // that never had one.
    core->hasTarget = target.Block() != nullptr;
    core->duration = std::max(duration, 0.0f);
    struct Handle : Tween {
        explicit Handle(int id) : Tween(id) {}
    };
    return Handle(Manager().Add(std::move(core)));
}

Ref<Object> TargetOf(Transform* t) {
    return Ref<Object>(static_cast<Object*>(t));
}

} // namespace

// ---- TweenCore ----------------------------------------------------------------------------------------------------

bool TweenCore::SampleAt(double elapsed) {
    // The start value is read at the first sample, not when the tween is made, so it sets out from
    // where the value is by then.
    if (!started) {
        Capture();
        started = true;
    }
    const double total = Total();
    const double length = LoopLength();
    // Frame times add up with small errors, so a tween within a microsecond of its end counts as
    // over. A length of 0 ends here too, before the divisions below.
    if (elapsed >= total - kEndTolerance || length <= 0.0) {
        // An even count of Yoyo loops ends where it began: 2 loops finish at the start value, 3 at
        // the target value.
        const bool atStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        ApplyEnd(atStart);
        return true;
    }
    // Within its first loop (a tween that runs once always is) the loop count is 0 without dividing it out.
    const double loop = elapsed < length ? 0.0 : std::floor(elapsed / length);
    float p = static_cast<float>((elapsed - loop * length) / length);
    // Odd Yoyo loops run backwards: with length 2, elapsed 2.5 is loop 1 at 0.25, mirrored to
    // 0.75. The ease comes after the mirroring, so the way back retraces the same curve.
    if (loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) p = 1.0f - p;
    // A sequence's progress stays linear, because its children ease themselves.
    Apply(IsSequence() ? p : EaseValue(ease, p));
    return false;
}

// An exception is logged and goes no further, so one failing callback does not stop the step for
// the other tweens.
void TweenCore::RunCallback(TweenCallback& action, const char* what) {
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Exception(std::string("Tween ") + what + " failed with an unknown exception");
    }
}

// ---- TweenManager -------------------------------------------------------------------------------------------------

TweenManager::TweenManager(const FrameClock& clock) : m_clock(clock) {}
// Clear has to run while the members still live: a sequence being destroyed calls Forget, which
// searches m_inSequences.
TweenManager::~TweenManager() {
    Clear();
}

// Each new id is higher than the last and its entry goes to the end, which keeps m_active sorted
// for the binary search in EntryOf.
int TweenManager::Add(std::unique_ptr<TweenCore> tween) {
    m_independenceKnown = false;
    ++m_changes;
    const int id = m_nextId++;
    tween->id = id;
    tween->createdFrame = m_clock.frame;
    Rebase(*tween);
    const void* target = tween->hasTarget ? tween->target.Block() : nullptr;
    m_active.push_back(Entry{id, target, std::move(tween)});
    return id;
}

std::unique_ptr<TweenCore> TweenManager::TakeSpare() {
    if (m_spare.empty()) return nullptr;
    std::unique_ptr<TweenCore> out = std::move(m_spare.back());
    m_spare.pop_back();
    return out;
}

std::vector<TweenManager::Entry>::iterator TweenManager::EntryOf(int id) {
    // The handle's setters mostly ask for the tween just made.
    if (!m_active.empty() && m_active.back().id == id) return m_active.end() - 1;
    const auto it =
        std::lower_bound(m_active.begin(), m_active.end(), id, [](const Entry& e, int key) { return e.id < key; });
    return (it != m_active.end() && it->id == id) ? it : m_active.end();
}

void TweenManager::Forget(int id) {
    const auto it = std::lower_bound(m_inSequences.begin(), m_inSequences.end(), id,
                                     [](const std::pair<int, TweenCore*>& e, int key) { return e.first < key; });
    if (it != m_inSequences.end() && it->first == id) m_inSequences.erase(it);
}

// Starts the tween's time on the clock it now follows. With the clocks at 10 scaled and 14
// unscaled, a start left at 10 would read as 4 seconds already gone on the unscaled one.
void TweenManager::Rebase(TweenCore& tween) {
    ++m_changes;
    tween.startTime = tween.unscaled ? m_clock.unscaledTime : m_clock.time;
}

// Looks among the running tweens, then among those inside sequences. One that has ended counts as
// not found, even before Compact removes it.
TweenCore* TweenManager::Find(int id) {
    TweenCore* t = nullptr;
    if (const auto it = EntryOf(id); it != m_active.end()) t = it->core.get();
    if (!t) {
        const auto it = std::lower_bound(m_inSequences.begin(), m_inSequences.end(), id,
                                         [](const std::pair<int, TweenCore*>& e, int key) { return e.first < key; });
        if (it != m_inSequences.end() && it->first == id) t = it->second;
    }
    return (t && !t->ended) ? t : nullptr;
}

// Hands the tween to the caller and files its id in m_inSequences, so its handle still finds it.
// Answers null when the id is unknown, has ended or is already inside a sequence.
std::unique_ptr<TweenCore> TweenManager::Detach(int id) {
    m_independenceKnown = false;
    ++m_changes;
    const auto it = EntryOf(id);
    if (it == m_active.end() || !it->core || it->core->ended || it->core->inSequence) return nullptr;
    std::unique_ptr<TweenCore> out = std::move(it->core);
    const auto at = std::lower_bound(m_inSequences.begin(), m_inSequences.end(), id,
                                     [](const std::pair<int, TweenCore*>& e, int key) { return e.first < key; });
    m_inSequences.insert(at, {id, out.get()});
    m_needsCompact = true;
    // During a step Update walks the list by index, so the emptied entry waits for the Compact at
    // its end.
    if (!m_updating) Compact();
    return out;
}

void TweenManager::Kill(int id, bool complete) {
    m_independenceKnown = false;
    ++m_changes;
    TweenCore* t = Find(id);
    if (!t || t->inSequence) return;
    // Marked first, so a completion that asks for this id finds nothing and cannot complete it a
    // second time.
    t->ended = true;
    m_needsCompact = true;
    if (complete) {
        if (!t->hasTarget || t->target) {
            // Infinity jumps to the final value whatever the delay or the number of loops; a tween
            // that never began reads its start value first.
            t->SampleAt(std::numeric_limits<double>::infinity());
            t->RunCallback(t->onComplete, "OnComplete");
        }
    }
    if (!m_updating) Compact();
}

int TweenManager::KillTweensOf(const Ref<Object>& target, bool complete) {
    const void* handle = target.Block();
    // Entries without a target hold null too, so a null handle would match them all.
    if (!handle) return 0;
    const auto running = [handle](const Entry& e) { return e.target == handle && e.core && !e.core->ended; };
    if (std::none_of(m_active.begin(), m_active.end(), running)) return 0;
    // The ids first: a completion may make or kill tweens. The list is borrowed, so a kill inside a completion
    // takes a list of its own.
    std::vector<int> ids;
    ids.swap(m_killing);
    ids.clear();
    for (const auto& e : m_active) {
        if (running(e)) ids.push_back(e.id);
    }
    for (int id : ids) Kill(id, complete);
    const int killed = static_cast<int>(ids.size());
    if (ids.capacity() > m_killing.capacity()) m_killing.swap(ids);
    return killed;
}

// Decides whether this step can be put off. A placement depends on the elapsed time and not on the
// sample before it, so a later step lands in the same place as if none had been left out. False
// means that the step has to run now.
bool TweenManager::DeferAnew(uint64_t world) {
    m_deferral.valid = false;
    // While nothing changes, the answer can only turn when a tween's end comes near: it is kept until then, a
    // margin before (the test here decides the frames close to it).
    constexpr double kKeepMargin = 1e-4;
    double scaledUntil = std::numeric_limits<double>::infinity();
    double unscaledUntil = std::numeric_limits<double>::infinity();
    bool keep = true;
    for (const auto& e : m_active) {
        const TweenCore* t = e.core.get();
        if (!t || t->ended) continue;
        if (t->createdFrame >= m_clock.frame) {
            keep = false; // it joins the test from the next frame on
            continue;
        }
        // A callback, a start value still to be read or a target that is gone needs its step on
        // time.
        if (!t->placesOnly || t->onUpdate || !t->started || (t->hasTarget && !t->target)) return false;
        const double now = t->unscaled ? m_clock.unscaledTime : m_clock.time;
        const double elapsed = now - t->startTime - t->delay;
        const double total = t->Total();
        if (elapsed >= total - kEndTolerance || t->LoopLength() <= 0.0f) return false;
        double& until = t->unscaled ? unscaledUntil : scaledUntil;
        // Start 3, delay 0.5 and total 2 keep the answer until 5.4999 on that tween's clock.
        until = std::min(until, t->startTime + t->delay + total - kKeepMargin);
    }
    if (!PlacementsIndependent()) return false;
    m_deferred = true;
    if (keep) m_deferral = Deferral{true, m_changes, world, detail::g_treeChanges, scaledUntil, unscaledUntil};
    return true;
}

// A world position is written through the parents, so its result depends on whether a tweened
// ancestor moved before or after it. Answers true when no ancestor of a transform placed in world
// space is itself placed by a tween. The answer is kept until the tweens or the tree change.
bool TweenManager::PlacementsIndependent() {
    if (m_independenceKnown && m_independenceTree == detail::g_treeChanges) return m_independent;
    m_independenceKnown = true;
    m_independenceTree = detail::g_treeChanges;
    m_independent = true;
    // The ancestors of the transforms placed in world space, each once (they are few: the pieces share their
    // parents), are looked for among the transforms placed.
    m_ancestors.clear();
    for (const auto& e : m_active) {
        const TweenCore* t = e.core.get();
        if (!t || t->ended || !t->readsParents) continue;
        const auto* transform = static_cast<const Transform*>(t->target.Get());
        for (const Transform* p = transform ? transform->parent() : nullptr; p; p = p->parent()) {
            const Object* ancestor = p;
            if (std::find(m_ancestors.begin(), m_ancestors.end(), ancestor) != m_ancestors.end()) break;
            m_ancestors.push_back(ancestor); // and the rest of its line after it
        }
    }
    if (m_ancestors.empty()) return true;
    std::sort(m_ancestors.begin(), m_ancestors.end());
    for (const auto& e : m_active) {
        const TweenCore* t = e.core.get();
        if (!t || t->ended || !t->placesOnly) continue;
        if (std::binary_search(m_ancestors.begin(), m_ancestors.end(), t->target.Get())) {
            m_independent = false;
            return false;
        }
    }
    return true;
}

// Runs the step that was put off, with the clock as it stands now; does nothing when none is
// pending.
void TweenManager::Settle() {
    if (m_deferred) Update();
}

// Returns true when a tween read its start value or ended in this step.
bool TweenManager::Update() {
    bool eventful = false;
    m_deferred = false;
    m_independenceKnown = false; // what this step calls may move transforms between parents
    ++m_changes;
    // Keeps Kill and Detach from compacting, which would shift the entries under the loop's index.
    m_updating = true;
    const size_t count = m_active.size(); // tweens made during the step start next frame
    for (size_t i = 0; i < count; ++i) {
        // Points to the core, not to the entry: a callback that makes a tween can reallocate
        // m_active, while the core stays where it is.
        TweenCore* t = m_active[i].core.get();
        if (!t || t->ended || t->createdFrame >= m_clock.frame) continue;
        if (t->hasTarget && !t->target) {
            t->ended = true; // the target is gone: stop without a word
            m_needsCompact = true;
            continue;
        }
        const double now = t->unscaled ? m_clock.unscaledTime : m_clock.time;
        const double elapsed = now - t->startTime - t->delay;
        // Still waiting out its delay; a hair below 0 is taken as 0.
        if (elapsed < -kEndTolerance) continue;
        if (!t->started) eventful = true;
        if (t->SampleAt(std::max(elapsed, 0.0))) {
            eventful = true;
            // Set before the callbacks run, so neither of them finds this tween active through its
            // handle.
            t->ended = true;
            m_needsCompact = true;
            if (t->onUpdate) t->RunCallback(t->onUpdate, "OnUpdate");
            t->RunCallback(t->onComplete, "OnComplete");
        } else if (t->onUpdate) {
            t->RunCallback(t->onUpdate, "OnUpdate");
        }
    }
    m_updating = false;
    if (m_needsCompact) Compact();
    return eventful;
}

void TweenManager::Compact() {
    m_needsCompact = false;
    // The list is whole again before any tween goes: what its callbacks held may make or kill tweens as it is
    // released.
    std::vector<std::unique_ptr<TweenCore>> dropped;
    dropped.swap(m_dropped);
    size_t kept = 0;
    for (auto& e : m_active) {
        if (e.core && !e.core->ended) {
            if (&m_active[kept] != &e) m_active[kept] = std::move(e);
            ++kept;
        } else if (e.core) {
            dropped.push_back(std::move(e.core));
        }
    }
    m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(kept), m_active.end());
    // Kept for reuse up to the most that ran at once lately; the rest are freed.
    constexpr size_t kMaxSpare = 256;
    for (auto& t : dropped) {
        if (t->Recyclable() && m_spare.size() < kMaxSpare) {
            // Releases the callbacks and the target before the tween joins m_spare, so code run by
            // that release cannot be handed a half-cleared one.
            static_cast<TweenFields&>(*t) = TweenFields{};
            m_spare.push_back(std::move(t));
        } else {
            t.reset();
        }
    }
    dropped.clear();
    if (dropped.capacity() > m_dropped.capacity()) m_dropped.swap(dropped);
}

// Lowers the caller's two times to the nearest start or end on each clock, and leaves them alone
// when nothing runs there. Start 2, delay 1 and total 4 are due at 3 before the tween starts and
// at 7 after.
void TweenManager::NextDue(double& scaled, double& unscaled) const {
    for (const auto& e : m_active) {
        const TweenCore* t = e.core.get();
        if (!t || t->ended) continue;
        // Due when it starts (it reads its start value then) and when it ends.
        double due = t->startTime + t->delay;
        if (t->started) due += t->Total();
        // Made this frame, so Update has not stepped it yet: it is due now at the latest.
        if (t->createdFrame >= m_clock.frame) due = std::min(due, t->unscaled ? m_clock.unscaledTime : m_clock.time);
        double& slot = t->unscaled ? unscaled : scaled;
        slot = std::min(slot, due);
    }
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(
        std::count_if(m_active.begin(), m_active.end(), [](const Entry& e) { return e.core && !e.core->ended; }));
}

void TweenManager::Clear() {
    ++m_changes;
    m_active.clear();
    m_inSequences.clear();
    m_spare.clear();
    m_nextId = 1;
}

// ---- Tween handle -------------------------------------------------------------------------------------------------

namespace {
// The tween `id` for a setter to change.
TweenCore* FindCore(int id) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    // The setters write the core's fields directly, so the manager is told beforehand that
    // something may change.
    engine->tweens().Touched();
    return engine->tweens().Find(id);
}
} // namespace

// Like the other setters, does nothing when the tween is gone and still returns the handle, so
// chained calls need no check.
Tween& Tween::SetEase(Ease e) {
    if (auto* t = FindCore(m_id)) t->ease = e;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* t = FindCore(m_id)) t->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* t = FindCore(m_id); t && !t->IsSequence()) {
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    // Allowed only before the first sample, because the two clocks differ and switching midway
    // would make the value jump. A child follows its sequence's time instead.
    if (auto* t = FindCore(m_id); t && !t->started && !t->inSequence) {
        t->unscaled = unscaled;
        Engine::Current().tweens().Rebase(*t);
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback action) {
    if (auto* t = FindCore(m_id)) t->onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback action) {
    if (auto* t = FindCore(m_id)) t->onUpdate = std::move(action);
    return *this;
}

bool Tween::IsActive(int id) {
    return FindCore(id) != nullptr;
}

void Tween::Kill(int id, bool complete) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->tweens().Kill(id, complete);
}

int Tween::KillTweensOf(const Ref<Object>& target, bool complete) {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->tweens().KillTweensOf(target, complete) : 0;
}

namespace {
// A tween of the engine's own that only places its transform, in world space or not.
std::unique_ptr<TweenCore> Placing(std::unique_ptr<TweenCore> core, bool world = false) {
    // DeferAnew and PlacementsIndependent go by these two marks; a tween that calls a getter or
    // setter from outside must not carry placesOnly.
    core->placesOnly = true;
    core->readsParents = world;
    return core;
}

// A placement of `target` along `channel`, in a recycled tween when one is kept.
Tween Place(Transform* target, PlaceTween::Channel channel, Vector3 to, float duration) {
    std::unique_ptr<TweenCore> core = Manager().TakeSpare();
    if (!core) core = std::make_unique<PlaceTween>();
    // A second class that answers true from Recyclable would end up in this cast and break it.
    static_cast<PlaceTween&>(*core).Set(target, channel, to); // the one recyclable kind
    return AddTween(Placing(std::move(core), channel == PlaceTween::Channel::Position), TargetOf(target), duration);
}
} // namespace

Tween Tween::Move(Transform* target, Vector3 to, float duration) {
    return Place(target, PlaceTween::Channel::Position, to, duration);
}

Tween Tween::LocalMove(Transform* target, Vector3 to, float duration) {
    return Place(target, PlaceTween::Channel::LocalPosition, to, duration);
}

Tween Tween::Scale(Transform* target, Vector3 to, float duration) {
    return Place(target, PlaceTween::Channel::Scale, to, duration);
}

Tween Tween::LocalRotateZ(Transform* target, float angle, float duration) {
    return Place(target, PlaceTween::Channel::RotationZ, Vector3{0.0f, 0.0f, angle}, duration);
}

Tween Tween::Path(Transform* target, std::vector<Vector3> points, float duration, bool local) {
    return AddTween(Placing(std::make_unique<PathTween>(target, std::move(points), local), !local), TargetOf(target),
                    duration);
}

Tween Tween::To(const Ref<Object>& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration) {
    return AddTween(std::make_unique<ValueTween<float>>(std::move(getter), std::move(setter), to), target, duration);
}

Tween Tween::Value(const Ref<Object>& target, float from, float to, float duration, std::function<void(float)> setter) {
    return AddTween(std::make_unique<ValueTween<float>>(from, std::move(setter), to), target, duration);
}

Tween Tween::ColorTo(const Ref<Object>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                     Color to, float duration) {
    return AddTween(std::make_unique<ValueTween<Color>>(std::move(getter), std::move(setter), to), target, duration);
}

// Only alpha is tweened. The colour is read again at each write, so a change of red, green or blue
// made meanwhile survives.
Tween Tween::Fade(const Ref<Object>& target, std::function<Color()> getter, std::function<void(Color)> setter,
                  float alpha, float duration) {
    auto get = [getter] { return getter ? getter().a : 0.0f; };
    auto set = [getter, setter](float a) {
        if (!getter || !setter) return;
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return AddTween(std::make_unique<ValueTween<float>>(std::move(get), std::move(set), alpha), target, duration);
}

Sequence Tween::NewSequence() {
    auto core = std::make_unique<SequenceTween>(Manager());
    const int id = Manager().Add(std::move(core));
    return Sequence(id);
}

// ---- Sequence -----------------------------------------------------------------------------------------------------

Sequence& Sequence::Insert(float at, Tween tween) {
    auto* seq = dynamic_cast<SequenceTween*>(FindCore(m_id));
    // A sequence that has started takes no more children, and one inserted into itself would own
    // itself.
    if (!seq || seq->started || tween.id() == m_id) return *this;
    std::unique_ptr<TweenCore> child = Engine::Current().tweens().Detach(tween.id());
    if (child) seq->Insert(std::max(at, 0.0f), std::move(child));
    return *this;
}

// Places the tween at the latest finite end so far: after one of 1.5 seconds, a tween of 2 starts
// at 1.5 and the sequence lasts 3.5.
Sequence& Sequence::Append(Tween tween) {
    return Insert(Duration(), std::move(tween));
}

float Sequence::Duration() const {
    auto* seq = FindCore(m_id);
    return seq ? seq->duration : 0.0f;
}

} // namespace plat
