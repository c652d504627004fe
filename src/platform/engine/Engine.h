#pragma once
// Engine: the frame loop that stands in for the game engine. One engine is current per process; it owns every
// scene object, routine, tween and animator. Headless engines run on a virtual clock (installed into plat::Clock)
// that moves only when a frame is stepped; the game's engine runs on the real clock at 60 frames per second.
//
// One frame (Tick), in order:
//   1. the clocks advance (frame count, scaled, unscaled and real time)
//   2. the main-thread action queue is drained (always, whoever else exists)
//   3. Start of every behaviour enabled since the last frame
//   4. Update
//   5. routines whose waits are due, in the order they were started
//   6. tweens, then animators (and their animation events)
//   7. LateUpdate, then routines waiting for the end of the frame
//   8. end-of-frame destruction: objects and components marked by Destroy go, their Refs read null
//
// Fast-forward (headless only, on by default): while no enabled behaviour needs every frame and nothing is due
// in the next frame, RunFrames/RunFor/RunUntil skip frames: they advance the clocks and sample running tweens
// only, and run the full frame again on the first frame where a routine wait, delayed call, tween start or end,
// or animation event is due. Frame counts, times, values and callback order are the same as when stepping every
// frame. Work that goes on outside the frame loop (a request on a worker thread) holds fast-forward off while it
// runs (ExternalWork), so the virtual clock never races ahead of it.
//
// Sections: 1. Options and life  2. Frame loop  3. Application notices  4. Scene  5. Counters  6. ExternalWork

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/sys/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace plat {

class Animator;
class RoutineScheduler;
class TweenManager;

namespace detail {
// ExternalWork tokens alive (any thread); the frame loop reads it on every frame, skipped ones too.
inline std::atomic<int> g_externalWork{0};
} // namespace detail

// ---- 1. Options and life ------------------------------------------------------------------------------------------

struct EngineOptions {
    // False: headless on a virtual clock (tests, simulations). True: the machine's clock.
    bool realtime = false;
    // The step of Tick(), RunFrames and RunFor, in seconds.
    double fixedStep = 1.0 / 60.0;
    // Headless only: skip frames in which nothing can happen (see above).
    bool fastForward = true;
    // The real-time loop's frame rate, and the longest frame step it hands to Tick.
    double targetFrameRate = 60.0;
    double maxDeltaTime = 1.0 / 3.0;

    static EngineOptions Headless() { return {}; }
    static EngineOptions Realtime() {
        EngineOptions o;
        o.realtime = true;
        o.fastForward = false;
        return o;
    }
};

// The clocks of the current frame (read through Time).
struct FrameClock {
    int frame = 0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0; // real time at the start of the frame
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
};

class Engine {
public:
    // Creates the engine and makes it current (replacing a default engine made by Current()).
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; a headless default one is made when none exists.
    static Engine& Current();
    static Engine* CurrentOrNull();
    // Tears down every object, routine, tween and queued action of the current engine and restarts its clocks
    // (a default engine made by Current() is destroyed), so tests never leak state into each other.
    static void Reset();

    const EngineOptions& options() const { return m_options; }
    // Headless fast-forward on or off.
    void SetFastForward(bool on) { m_options.fastForward = on && !m_options.realtime; }
    // The real-time loop's frame rate from its next frame on; below 1 is taken as 1. Headless it only records it.
    void SetTargetFrameRate(double fps) { m_options.targetFrameRate = fps < 1.0 ? 1.0 : fps; }
    // The virtual clock of a headless engine (null for a real-time one).
    VirtualTimeSource* virtualClock() const { return m_virtualClock.get(); }

    // ---- 2. Frame loop
    // Runs one frame of `dt` seconds (unscaled).
    void Tick(double dt);
    void Tick() { Tick(m_options.fixedStep); }
    // Runs `frames` frames of the fixed step (fast-forwarding when allowed).
    void RunFrames(int frames);
    // Runs the fixed-step frames that cover `seconds` (RunFor(1.0) is 60 frames at 1/60).
    void RunFor(double seconds);
    // Runs frames until `done` answers true (checked before each frame and after each one, skipped frames
    // included) or `maxFrames` have run. Answers whether `done` held. Asked after a skipped frame, `done` may
    // see moving transforms where an earlier skipped frame left them: it should read state, not placement.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // The game's loop: frames on the real clock at the target frame rate until `stop` answers true or Quit.
    void RunRealtime(const std::function<bool()>& stop);

    // ---- 3. Application notices (to every behaviour on an active object, enabled or not, in creation order)
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    // OnApplicationQuit to every behaviour, then the loop stops and Application::isPlaying reads false.
    void Quit();
    bool IsQuitRequested() const { return m_quitRequested; }
    bool IsPaused() const { return m_paused; }
    bool IsFocused() const { return m_focused; }

    // ---- 4. Scene
    // Destroys at once every root object not kept by DontDestroyOnLoad.
    void UnloadScene();
    const std::vector<Transform*>& roots() const { return m_roots; }

    // ---- 5. Counters (tests, benchmarks)
    size_t ObjectCount() const { return m_objectCount; }
    size_t RoutineCount() const;
    size_t TweenCount() const;
    // Frames advanced by fast-forward without running.
    int SkippedFrames() const { return m_skippedFrames; }
    const FrameClock& clock() const { return m_clock; }
    // Seconds of real time since the engine started, read from the installed clock now.
    double RealtimeNow() const {
        const double now =
            OwnClockInstalled() ? m_virtualClock->MonotonicSeconds() : Clock::Source().MonotonicSeconds();
        return now - m_realtimeStart;
    }

    // Internal parts, for the engine's own classes.
    RoutineScheduler& scheduler() { return *m_scheduler; }
    TweenManager& tweens() { return *m_tweens; }
    void SetTimeScale(float scale);

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class Animator;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend std::vector<GameObject*> detail::AllObjects();
    friend Component* detail::InstantiateFor(const Component*, Transform*);
    friend GameObject* Instantiate(const GameObject*, Transform*);

    // Objects
    void AddObject(std::unique_ptr<GameObject> object);
    void FreeObject(GameObject* object);
    void DestroyNow(GameObject* object);
    void RemoveComponentNow(Component* component);
    void QueueDestroy(Object* target);
    void ProcessDestroyQueue();
    void TearDown();
    // Behaviours
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    // Hooks around one behaviour: Awake (first time) and OnEnable when its object is active and it is enabled;
    // OnDisable (and, when `deactivated`, its routines stop).
    void WakeBehaviour(Behaviour* behaviour);
    void EnableBehaviour(Behaviour* behaviour);
    void DisableBehaviour(Behaviour* behaviour, bool deactivated);
    // Behaviours held across hooks that may destroy them, without a counted Ref (pools turn objects on and off
    // all the time, and each Ref is an atomic increment and decrement): a behaviour that goes is cleared from every
    // hold and held list at once (Unregister), before it is freed. Holds nest; a list is held while it is walked.
    class Hold;
    class HeldList;
    void ForgetHeld(Behaviour* behaviour);
    // Lists an enabled animator: awake, or (`asleep`, when it can sleep now) straight among the sleepers. Every
    // listed animator is in exactly one of the lists below (awake, timed sleepers, dormant); no list holds them all.
    void RegisterAnimator(Animator* animator, bool asleep = false);
    void UnregisterAnimator(Animator* animator);
    // Every listed animator, in wake order (made when asked; only a frame of an engine that is not current needs it).
    std::vector<Animator*> ListedAnimators() const;
    // The awake and sleeping lists of the listed animators (see RunAnimators).
    void AddAwakeAnimator(Animator* animator);
    void RemoveAwakeAnimator(Animator* animator);
    void SleepAnimator(Animator* animator);
    void RemoveSleeper(Animator* animator);
    // Moves an animator asleep back into the frame steps (it changed).
    void RouseAnimator(Animator* animator);
    // Wakes the sleepers whose time has come, and finds the earliest times of those left.
    void WakeDueSleepers(double scaledNow, double unscaledNow);
    void FindSleepersEarliest();
    // Puts a behaviour that may override Update or LateUpdate into the frame steps, respectively takes it out.
    void ListStepper(Behaviour* behaviour);
    void UnlistStepper(Behaviour* behaviour);
    // The first stepper whose serial is not below (`after`: is above) `serial`.
    std::vector<Behaviour*>::iterator StepperAt(uint64_t serial, bool after);
    // Frame
    void AdvanceClock(double dt);
    void RunStarts();
    void RunUpdates(bool late);
    void RunAnimators();
    void CompactLists();
    // Fast-forward
    struct Due {
        double scaled = std::numeric_limits<double>::infinity();
        double unscaled = std::numeric_limits<double>::infinity();
        double realtime = std::numeric_limits<double>::infinity();
    };
    bool CanSkip(Due& due);
    // Advances the clocks over frames in which nothing is due, up to `maxFrames`; answers the frames skipped.
    int SkipIdleFrames(int maxFrames, const std::function<bool()>* done);
    void InstallClock();
    // Whether the installed real-time source is this engine's virtual clock; looked at again only after another
    // source was installed (every frame asks, skipped ones too).
    bool OwnClockInstalled() const {
        if (!m_virtualClock) return false;
        const uint64_t installs = Clock::Installs();
        if (installs != m_clockInstalls) [[unlikely]]
            return LookAtInstalledClock(installs);
        return m_ownClockInstalled;
    }
    bool LookAtInstalledClock(uint64_t installs) const;

    EngineOptions m_options;
    FrameClock m_clock;
    std::shared_ptr<VirtualTimeSource> m_virtualClock;
    double m_realtimeStart = 0.0;
    mutable uint64_t m_clockInstalls = std::numeric_limits<uint64_t>::max(); // Clock::Installs() when last looked
    mutable bool m_ownClockInstalled = false;
    std::unique_ptr<RoutineScheduler> m_scheduler;
    std::unique_ptr<TweenManager> m_tweens;

    std::vector<std::unique_ptr<GameObject>> m_objects; // creation order; freed slots are null until compacted
    size_t m_objectCount = 0;
    std::vector<Transform*> m_roots;
    std::vector<Behaviour*> m_behaviours; // creation order; null once gone, compacted at the end of a frame
    // The enabled behaviours on active objects that may override Update or LateUpdate, in the order the engine
    // came to know them; one drops out for good once its base hooks have shown that it overrides neither, so
    // idle behaviours, and those asleep in pools, cost a frame nothing.
    std::vector<Behaviour*> m_steppers;
    uint64_t m_steppersVersion = 0; // bumped by every change of m_steppers
    uint64_t m_serials = 0;         // behaviours the engine came to know
    std::vector<Ref<Behaviour>> m_startQueue;
    std::vector<Behaviour*> m_held;                    // see Hold
    std::vector<std::vector<Behaviour*>*> m_heldLists; // see HeldList
    // What the last look at every animator found, kept while none of them changed and the list stayed the same:
    // when all were idle, the times before which each clock's frames have nothing for them; and the earliest
    // time any of them is due, or that one must run at once (fast-forward).
    struct AnimatorsIdle {
        bool valid = false;
        uint64_t version = 0;
        uint64_t stirs = 0;
        double scaled = 0.0;
        double unscaled = 0.0;
        bool immediate = false;
    };
    AnimatorsIdle m_animatorsDue;
    // The enabled animators on active objects (the listed ones), split: those the frame step asks (not known quiet), in wake order; those known
    // quiet until a time of their clock, each with the time its next event or exit is due; and those quiet for
    // good (nothing of theirs is ever due: an idle state that only a change can leave), which no time wakes and
    // nothing scans. Frames and fast-forward look at the timed sleepers only through the earliest of those times.
    std::vector<Animator*> m_awakeAnimators;
    uint64_t m_awakeVersion = 0; // bumped by every change of m_awakeAnimators
    struct Sleeper {
        Animator* animator;
        bool unscaled;
        double until; // it sleeps while its clock reads less
        double due;   // its NextDue meanwhile
    };
    std::vector<Sleeper> m_sleepers;
    std::vector<Animator*> m_dormant; // the sleepers without a time
    bool m_sleepersEarliestKnown = true;
    double m_sleepScaled = std::numeric_limits<double>::infinity();
    double m_sleepUnscaled = std::numeric_limits<double>::infinity();
    double m_sleepDueScaled = std::numeric_limits<double>::infinity();
    double m_sleepDueUnscaled = std::numeric_limits<double>::infinity();
    std::vector<Ref<Object>> m_destroyQueue; // objects and components marked by Destroy, in marking order

    bool m_inFrame = false;
    bool m_tearingDown = false;
    bool m_quitRequested = false;
    bool m_paused = false;
    bool m_focused = true;
    bool m_needsCompact = false;
    int m_skippedFrames = 0;
    uint64_t m_removals = 0; // objects and components freed so far: a tween's target may be among them
};

// A behaviour held while its hook runs; reads false once the behaviour has gone.
class Engine::Hold {
public:
    Hold(Engine& engine, Behaviour* b) : m_engine(engine), m_slot(engine.m_held.size()) { engine.m_held.push_back(b); }
    ~Hold() { m_engine.m_held.resize(m_slot); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    explicit operator bool() const { return m_engine.m_held[m_slot] != nullptr; }

private:
    Engine& m_engine;
    size_t m_slot;
};

// A list of behaviours held while it is walked (see Engine::Hold).
class Engine::HeldList {
public:
    HeldList(Engine& engine, std::vector<Behaviour*>& list) : m_engine(engine) { engine.m_heldLists.push_back(&list); }
    ~HeldList() { m_engine.m_heldLists.pop_back(); }
    HeldList(const HeldList&) = delete;
    HeldList& operator=(const HeldList&) = delete;

private:
    Engine& m_engine;
};

// ---- 6. ExternalWork ----------------------------------------------------------------------------------------------

// A token for work in progress outside the frame loop; while any token is alive no engine fast-forwards. Made and
// dropped on any thread.
class ExternalWork {
public:
    ExternalWork();
    ~ExternalWork();
    ExternalWork(ExternalWork&& other) noexcept;
    ExternalWork& operator=(ExternalWork&& other) noexcept;
    ExternalWork(const ExternalWork&) = delete;
    ExternalWork& operator=(const ExternalWork&) = delete;
    // Ends the hold before the token goes.
    void Release();
    // Tokens alive now.
    static int Pending() { return detail::g_externalWork.load(); }

private:
    bool m_held = false;
};

} // namespace plat
