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

    void Capture() override {
        if (m_getter) m_from = m_getter();
    }
    void Apply(float eased) override {
        if (m_setter) m_setter(Lerp(m_from, m_to, eased));
    }
    void ApplyEnd(bool atStart) override {
        if (m_setter) m_setter(atStart ? m_from : m_to);
    }

private:
    std::function<V()> m_getter;
    std::function<void(V)> m_setter;
    V m_from{};
    V m_to{};
};

// A Catmull-Rom curve from the start position through the way points.
class PathTween final : public TweenCore {
public:
    PathTween(Transform* t, std::vector<Vector3> points, bool local)
        : m_transform(t), m_points(std::move(points)), m_local(local) {}

    void Capture() override { m_points.insert(m_points.begin(), Position()); }
    void Apply(float eased) override {
        const int segments = static_cast<int>(m_points.size()) - 1;
        if (segments < 1) return;
        const float p = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(segments);
        const int i = std::min(static_cast<int>(p), segments - 1);
        const float u = p - static_cast<float>(i);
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

    void Insert(float at, std::unique_ptr<TweenCore> child) {
        child->inSequence = true;
        const double end = static_cast<double>(at) + child->delay + child->Total();
        if (std::isfinite(end)) duration = std::max(duration, static_cast<float>(end));
        m_children.push_back(Child{at, std::move(child)});
    }
    void Capture() override {}
    void Apply(float eased) override { SampleChildren(static_cast<double>(eased) * duration, false); }
    void ApplyEnd(bool) override { SampleChildren(std::numeric_limits<double>::infinity(), true); }
    ~SequenceTween() override {
        for (auto& c : m_children) m_manager.Forget(c.tween->id);
    }

private:
    struct Child {
        float at;
        std::unique_ptr<TweenCore> tween;
    };
    void SampleChildren(double time, bool toEnd) {
        for (auto& c : m_children) {
            TweenCore& t = *c.tween;
            if (t.ended) continue;
            if (t.hasTarget && !t.target) {
                t.ended = true;
                continue;
            }
            const double local = time - c.at - t.delay;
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

double TweenCore::Total() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(LoopLength()) * std::max(loops, 1);
}

bool TweenCore::SampleAt(double elapsed) {
    if (!started) {
        Capture();
        started = true;
    }
    const double total = Total();
    const double length = LoopLength();
    if (elapsed >= total - kEndTolerance || length <= 0.0) {
        const bool atStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        ApplyEnd(atStart);
        return true;
    }
    const double loop = std::floor(elapsed / length);
    float p = static_cast<float>((elapsed - loop * length) / length);
    if (loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) p = 1.0f - p;
    Apply(IsSequence() ? p : EaseValue(ease, p));
    return false;
}

void TweenCore::RunCallback(std::function<void()>& action, const char* what) {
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
TweenManager::~TweenManager() {
    Clear();
}

int TweenManager::Add(std::unique_ptr<TweenCore> tween) {
    m_independenceKnown = false;
    ++m_changes;
    tween->id = m_nextId++;
    tween->createdFrame = m_clock.frame;
    Rebase(*tween);
    TweenCore* raw = tween.get();
    m_byId[raw->id] = raw;
    m_active.push_back(std::move(tween));
    return raw->id;
}

void TweenManager::Rebase(TweenCore& tween) {
    ++m_changes;
    tween.startTime = tween.unscaled ? m_clock.unscaledTime : m_clock.time;
}

TweenCore* TweenManager::Find(int id) {
    auto it = m_byId.find(id);
    return (it == m_byId.end() || it->second->ended) ? nullptr : it->second;
}

std::unique_ptr<TweenCore> TweenManager::Detach(int id) {
    m_independenceKnown = false;
    ++m_changes;
    for (auto& slot : m_active) {
        if (slot && slot->id == id && !slot->ended && !slot->inSequence) {
            std::unique_ptr<TweenCore> out = std::move(slot);
            m_byId[id] = out.get();
            m_needsCompact = true;
            if (!m_updating) Compact();
            return out;
        }
    }
    return nullptr;
}

void TweenManager::Kill(int id, bool complete) {
    m_independenceKnown = false;
    ++m_changes;
    TweenCore* t = Find(id);
    if (!t || t->inSequence) return;
    t->ended = true;
    m_needsCompact = true;
    m_byId.erase(id);
    if (complete) {
        if (!t->hasTarget || t->target) {
            t->SampleAt(std::numeric_limits<double>::infinity());
            t->RunCallback(t->onComplete, "OnComplete");
        }
    }
    if (!m_updating) Compact();
}

int TweenManager::KillTweensOf(const Ref<Object>& target, bool complete) {
    const auto running = [&target](const std::unique_ptr<TweenCore>& t) {
        return t && !t->ended && t->hasTarget && t->target == target;
    };
    if (std::none_of(m_active.begin(), m_active.end(), running)) return 0;
    std::vector<int> ids;
    for (const auto& t : m_active) {
        if (running(t)) ids.push_back(t->id);
    }
    for (int id : ids) Kill(id, complete);
    return static_cast<int>(ids.size());
}

bool TweenManager::Defer(uint64_t world) {
    const Deferral& known = m_deferral;
    if (known.valid && known.changes == m_changes && known.world == world && m_clock.time < known.scaledUntil &&
        m_clock.unscaledTime < known.unscaledUntil) {
        m_deferred = true;
        return true;
    }
    m_deferral.valid = false;
    // While nothing changes, the answer can only turn when a tween's end comes near: it is kept until then, a
    // margin before (the test here decides the frames close to it).
    constexpr double kKeepMargin = 1e-4;
    double scaledUntil = std::numeric_limits<double>::infinity();
    double unscaledUntil = std::numeric_limits<double>::infinity();
    bool keep = true;
    for (const auto& slot : m_active) {
        const TweenCore* t = slot.get();
        if (!t || t->ended) continue;
        if (t->createdFrame >= m_clock.frame) {
            keep = false; // it joins the test from the next frame on
            continue;
        }
        if (!t->placesOnly || t->onUpdate || !t->started || (t->hasTarget && !t->target)) return false;
        const double now = t->unscaled ? m_clock.unscaledTime : m_clock.time;
        const double elapsed = now - t->startTime - t->delay;
        const double total = t->Total();
        if (elapsed >= total - kEndTolerance || t->LoopLength() <= 0.0f) return false;
        double& until = t->unscaled ? unscaledUntil : scaledUntil;
        until = std::min(until, t->startTime + t->delay + total - kKeepMargin);
    }
    if (!PlacementsIndependent()) return false;
    m_deferred = true;
    if (keep) m_deferral = Deferral{true, m_changes, world, scaledUntil, unscaledUntil};
    return true;
}

bool TweenManager::PlacementsIndependent() {
    if (m_independenceKnown) return m_independent;
    m_independenceKnown = true;
    m_independent = true;
    std::vector<const Object*> placed;
    for (const auto& t : m_active) {
        if (t && !t->ended && t->placesOnly) placed.push_back(t->target.Get());
    }
    for (const auto& t : m_active) {
        if (!t || t->ended || !t->readsParents) continue;
        const auto* transform = static_cast<const Transform*>(t->target.Get());
        for (const Transform* p = transform ? transform->parent() : nullptr; p; p = p->parent()) {
            if (std::find(placed.begin(), placed.end(), static_cast<const Object*>(p)) != placed.end()) {
                m_independent = false;
                return false;
            }
        }
    }
    return true;
}

void TweenManager::Settle() {
    if (m_deferred) Update();
}

bool TweenManager::Update() {
    bool eventful = false;
    m_deferred = false;
    m_independenceKnown = false; // what this step calls may move transforms between parents
    ++m_changes;
    m_updating = true;
    const size_t count = m_active.size(); // tweens made during the step start next frame
    for (size_t i = 0; i < count; ++i) {
        TweenCore* t = m_active[i].get();
        if (!t || t->ended || t->createdFrame >= m_clock.frame) continue;
        if (t->hasTarget && !t->target) {
            t->ended = true; // the target is gone: stop without a word
            m_needsCompact = true;
            m_byId.erase(t->id);
            continue;
        }
        const double now = t->unscaled ? m_clock.unscaledTime : m_clock.time;
        const double elapsed = now - t->startTime - t->delay;
        if (elapsed < -kEndTolerance) continue;
        if (!t->started) eventful = true;
        if (t->SampleAt(std::max(elapsed, 0.0))) {
            eventful = true;
            t->ended = true;
            m_needsCompact = true;
            m_byId.erase(t->id);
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
    std::erase_if(m_active, [](const std::unique_ptr<TweenCore>& t) { return !t || t->ended; });
}

void TweenManager::NextDue(double& scaled, double& unscaled) const {
    for (const auto& t : m_active) {
        if (!t || t->ended) continue;
        // Due when it starts (it reads its start value then) and when it ends.
        double due = t->startTime + t->delay;
        if (t->started) due += t->Total();
        if (t->createdFrame >= m_clock.frame) due = std::min(due, t->unscaled ? m_clock.unscaledTime : m_clock.time);
        double& slot = t->unscaled ? unscaled : scaled;
        slot = std::min(slot, due);
    }
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(m_active.begin(), m_active.end(),
                                             [](const std::unique_ptr<TweenCore>& t) { return t && !t->ended; }));
}

void TweenManager::Clear() {
    ++m_changes;
    m_active.clear();
    m_byId.clear();
    m_nextId = 1;
}

// ---- Tween handle -------------------------------------------------------------------------------------------------

namespace {
// The tween `id` for a setter to change.
TweenCore* FindCore(int id) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    engine->tweens().Touched();
    return engine->tweens().Find(id);
}
} // namespace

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
    if (auto* t = FindCore(m_id); t && !t->started && !t->inSequence) {
        t->unscaled = unscaled;
        Engine::Current().tweens().Rebase(*t);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* t = FindCore(m_id)) t->onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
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
    core->placesOnly = true;
    core->readsParents = world;
    return core;
}
} // namespace

Tween Tween::Move(Transform* target, Vector3 to, float duration) {
    return AddTween(Placing(std::make_unique<ValueTween<Vector3>>([target] { return target->position(); },
                                                                  [target](Vector3 v) { target->SetPosition(v); }, to),
                            true),
                    TargetOf(target), duration);
}

Tween Tween::LocalMove(Transform* target, Vector3 to, float duration) {
    return AddTween(Placing(std::make_unique<ValueTween<Vector3>>(
                        [target] { return target->localPosition(); },
                        [target](Vector3 v) { target->SetLocalPosition(v); }, to)),
                    TargetOf(target), duration);
}

Tween Tween::Scale(Transform* target, Vector3 to, float duration) {
    return AddTween(Placing(std::make_unique<ValueTween<Vector3>>([target] { return target->localScale(); },
                                                                  [target](Vector3 v) { target->SetLocalScale(v); }, to)),
                    TargetOf(target), duration);
}

Tween Tween::LocalRotateZ(Transform* target, float angle, float duration) {
    return AddTween(Placing(std::make_unique<ValueTween<float>>([target] { return target->localEulerAngles().z; },
                                                                [target](float z) {
                                                                    Vector3 e = target->localEulerAngles();
                                                                    e.z = z;
                                                                    target->SetLocalEulerAngles(e);
                                                                },
                                                                angle)),
                    TargetOf(target), duration);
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
    if (!seq || seq->started || tween.id() == m_id) return *this;
    std::unique_ptr<TweenCore> child = Engine::Current().tweens().Detach(tween.id());
    if (child) seq->Insert(std::max(at, 0.0f), std::move(child));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Insert(Duration(), std::move(tween));
}

float Sequence::Duration() const {
    auto* seq = FindCore(m_id);
    return seq ? seq->duration : 0.0f;
}

} // namespace plat
