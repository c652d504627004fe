#pragma once
// The authored side of an animator: clips (timelines that raise named animation events at set times), states
// that play clips, parameters, and transitions between states fired by triggers, parameters or the end of a
// clip. Templates build one controller and share it between every copy.

#include <memory>
#include <string>
#include <vector>

namespace plat {

// An event on a clip's timeline. The animator hands it to every behaviour on its object (OnAnimationEvent);
// an animation-event relay dispatches on `functionName` and passes `stringParameter` on.
struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events; // any order; raised in time order
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One condition of a transition: a trigger or true bool (If), a false bool (IfNot), or a comparison of a number
// parameter with `threshold`.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from; // empty: from any state (checked before the current state's own transitions)
    std::string to;
    std::vector<AnimatorCondition> conditions; // all must hold
    // With an exit time the transition also waits until the state has played `exitTime` of its clip
    // (normalised: 1 is the clip's end).
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorState {
    std::string name;
    std::string clip; // may be empty: a state without a timeline
    float speed = 1.0f;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state

    const AnimationClip* FindClip(const std::string& clipName) const;
    const AnimatorState* FindState(const std::string& stateName) const;
    const AnimatorParameter* FindParameter(const std::string& parameterName) const;
    const AnimatorState* DefaultState() const;

    // Builder helpers for code-made controllers (tests, simple templates).
    AnimatorController& AddClip(AnimationClip clip);
    AnimatorController& AddState(std::string stateName, std::string clipName = {}, float speed = 1.0f);
    AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorController& AddTransition(AnimatorTransition transition);
    // A transition from `from` (empty: any state) to `to` fired by the trigger `trigger`.
    AnimatorController& AddTriggerTransition(std::string from, std::string to, std::string trigger);
};

} // namespace plat
