/*
 * Looks up an animator controller's parts by name and builds controllers in code. Lookups scan the
 * vectors in order, so the first of two equal names wins, and hand out pointers into them. An add
 * may reallocate its vector, so finish building before keeping such pointers.
 */
#include "platform/engine/AnimatorController.h"

namespace plat {

const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : clips) {
        if (c.name == clipName) return &c;
    }
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
    for (const auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (const auto& p : parameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

// A default name that matches no state falls back to the first state, just as an empty one does;
// null only without states.
const AnimatorState* AnimatorController::DefaultState() const {
    if (!defaultState.empty()) {
        if (const auto* s = FindState(defaultState)) return s;
    }
    return states.empty() ? nullptr : &states.front();
}

AnimatorController& AnimatorController::AddClip(AnimationClip clip) {
    clips.push_back(std::move(clip));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, std::string clipName, float speed) {
    states.push_back(AnimatorState{std::move(stateName), std::move(clipName), speed});
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(parameterName);
    p.type = type;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    // Only the name is checked: a parameter that already has it keeps its type. The name is copied
    // here because the condition below moves from it.
    if (!FindParameter(trigger)) AddParameter(trigger, AnimatorParameterType::Trigger);
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    // The threshold is just a filler, since If compares no number.
    t.conditions.push_back(AnimatorCondition{AnimatorConditionMode::If, std::move(trigger), 0.0f});
    return AddTransition(std::move(t));
}

} // namespace plat
