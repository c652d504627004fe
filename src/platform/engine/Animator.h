#pragma once
// Animator: plays the states of an AnimatorController on its object. Each frame (after tweens) it advances the
// current state's clip by scaled time times its speeds, raises the clip's animation events that it passed, to
// every behaviour on the same object in component order, and takes at most one transition. Triggers stay set
// until a transition uses them. Deactivating or disabling the animator resets it: on enable it starts again in
// the default state with the parameters at their defaults. Without a controller every call does nothing.
//
// Time is derived from the engine's clock, not summed per frame, so fast-forwarded and stepped runs raise the
// same events on the same frames.

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Behaviour.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class Engine;

namespace detail {
// Bumped by every change of an animator that can change what its next frame step or NextDue does; the engine
// keeps what it found about all of them only while this stays the same.
inline uint64_t g_animatorStirs = 0;
} // namespace detail

class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

    // Parameters; an unknown name or a wrong type logs a warning and does nothing.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // A parameter name as a number, the same for every controller of the process and never reused: code that
    // sets one parameter often resolves its name once and passes the number, which finds the parameter without
    // comparing names. The calls by number do exactly what the calls by that name do.
    static int ParameterId(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool HasParameter(int id) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Enters the state `stateName` now, `normalizedTime` into its clip (an unknown state logs a warning).
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& stateName) const { return GetCurrentStateName() == stateName; }
    // Seconds played in the current state, and the same as a fraction of its clip (0 without a clip).
    float GetCurrentStateTime() const;
    float GetCurrentNormalizedTime() const;
    // The length of a clip of the controller (0 when it has none of that name).
    float GetClipLength(const std::string& clipName) const;

    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    // Counts unscaled time instead of scaled time.
    void SetUnscaledTime(bool unscaled);
    bool unscaledTime() const { return m_unscaled; }

    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;

    // The engine's frame step.
    void Advance();
    // Fast-forward: the engine time (scaled or unscaled, per unscaledTime()) of the next thing this animator
    // does, or infinity. `immediate` is set when it must run next frame (parameters changed since its step).
    double NextDue(bool& immediate) const {
        if (m_quietValid && m_state && isActiveAndEnabled()) {
            // What the last step left, unless something changed since.
            if (m_dirty) immediate = true;
            if (m_stopped) return std::numeric_limits<double>::infinity();
            if (m_quietImmediate) immediate = true;
            return m_dueAt;
        }
        return FindNextDue(immediate);
    }
    // How many animators have woken so far, and this one's place among them (from 1; 0 before it wakes).
    static uint64_t WakeCount();
    uint64_t wakeOrder() const { return m_order; }

private:
    friend class Engine;
    struct Value {
        AnimatorParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // The controller resolved once: parameters by their index, each state's candidate transitions with
    // their targets and condition parameters looked up, clips' events in time order. Copies share it.
    struct Binding;
    struct Route; // one resolved transition
    // Marks a change that can change what its next frame step or NextDue does (and wakes it in the engine's
    // lists when it was known quiet).
    void Stir();
    double Now() const;
    double StateTimeAt(double now) const;
    // The state time of the next event or exit time after the last step (infinity: none); `immediate` is set
    // when an exit time cannot wait (a state without a clip length).
    double NextInState(bool& immediate) const;
    double FindNextDue(bool& immediate) const;
    // Maps the quiet state time found by the last step onto the engine's clock (m_dueAt, m_skipUntil).
    void MapQuietTimes();
    // True when the frame step at engine time `now` (of its own clock) would do nothing: the engine passes
    // it over without asking.
    bool Quiet(double now) const { return m_quietValid && !m_dirty && !m_recheck && now < m_skipUntil; }
    // True when it may be left out of the frame steps until engine time m_skipUntil: quiet now, playing a state
    // at a speed, and NextDue would answer m_dueAt.
    bool CanSleep(double now) const {
        return Quiet(now) && m_state && m_controller && m_binding && !m_stopped && !m_quietImmediate &&
               isActiveAndEnabled();
    }
    void Enter(const AnimatorState* state, double stateTime);
    // Enter, with the binding known to describe the controller as it is.
    void EnterBound(const AnimatorState* state, double stateTime);
    // True when the state just entered has nothing that can ever fall due (no events, no exit times, speed
    // forward) and no transition out of it holds with the parameters as they are.
    bool QuietOnEntry() const;
    void ResetToDefault();
    void RaiseEvents(double from, double to, bool includeFrom);
    bool ConditionsHold(const Route& t, double stateTime) const;
    const AnimationClip* CurrentClip() const;
    void Bind();
    Value* FindValue(const std::string& name, AnimatorParameterType type, const char* what);
    void SetTriggerById(int id, bool value, const char* what);
    // After a setter wrote `value`: the next step looks at the transitions again.
    void Changed(const Value& value);
    void MarkChanged();
    const Value* FindValue(const std::string& name) const;

    std::shared_ptr<const AnimatorController> m_controller;
    std::shared_ptr<const Binding> m_binding;
    std::vector<Value> m_values; // in the controller's parameter order; empty while not playing
    const AnimatorState* m_state = nullptr;
    size_t m_stateIndex = 0; // m_state's index in the controller's states
    const AnimationClip* m_clip = nullptr;
    double m_baseClock = 0.0;     // engine time at which m_baseStateTime held
    double m_baseStateTime = 0.0; // state seconds at m_baseClock
    double m_lastStateTime = 0.0; // state seconds reached by the last step
    bool m_fresh = true;          // no step yet in this state: events at time 0 still to raise
    bool m_dirty = false;         // something changed since the last step
    bool m_recheck = true;        // state or parameters changed since transitions were last looked at
    // What the last step found next (NextInState), valid until the state is entered again: until then a step
    // before that state time raises nothing and takes no transition, so it is passed over.
    bool m_quietValid = false;
    bool m_quietImmediate = false;
    double m_quietUntil = 0.0;
    double m_dueAt = 0.0;     // NextDue's answer meanwhile
    bool m_stopped = false;   // its state time does not go forward (no speed)
    double m_skipUntil = 0.0; // engine time before which a step surely stays before m_quietUntil
    float m_speed = 1.0f;
    bool m_unscaled = false;
    bool m_registered = false;
    uint64_t m_order = 0;  // when it first woke, among every animator's wake (1 is the first)
    bool m_listed = false; // in the engine's list of enabled animators
    // Where it is among the engine's listed animators: in the list of those stepped each frame, or asleep at
    // this slot of the list of those known quiet until a time, or of those quiet with no time at all (`m_dormant`)
    // (kNoSlot: not asleep).
    bool m_awakeListed = false;
    Engine* m_listedIn = nullptr; // the engine whose lists hold it
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t m_sleepSlot = kNoSlot;
    bool m_dormant = false;
    // RaiseEvents' lists, kept for the next step (a copy starts without them).
    std::vector<const AnimationEvent*> m_raised;
    std::vector<Behaviour*> m_receivers;
};

} // namespace plat
