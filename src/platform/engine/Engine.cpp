#include "platform/engine/Engine.h"

#include "platform/engine/Animator.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/TweenManager.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>

namespace plat {

namespace {

Engine* g_current = nullptr;
std::unique_ptr<Engine> g_default; // made by Current() when no engine was created

// Fast-forward lands on a frame when its time is within this of a due time. Landing a frame early is harmless
// (the frame runs and finds nothing due yet); landing late would not be, so the margin is wider than the
// tolerance with which routines, tweens and animators find themselves due (1e-6 s).
constexpr double kLandMargin = 1e-5;
constexpr int kMaxDestroyRounds = 16;

uint64_t g_animatorsVersion = 0; // bumped by every change of an engine's list of animators

// The first animator of a list in wake order that woke after `order`.
std::vector<Animator*>::iterator AnimatorAfter(std::vector<Animator*>& list, uint64_t order) {
    return std::upper_bound(list.begin(), list.end(), order,
                            [](uint64_t o, const Animator* a) { return o < a->wakeOrder(); });
}

// The first animator of a list in wake order that did not wake before `order` (the one of that order, if listed).
std::vector<Animator*>::iterator AnimatorAt(std::vector<Animator*>& list, uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const Animator* a, uint64_t o) { return a->wakeOrder() < o; });
}

// Steps the items of `list`, which is sorted by `key`, that were known before the walk (key up to `limit`), each
// one when its turn comes, so that what an earlier step enables, disables or destroys is seen at once. A step may
// change the list (and moves `version` when it does): the walk then goes on with the first item whose key is
// above that of the item just stepped. `step(item, index, version)` gets the version before its own changes.
template <class T, class Key, class Step>
void WalkInOrder(std::vector<T*>& list, const uint64_t& version, uint64_t limit, Key key, Step step) {
    size_t i = 0;
    while (i < list.size()) {
        T* item = list[i];
        const uint64_t k = key(item);
        if (k > limit) break;
        const uint64_t before = version;
        step(item, i, before);
        if (before == version) {
            ++i;
        } else {
            const auto next = std::upper_bound(list.begin(), list.end(), k,
                                               [&key](uint64_t v, const T* x) { return v < key(x); });
            i = static_cast<size_t>(next - list.begin());
        }
    }
}

// Who a failure line names: the behaviour's object, or, when the hook removed that object at once, no name (the
// object cannot be read any more).
std::string Who(Behaviour* b, bool alive) {
    return alive ? "'" + b->name() + "'" : std::string("an object it removed");
}

// Runs one hook of `b` and logs what it throws. `alive`, asked only after a throw, tells whether `b` still
// exists; it is cheap to hand over, so the hooks of every frame pay nothing for it.
template <class A, class F> void Guarded(Behaviour* b, const char* hook, A&& alive, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + " of " + Who(b, alive()) + " failed: " + e.what());
    } catch (...) {
        Log::Exception(std::string(hook) + " of " + Who(b, alive()) + " failed with an unknown exception");
    }
}

// The liveness test of a hook whose behaviour is held by `ref`.
template <class T> auto AliveBy(const Ref<T>& ref) {
    return [&ref] { return static_cast<bool>(ref); };
}

// The liveness test of a hook whose behaviour is still among the engine's: a behaviour that goes leaves its
// slot there empty at once (the list is compacted later).
auto Known(const std::vector<Behaviour*>& list, Behaviour* b) {
    return [&list, b] { return std::find(list.begin(), list.end(), b) != list.end(); };
}

} // namespace

// ---- life ---------------------------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options) : m_options(options) {
    if (m_options.realtime) m_options.fastForward = false;
    if (g_current != nullptr) {
        if (g_default && g_current == g_default.get()) {
            g_default.reset();
        } else {
            Log::Warning("Engine: a second engine replaces the current one");
        }
    }
    g_current = this;
    MainThread::Set();
    m_scheduler = std::make_unique<RoutineScheduler>(m_clock);
    m_tweens = std::make_unique<TweenManager>(m_clock);
    InstallClock();
}

Engine::~Engine() {
    TearDown();
    m_tweens.reset();
    m_scheduler.reset();
    if (m_virtualClock && &Clock::Source() == m_virtualClock.get()) Clock::Reset();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) g_default.reset(new Engine());
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::Reset() {
    if (!g_current) return;
    if (g_default && g_current == g_default.get()) {
        g_default.reset();
        return;
    }
    Engine& e = *g_current;
    e.TearDown();
    e.m_clock = FrameClock{};
    e.m_quitRequested = false;
    e.m_paused = false;
    e.m_focused = true;
    e.m_skippedFrames = 0;
    e.InstallClock();
}

void Engine::InstallClock() {
    if (!m_options.realtime) {
        m_virtualClock = std::make_shared<VirtualTimeSource>();
        Clock::SetSource(m_virtualClock);
    }
    m_realtimeStart = Clock::Source().MonotonicSeconds();
    m_clock.realtime = 0.0;
}

bool Engine::LookAtInstalledClock(uint64_t installs) const {
    m_ownClockInstalled = &Clock::Source() == m_virtualClock.get();
    m_clockInstalls = installs;
    return m_ownClockInstalled;
}

void Engine::TearDown() {
    m_tearingDown = true;
    // What hooks under way still hold goes below, some of it without being unregistered first.
    std::fill(m_held.begin(), m_held.end(), nullptr);
    for (auto* list : m_heldLists) std::fill(list->begin(), list->end(), nullptr);
    m_scheduler->StopAll();
    m_tweens->Clear();
    MainThreadQueue::Clear();
    // Hooks of the objects going may make new ones; repeat until the scene is empty.
    for (int round = 0; round < kMaxDestroyRounds && m_objectCount > 0; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (Transform* t : m_roots) roots.emplace_back(t->gameObject());
        for (const auto& r : roots) {
            if (r) DestroyNow(r.Get());
        }
    }
    m_scheduler->StopAll();
    m_destroyQueue.clear();
    m_startQueue.clear();
    m_behaviours.clear();
    for (Behaviour* b : m_steppers) b->m_stepping = false;
    m_steppers.clear();
    ++m_steppersVersion;
    for (Animator* a : ListedAnimators()) {
        a->m_listed = false;
        a->m_listedIn = nullptr;
        a->m_awakeListed = false;
        a->m_sleepSlot = Animator::kNoSlot;
        a->m_dormant = false;
    }
    m_awakeAnimators.clear();
    ++m_awakeVersion;
    m_sleepers.clear();
    m_dormant.clear();
    m_sleepersEarliestKnown = false;
    ++g_animatorsVersion;
    m_objects.clear();
    m_objectCount = 0;
    m_roots.clear();
    m_tearingDown = false;
}

void Engine::SetTimeScale(float scale) {
    m_clock.timeScale = scale > 0.0f ? scale : 0.0f;
}

size_t Engine::RoutineCount() const {
    return m_scheduler->RunningCount();
}
size_t Engine::TweenCount() const {
    return m_tweens->Count();
}

// ---- objects and behaviours ---------------------------------------------------------------------------------------

void Engine::AddObject(std::unique_ptr<GameObject> object) {
    object->m_engineIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    ++m_objectCount;
}

void Engine::Register(Behaviour* b) {
    if (b->m_registered) return;
    b->m_registered = true;
    b->m_engineIndex = m_behaviours.size();
    b->m_serial = ++m_serials;
    m_behaviours.push_back(b);
}

void Engine::Unregister(Behaviour* b) {
    if (!b->m_registered) return;
    b->m_registered = false;
    ForgetHeld(b);
    if (b->m_engineIndex < m_behaviours.size() && m_behaviours[b->m_engineIndex] == b) {
        m_behaviours[b->m_engineIndex] = nullptr;
        m_needsCompact = true;
    }
    UnlistStepper(b);
}

void Engine::ForgetHeld(Behaviour* b) {
    for (Behaviour*& held : m_held) {
        if (held == b) held = nullptr;
    }
    for (auto* list : m_heldLists) {
        for (Behaviour*& held : *list) {
            if (held == b) held = nullptr;
        }
    }
}

std::vector<Behaviour*>::iterator Engine::StepperAt(uint64_t serial, bool after) {
    if (after)
        return std::upper_bound(m_steppers.begin(), m_steppers.end(), serial,
                                [](uint64_t s, const Behaviour* b) { return s < b->m_serial; });
    return std::lower_bound(m_steppers.begin(), m_steppers.end(), serial,
                            [](const Behaviour* b, uint64_t s) { return b->m_serial < s; });
}

void Engine::ListStepper(Behaviour* b) {
    if (b->m_stepping || !b->m_registered || !(b->m_hasUpdate || b->m_hasLateUpdate)) return;
    m_steppers.insert(StepperAt(b->m_serial, true), b);
    b->m_stepping = true;
    ++m_steppersVersion;
}

void Engine::UnlistStepper(Behaviour* b) {
    if (!b->m_stepping) return;
    b->m_stepping = false;
    const auto it = StepperAt(b->m_serial, false);
    if (it != m_steppers.end() && *it == b) m_steppers.erase(it);
    ++m_steppersVersion;
}

// The engine lists the enabled animators on active objects, so that frames and fast-forward look only at
// animators that can play, however many sleep in pools. A pooled piece's animator is listed and unlisted each time
// the piece is taken and given back: listing one costs no search of a list of them all.

void Engine::RegisterAnimator(Animator* animator, bool asleep) {
    if (animator->m_listed) return;
    animator->m_listed = true;
    animator->m_listedIn = this;
    ++g_animatorsVersion;
    if (asleep) {
        SleepAnimator(animator);
    } else {
        AddAwakeAnimator(animator);
    }
}

void Engine::UnregisterAnimator(Animator* animator) {
    if (!animator->m_listed) return;
    animator->m_listed = false;
    animator->m_listedIn = nullptr;
    ++g_animatorsVersion;
    RemoveAwakeAnimator(animator);
    RemoveSleeper(animator);
}

// Every listed animator is either awake (asked by each frame step) or asleep (known quiet until a time); an
// unlisted one is neither. A change of a sleeper wakes it (RouseAnimator, through its Stir), and so does its
// time coming (WakeDueSleepers).

void Engine::AddAwakeAnimator(Animator* animator) {
    if (animator->m_awakeListed) return;
    m_awakeAnimators.insert(AnimatorAfter(m_awakeAnimators, animator->m_order), animator);
    animator->m_awakeListed = true;
    ++m_awakeVersion;
}

void Engine::RemoveAwakeAnimator(Animator* animator) {
    if (!animator->m_awakeListed) return;
    animator->m_awakeListed = false;
    ++m_awakeVersion;
    const auto it = AnimatorAt(m_awakeAnimators, animator->m_order);
    if (it != m_awakeAnimators.end() && *it == animator) {
        m_awakeAnimators.erase(it);
    } else if (const auto at = std::find(m_awakeAnimators.begin(), m_awakeAnimators.end(), animator);
               at != m_awakeAnimators.end()) {
        m_awakeAnimators.erase(at);
    }
}

void Engine::SleepAnimator(Animator* animator) {
    RemoveAwakeAnimator(animator);
    if (animator->m_sleepSlot != Animator::kNoSlot) return;
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const Sleeper s{animator, animator->m_unscaled, animator->m_skipUntil, animator->m_dueAt};
    if (s.until == kNever && s.due == kNever) {
        // No clock reading wakes it and it adds no due time: only a change (RouseAnimator) ends its sleep.
        animator->m_dormant = true;
        animator->m_sleepSlot = m_dormant.size();
        m_dormant.push_back(animator);
        return;
    }
    animator->m_sleepSlot = m_sleepers.size();
    m_sleepers.push_back(s);
    if (m_sleepersEarliestKnown) {
        double& until = s.unscaled ? m_sleepUnscaled : m_sleepScaled;
        double& due = s.unscaled ? m_sleepDueUnscaled : m_sleepDueScaled;
        until = std::min(until, s.until);
        due = std::min(due, s.due);
    }
}

void Engine::RemoveSleeper(Animator* animator) {
    const size_t slot = animator->m_sleepSlot;
    if (slot == Animator::kNoSlot) return;
    animator->m_sleepSlot = Animator::kNoSlot;
    if (animator->m_dormant) {
        animator->m_dormant = false;
        size_t at = slot;
        if (at >= m_dormant.size() || m_dormant[at] != animator)
            at = static_cast<size_t>(std::find(m_dormant.begin(), m_dormant.end(), animator) - m_dormant.begin());
        if (at == m_dormant.size()) return;
        if (at + 1 != m_dormant.size()) {
            m_dormant[at] = m_dormant.back();
            m_dormant[at]->m_sleepSlot = at;
        }
        m_dormant.pop_back();
        return;
    }
    if (slot >= m_sleepers.size() || m_sleepers[slot].animator != animator) {
        m_sleepersEarliestKnown = false;
        return;
    }
    // The earliest times stay as they are unless the sleeper going held one of them (one that never comes holds
    // nothing: the earliest of those left cannot be later).
    const Sleeper gone = m_sleepers[slot];
    const auto held = [](double time, double earliest) { return time <= earliest && std::isfinite(time); };
    if (held(gone.until, gone.unscaled ? m_sleepUnscaled : m_sleepScaled) ||
        held(gone.due, gone.unscaled ? m_sleepDueUnscaled : m_sleepDueScaled))
        m_sleepersEarliestKnown = false;
    if (slot + 1 != m_sleepers.size()) {
        m_sleepers[slot] = m_sleepers.back();
        m_sleepers[slot].animator->m_sleepSlot = slot;
    }
    m_sleepers.pop_back();
}

void Engine::RouseAnimator(Animator* animator) {
    if (!animator->m_listed || animator->m_sleepSlot == Animator::kNoSlot) return;
    RemoveSleeper(animator);
    AddAwakeAnimator(animator);
}

std::vector<Animator*> Engine::ListedAnimators() const {
    std::vector<Animator*> all(m_awakeAnimators);
    all.reserve(m_awakeAnimators.size() + m_sleepers.size() + m_dormant.size());
    for (const Sleeper& s : m_sleepers) all.push_back(s.animator);
    all.insert(all.end(), m_dormant.begin(), m_dormant.end());
    std::sort(all.begin(), all.end(), [](const Animator* a, const Animator* b) { return a->m_order < b->m_order; });
    return all;
}

void Engine::FindSleepersEarliest() {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    m_sleepScaled = m_sleepUnscaled = m_sleepDueScaled = m_sleepDueUnscaled = kNever;
    for (const Sleeper& s : m_sleepers) {
        double& until = s.unscaled ? m_sleepUnscaled : m_sleepScaled;
        double& due = s.unscaled ? m_sleepDueUnscaled : m_sleepDueScaled;
        until = std::min(until, s.until);
        due = std::min(due, s.due);
    }
    m_sleepersEarliestKnown = true;
}

void Engine::WakeDueSleepers(double scaledNow, double unscaledNow) {
    if (!m_sleepersEarliestKnown) FindSleepersEarliest();
    if (scaledNow < m_sleepScaled && unscaledNow < m_sleepUnscaled) return;
    // One pass wakes those whose time has come and finds the earliest times of those left.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double sleepScaled = kNever, sleepUnscaled = kNever, dueScaled = kNever, dueUnscaled = kNever;
    size_t i = 0;
    while (i < m_sleepers.size()) {
        const Sleeper& s = m_sleepers[i];
        if ((s.unscaled ? unscaledNow : scaledNow) < s.until) {
            double& until = s.unscaled ? sleepUnscaled : sleepScaled;
            double& due = s.unscaled ? dueUnscaled : dueScaled;
            until = std::min(until, s.until);
            due = std::min(due, s.due);
            ++i;
            continue;
        }
        Animator* a = s.animator; // the slot now holds the last sleeper: look at it next
        RemoveSleeper(a);
        AddAwakeAnimator(a);
    }
    m_sleepScaled = sleepScaled;
    m_sleepUnscaled = sleepUnscaled;
    m_sleepDueScaled = dueScaled;
    m_sleepDueUnscaled = dueUnscaled;
    m_sleepersEarliestKnown = true;
}

void Engine::QueueStart(Behaviour* b) {
    if (b->m_started || b->m_startQueued) return;
    b->m_startQueued = true;
    m_startQueue.emplace_back(b);
}

void Engine::WakeBehaviour(Behaviour* b) {
    if (!b->m_awake) {
        b->m_awake = true;
        const Hold self(*this, b);
        Guarded(b, "Awake", [&self] { return static_cast<bool>(self); }, [b] { b->Awake(); });
        if (!self) return;
    }
    if (b->m_enabled && b->gameObject()->activeInHierarchy() && !b->m_enableCalled) EnableBehaviour(b);
}

void Engine::EnableBehaviour(Behaviour* b) {
    if (b->m_enableCalled) return;
    b->m_enableCalled = true;
    ListStepper(b);
    const Hold self(*this, b);
    Guarded(b, "OnEnable", [&self] { return static_cast<bool>(self); }, [b] { b->OnEnable(); });
    if (self && !b->m_started) QueueStart(b);
}

void Engine::DisableBehaviour(Behaviour* b, bool deactivated) {
    const Hold self(*this, b);
    if (b->m_enableCalled) {
        b->m_enableCalled = false;
        UnlistStepper(b);
        Guarded(b, "OnDisable", [&self] { return static_cast<bool>(self); }, [b] { b->OnDisable(); });
    }
    // Routines die with their object's activity, not with the behaviour's enabled flag.
    if (deactivated && self && !b->m_routines.empty()) b->StopAllCoroutines();
}

void Engine::QueueDestroy(Object* target) {
    ++detail::g_animatorStirs; // a component marked for removal is no longer stepped
    if (auto* animator = dynamic_cast<Animator*>(target)) RouseAnimator(animator); // nor due
    m_destroyQueue.emplace_back(target);
}

void Engine::DestroyNow(GameObject* object) {
    TB_ASSERT_MAIN_THREAD();
    if (!object || object->m_destroying) return;
    std::vector<GameObject*> subtree;
    object->CollectSubtree(subtree);
    for (GameObject* go : subtree) go->m_destroying = true;
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* go : subtree) {
        for (const auto& c : go->m_components) {
            if (auto* b = c->AsBehaviour()) behaviours.emplace_back(b);
        }
    }
    for (const auto& b : behaviours) {
        if (b) DisableBehaviour(b.Get(), true);
    }
    for (const auto& b : behaviours) {
        if (b && b->m_awake) {
            Guarded(b.Get(), "OnDestroy", AliveBy(b), [&b] { b->OnDestroy(); });
            if (b) b->StopAllCoroutines();
        }
    }
    // The hooks may have moved things; take the subtree again as it is now. An object a hook moved out of it
    // stays, and can be destroyed on its own later.
    std::vector<GameObject*> now;
    object->CollectSubtree(now);
    const std::unordered_set<GameObject*> still(now.begin(), now.end());
    for (GameObject* go : subtree) {
        if (!still.contains(go)) go->m_destroying = false;
    }
    subtree.swap(now);
    object->m_transform->Unlink();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FreeObject(*it);
}

void Engine::FreeObject(GameObject* object) {
    for (const auto& c : object->m_components) {
        if (auto* b = c->AsBehaviour()) Unregister(b);
    }
    const size_t index = object->m_engineIndex;
    if (index < m_objects.size() && m_objects[index].get() == object) {
        std::unique_ptr<GameObject> doomed = std::move(m_objects[index]);
        --m_objectCount;
        ++m_removals;
        m_needsCompact = true;
        doomed.reset();
    }
}

void Engine::RemoveComponentNow(Component* component) {
    GameObject* go = component->gameObject();
    if (!go) return;
    if (auto* b = component->AsBehaviour()) {
        const Ref<Behaviour> self(b);
        DisableBehaviour(b, true);
        if (!self) return;
        if (b->m_awake) {
            Guarded(b, "OnDestroy", AliveBy(self), [b] { b->OnDestroy(); });
            if (!self) return;
            b->StopAllCoroutines();
        }
        Unregister(b);
    }
    ++m_removals;
    go->RemoveComponent(component);
}

void Engine::ProcessDestroyQueue() {
    // Hooks of what goes may mark more; those go in the same frame.
    for (int round = 0; round < kMaxDestroyRounds && !m_destroyQueue.empty(); ++round) {
        std::vector<Ref<Object>> queue;
        queue.swap(m_destroyQueue);
        for (const auto& r : queue) {
            Object* target = r.Get();
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                RemoveComponentNow(c);
            }
        }
    }
}

void Engine::UnloadScene() {
    std::vector<Ref<GameObject>> roots;
    for (Transform* t : m_roots) {
        if (!t->gameObject()->IsDontDestroyOnLoad()) roots.emplace_back(t->gameObject());
    }
    for (const auto& r : roots) {
        if (r) DestroyNow(r.Get());
    }
}

void Engine::CompactLists() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    size_t kept = 0;
    for (Behaviour* b : m_behaviours) {
        if (!b) continue;
        b->m_engineIndex = kept;
        m_behaviours[kept++] = b;
    }
    m_behaviours.resize(kept);
    kept = 0;
    for (auto& o : m_objects) {
        if (!o) continue;
        o->m_engineIndex = kept;
        m_objects[kept++] = std::move(o);
    }
    m_objects.resize(kept);
}

// ---- frame loop ---------------------------------------------------------------------------------------------------

void Engine::AdvanceClock(double dt) {
    if (!(dt > 0.0)) dt = 0.0;
    ++m_clock.frame;
    m_clock.unscaledDeltaTime = static_cast<float>(dt);
    const double scaled = dt * static_cast<double>(m_clock.timeScale);
    m_clock.deltaTime = static_cast<float>(scaled);
    m_clock.time += scaled;
    m_clock.unscaledTime += dt;
    if (m_virtualClock) m_virtualClock->Advance(dt);
    m_clock.realtime = RealtimeNow();
}

void Engine::RunStarts() {
    if (m_startQueue.empty()) return;
    std::vector<Ref<Behaviour>> queue;
    queue.swap(m_startQueue); // behaviours enabled during these Starts start next frame
    for (const auto& r : queue) {
        Behaviour* b = r.Get();
        if (!b) continue;
        b->m_startQueued = false;
        if (b->m_started || !b->isActiveAndEnabled()) continue; // queued again when next enabled
        b->m_started = true;
        Guarded(b, "Start", AliveBy(r), [b] { b->Start(); });
    }
}

void Engine::RunUpdates(bool late) {
    // In serial order, as far as the behaviours known before this step (those added during it wait for their
    // Start).
    const auto serial = [](const Behaviour* b) { return b->m_serial; };
    WalkInOrder(m_steppers, m_steppersVersion, m_serials, serial, [this, late](Behaviour* b, size_t i,
                                                                               uint64_t version) {
        if (!(late ? b->m_hasLateUpdate : b->m_hasUpdate) || !b->m_started || !b->m_enabled ||
            !b->gameObject()->activeInHierarchy())
            return;
        if (!late) {
            Guarded(b, "Update", Known(m_behaviours, b), [b] { b->Update(); });
            return;
        }
        const uint64_t own = b->m_serial; // read before the hook, which may destroy `b`
        Guarded(b, "LateUpdate", Known(m_behaviours, b), [b] { b->LateUpdate(); });
        // Both base hooks have run by now if neither is overridden: it needs no more frame steps.
        const auto at = version == m_steppersVersion ? m_steppers.begin() + static_cast<std::ptrdiff_t>(i)
                                                     : StepperAt(own, false);
        if (at != m_steppers.end() && *at == b && !b->m_hasUpdate && !b->m_hasLateUpdate) UnlistStepper(b);
    });
}

void Engine::RunAnimators() {
    // In wake order, as far as the animators awake before this step; each one is asked when its turn comes, so
    // an animation event that enables, disables or destroys others is seen at once.
    const uint64_t limit = Animator::WakeCount();
    if (g_current != this) {
        // The animators read the current engine's clock, not this one's: none is known quiet, every one steps, in
        // wake order. A step that lists or unlists animators makes the walk go on with the first one listed now
        // that woke after the one just stepped.
        std::vector<Animator*> listed = ListedAnimators();
        WalkInOrder(listed, g_animatorsVersion, limit, [](const Animator* a) { return a->m_order; },
                    [this, &listed](Animator* a, size_t, uint64_t version) {
                        if (a->isActiveAndEnabled()) a->Advance();
                        if (version != g_animatorsVersion) listed = ListedAnimators();
                    });
        return;
    }
    // Only the awake animators are asked; one that knows it has nothing to do before a later time of its clock
    // sleeps until then (or until it changes), passed over without being looked at.
    const double scaledNow = m_clock.time;
    const double unscaledNow = m_clock.unscaledTime;
    WakeDueSleepers(scaledNow, unscaledNow);
    size_t i = 0;
    while (i < m_awakeAnimators.size()) {
        Animator* a = m_awakeAnimators[i];
        const uint64_t order = a->m_order;
        if (order > limit) break;
        const uint64_t version = m_awakeVersion;
        const double now = a->m_unscaled ? unscaledNow : scaledNow;
        if (!a->Quiet(now) && a->isActiveAndEnabled()) a->Advance();
        // The step may have changed the awake list (and removed `a` from it, or destroyed it): find `a` again
        // by its place in wake order.
        size_t at = i;
        if (version != m_awakeVersion) {
            const auto it = AnimatorAt(m_awakeAnimators, order);
            at = static_cast<size_t>(it - m_awakeAnimators.begin());
            if (it == m_awakeAnimators.end() || *it != a || a->wakeOrder() != order) {
                i = at; // `a` left the list: go on with the first one after it
                continue;
            }
        }
        if (a->CanSleep(now)) {
            SleepAnimator(a); // takes it out of the awake list: the next one moves into its place
            i = at;
        } else {
            i = at + 1;
        }
    }
}

void Engine::Tick(double dt) {
    TB_ASSERT_MAIN_THREAD();
    if (m_inFrame) {
        Log::Error("Engine Tick called from inside a frame; ignored");
        return;
    }
    m_inFrame = true;
    AdvanceClock(dt);
    MainThreadQueue::Drain();
    RunStarts();
    RunUpdates(false);
    m_scheduler->RunDue();
    m_tweens->Update();
    RunAnimators();
    RunUpdates(true);
    m_scheduler->RunEndOfFrame();
    ProcessDestroyQueue();
    CompactLists();
    m_inFrame = false;
}

bool Engine::CanSkip(Due& due) {
    if (!m_options.fastForward || m_options.realtime || !m_virtualClock) return false;
    if (!OwnClockInstalled()) return false; // someone else's clock: cannot look ahead
    if (!m_startQueue.empty() || !m_destroyQueue.empty() || m_scheduler->HasFrameWork()) return false;
    if (MainThreadQueue::Pending() > 0 || ExternalWork::Pending() > 0) return false;
    // Only behaviours that step each frame are asked: one that overrides neither Update nor LateUpdate never
    // needs a frame.
    for (Behaviour* b : m_steppers) {
        if (b->m_enabled && b->gameObject()->activeInHierarchy() && b->NeedsEveryFrame()) return false;
    }
    due = Due{};
    due.scaled = m_scheduler->NextScaledWake();
    due.realtime = m_scheduler->NextRealtimeWake();
    m_tweens->NextDue(due.scaled, due.unscaled);
    // The animators' answers stay the same while none of them changes.
    AnimatorsIdle& known = m_animatorsDue;
    if (!known.valid || known.version != g_animatorsVersion || known.stirs != detail::g_animatorStirs) {
        known = AnimatorsIdle{true, g_animatorsVersion, detail::g_animatorStirs};
        // A sleeper is due when its entry says; only the awake ones are asked.
        if (!m_sleepersEarliestKnown) FindSleepersEarliest();
        known.scaled = m_sleepDueScaled;
        known.unscaled = m_sleepDueUnscaled;
        for (Animator* a : m_awakeAnimators) {
            if (!a->isActiveAndEnabled()) continue;
            bool immediate = false;
            const double at = a->NextDue(immediate);
            if (immediate) {
                known.immediate = true;
                break;
            }
            double& slot = a->unscaledTime() ? known.unscaled : known.scaled;
            slot = std::min(slot, at);
        }
    }
    if (known.immediate) return false;
    due.scaled = std::min(due.scaled, known.scaled);
    due.unscaled = std::min(due.unscaled, known.unscaled);
    return true;
}

int Engine::SkipIdleFrames(int maxFrames, const std::function<bool()>* done) {
    if (maxFrames <= 0) return 0;
    Due due;
    if (!CanSkip(due)) return 0;
    const double step = m_options.fixedStep;
    int skipped = 0;
    while (skipped < maxFrames) {
        // The next frame's clocks, computed exactly as AdvanceClock will.
        const double t = m_clock.time + step * static_cast<double>(m_clock.timeScale);
        const double u = m_clock.unscaledTime + step;
        const double r = (m_virtualClock->MonotonicSeconds() + step) - m_realtimeStart;
        if (t + kLandMargin >= due.scaled || u + kLandMargin >= due.unscaled || r + kLandMargin >= due.realtime) {
            break;
        }
        if (MainThreadQueue::Pending() > 0 || ExternalWork::Pending() > 0) break;
        m_inFrame = true;
        AdvanceClock(step);
        // Only the tween step runs in a skipped frame (and placements can wait for the skipping to end); if it
        // started or ended a tween after all, finish the frame as a full one would.
        const bool eventful = !m_tweens->Defer(m_removals) && m_tweens->Update();
        if (eventful) {
            RunAnimators();
            RunUpdates(true);
            m_scheduler->RunEndOfFrame();
            ProcessDestroyQueue();
            CompactLists();
        }
        m_inFrame = false;
        ++skipped;
        ++m_skippedFrames;
        if (eventful || (done && (*done)())) break;
    }
    m_tweens->Settle();
    return skipped;
}

void Engine::RunFrames(int frames) {
    if (m_inFrame) {
        Log::Error("Engine RunFrames called from inside a frame; ignored");
        return;
    }
    int left = frames;
    while (left > 0 && !m_quitRequested) {
        left -= SkipIdleFrames(left, nullptr);
        if (left <= 0) break;
        Tick(m_options.fixedStep);
        --left;
    }
}

void Engine::RunFor(double seconds) {
    if (!(seconds > 0.0)) return;
    RunFrames(static_cast<int>(std::ceil(seconds / m_options.fixedStep - 1e-9)));
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    if (!done) return false;
    if (m_inFrame) {
        Log::Error("Engine RunUntil called from inside a frame; ignored");
        return done();
    }
    int left = maxFrames;
    while (left > 0 && !m_quitRequested) {
        if (done()) return true;
        left -= SkipIdleFrames(left, &done);
        if (done()) return true;
        if (left <= 0) break;
        Tick(m_options.fixedStep);
        --left;
    }
    return done();
}

void Engine::RunRealtime(const std::function<bool()>& stop) {
    if (!m_options.realtime) {
        // A headless engine has no real clock to follow: fixed steps, as fast as they run.
        while (!m_quitRequested && !(stop && stop())) Tick(m_options.fixedStep);
        return;
    }
    double last = Clock::Source().MonotonicSeconds();
    double next = last + 1.0 / std::max(m_options.targetFrameRate, 1.0);
    while (!m_quitRequested && !(stop && stop())) {
        // Read every frame: the game may ask for another rate while it runs.
        const double frame = 1.0 / std::max(m_options.targetFrameRate, 1.0);
        const double now = Clock::Source().MonotonicSeconds();
        Tick(std::clamp(now - last, 0.0, m_options.maxDeltaTime));
        last = now;
        const double after = Clock::Source().MonotonicSeconds();
        if (next > after) std::this_thread::sleep_for(std::chrono::duration<double>(next - after));
        next += frame;
        if (next < after) next = after + frame; // fell behind: do not try to catch up in a burst
    }
}

// ---- notices ------------------------------------------------------------------------------------------------------

namespace {

// Application notices reach every behaviour on an active object, enabled or not, as engine messages do.
bool HearsNotices(const Ref<Behaviour>& b) {
    return b && b->gameObject()->activeInHierarchy();
}

std::vector<Ref<Behaviour>> Snapshot(const std::vector<Behaviour*>& list) {
    std::vector<Ref<Behaviour>> out;
    out.reserve(list.size());
    for (Behaviour* b : list) {
        if (b) out.emplace_back(b);
    }
    return out;
}

} // namespace

void Engine::NotifyPause(bool paused) {
    m_paused = paused;
    for (const auto& b : Snapshot(m_behaviours)) {
        if (HearsNotices(b)) Guarded(b.Get(), "OnApplicationPause", AliveBy(b), [&] { b->OnApplicationPause(paused); });
    }
}

void Engine::NotifyFocus(bool focused) {
    m_focused = focused;
    for (const auto& b : Snapshot(m_behaviours)) {
        if (HearsNotices(b))
            Guarded(b.Get(), "OnApplicationFocus", AliveBy(b), [&] { b->OnApplicationFocus(focused); });
    }
}

void Engine::Quit() {
    if (m_quitRequested) return;
    for (const auto& b : Snapshot(m_behaviours)) {
        if (HearsNotices(b)) Guarded(b.Get(), "OnApplicationQuit", AliveBy(b), [&] { b->OnApplicationQuit(); });
    }
    m_quitRequested = true;
}

// ---- ExternalWork -------------------------------------------------------------------------------------------------

ExternalWork::ExternalWork() : m_held(true) {
    detail::g_externalWork.fetch_add(1);
}

ExternalWork::~ExternalWork() {
    Release();
}

ExternalWork::ExternalWork(ExternalWork&& other) noexcept : m_held(std::exchange(other.m_held, false)) {}

ExternalWork& ExternalWork::operator=(ExternalWork&& other) noexcept {
    if (this != &other) {
        Release();
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

void ExternalWork::Release() {
    if (m_held) detail::g_externalWork.fetch_sub(1);
    m_held = false;
}

} // namespace plat
