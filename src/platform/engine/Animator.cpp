#include "platform/engine/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace plat {

namespace {

const std::string kNoState;
constexpr int kMaxCyclesPerStep = 1000;
// Event and exit times are single precision; state time is derived from summed frame steps.
constexpr double kTimeTolerance = 1e-6;

} // namespace

Animator::Animator(const Animator& other)
    : Behaviour(other), m_controller(other.m_controller), m_speed(other.m_speed), m_unscaled(other.m_unscaled) {}

Animator::~Animator() {
    if (m_registered) {
        if (Engine* engine = Engine::CurrentOrNull()) engine->UnregisterAnimator(this);
    }
}

void Animator::Awake() {
    if (!m_registered) {
        Engine::Current().RegisterAnimator(this);
        m_registered = true;
    }
}

void Animator::OnEnable() {
    ResetToDefault();
}

void Animator::OnDisable() {
    m_state = nullptr;
    m_clip = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    if (isActiveAndEnabled()) {
        ResetToDefault();
    } else {
        m_state = nullptr;
        m_clip = nullptr;
        m_values.clear();
    }
}

void Animator::ResetToDefault() {
    m_values.clear();
    m_state = nullptr;
    m_clip = nullptr;
    if (!m_controller) return;
    for (const auto& p : m_controller->parameters) {
        m_values[p.name] = Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    if (const AnimatorState* state = m_controller->DefaultState()) Enter(state, 0.0);
}

double Animator::Now() const {
    const Engine* engine = Engine::CurrentOrNull();
    if (!engine) return 0.0;
    return m_unscaled ? engine->clock().unscaledTime : engine->clock().time;
}

double Animator::StateTimeAt(double now) const {
    const double rate = m_state ? static_cast<double>(m_speed) * m_state->speed : 0.0;
    return m_baseStateTime + (now - m_baseClock) * rate;
}

void Animator::Enter(const AnimatorState* state, double stateTime) {
    m_state = state;
    m_clip = (state && m_controller && !state->clip.empty()) ? m_controller->FindClip(state->clip) : nullptr;
    m_baseClock = Now();
    m_baseStateTime = stateTime;
    m_lastStateTime = stateTime;
    m_fresh = true;
    m_dirty = true;
}

const AnimationClip* Animator::CurrentClip() const {
    return m_clip;
}

void Animator::SetSpeed(float speed) {
    // Re-base so the time already played stays as it is.
    const double now = Now();
    m_baseStateTime = StateTimeAt(now);
    m_baseClock = now;
    m_speed = speed;
    m_dirty = true;
}

void Animator::SetUnscaledTime(bool unscaled) {
    if (unscaled == m_unscaled) return;
    const double stateTime = StateTimeAt(Now());
    m_unscaled = unscaled;
    m_baseClock = Now();
    m_baseStateTime = stateTime;
    m_dirty = true;
}

Animator::Value* Animator::FindValue(const std::string& name, AnimatorParameterType type, const char* what) {
    if (!m_controller) return nullptr;
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.type != type) {
        const auto* p = m_controller->FindParameter(name);
        if (!p || p->type != type) {
            Log::Warning(std::string("Animator ") + what + ": parameter '" + name + "' does not exist");
            return nullptr;
        }
        return nullptr; // declared but the animator is not playing: nothing to set
    }
    return &it->second;
}

const Animator::Value* Animator::FindValue(const std::string& name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        v->b = true;
        m_dirty = true;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Bool, "SetBool")) {
        v->b = value;
        m_dirty = true;
    }
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = FindValue(name);
    return v && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->b;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Int, "SetInteger")) {
        v->i = value;
        m_dirty = true;
    }
}

int Animator::GetInteger(const std::string& name) const {
    const Value* v = FindValue(name);
    return (v && v->type == AnimatorParameterType::Int) ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Float, "SetFloat")) {
        v->f = value;
        m_dirty = true;
    }
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = FindValue(name);
    return (v && v->type == AnimatorParameterType::Float) ? v->f : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
    return m_controller && m_controller->FindParameter(name) != nullptr;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!m_controller || !isActiveAndEnabled()) return;
    const AnimatorState* state = m_controller->FindState(stateName);
    if (!state) {
        Log::Warning("Animator Play: state '" + stateName + "' does not exist");
        return;
    }
    const AnimationClip* clip = state->clip.empty() ? nullptr : m_controller->FindClip(state->clip);
    Enter(state, clip ? static_cast<double>(normalizedTime) * clip->length : 0.0);
}

const std::string& Animator::GetCurrentStateName() const {
    return m_state ? m_state->name : kNoState;
}

float Animator::GetCurrentStateTime() const {
    return m_state ? static_cast<float>(StateTimeAt(Now())) : 0.0f;
}

float Animator::GetCurrentNormalizedTime() const {
    if (!m_state || !m_clip || m_clip->length <= 0.0f) return 0.0f;
    return static_cast<float>(StateTimeAt(Now()) / m_clip->length);
}

float Animator::GetClipLength(const std::string& clipName) const {
    const AnimationClip* clip = m_controller ? m_controller->FindClip(clipName) : nullptr;
    return clip ? clip->length : 0.0f;
}

void Animator::RaiseEvents(double from, double to, bool includeFrom) {
    const AnimationClip* clip = m_clip;
    if (!clip || clip->events.empty() || to < from) return;
    std::vector<const AnimationEvent*> order;
    order.reserve(clip->events.size());
    for (const auto& e : clip->events) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
    std::vector<AnimationEvent> raised;
    const double length = clip->length;
    if (!clip->loop || length <= 0.0) {
        const double end = length > 0.0 ? std::min(to, length) : to;
        for (const auto* e : order) {
            const double t = e->time;
            if ((includeFrom ? t >= from - kTimeTolerance : t > from + kTimeTolerance) && t <= end + kTimeTolerance) {
                raised.push_back(*e);
            }
        }
    } else {
        const long long first = static_cast<long long>(std::floor((from - kTimeTolerance) / length));
        const long long last =
            std::min(static_cast<long long>(std::floor((to + kTimeTolerance) / length)), first + kMaxCyclesPerStep);
        for (long long cycle = first; cycle <= last; ++cycle) {
            for (const auto* e : order) {
                const double t = static_cast<double>(cycle) * length + e->time;
                if ((includeFrom ? t >= from - kTimeTolerance : t > from + kTimeTolerance) &&
                    t <= to + kTimeTolerance) {
                    raised.push_back(*e);
                }
            }
        }
    }
    if (raised.empty() || !gameObject()) return;
    // Receivers may destroy the object or change the state; each event goes to the receivers there now.
    const Ref<Animator> self(this);
    const AnimatorState* state = m_state;
    for (const AnimationEvent& event : raised) {
        std::vector<Ref<Behaviour>> receivers;
        for (Behaviour* b : gameObject()->GetComponents<Behaviour>()) receivers.emplace_back(b);
        for (const auto& r : receivers) {
            if (!r) continue;
            try {
                r->OnAnimationEvent(event);
            } catch (const std::exception& e) {
                Log::Exception("Animation event '" + event.functionName + "' failed: " + e.what());
            } catch (...) {
                Log::Exception("Animation event '" + event.functionName + "' failed with an unknown exception");
            }
        }
        if (!self || m_state != state) return;
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t, double stateTime) const {
    if (t.hasExitTime) {
        const AnimationClip* clip = m_clip;
        if (clip && clip->length > 0.0f && stateTime < t.exitTime * clip->length - kTimeTolerance) {
            return false;
        }
    }
    for (const auto& c : t.conditions) {
        const Value* v = FindValue(c.parameter);
        if (!v) return false;
        const float number = v->type == AnimatorParameterType::Int ? static_cast<float>(v->i) : v->f;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            if (!v->b) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (v->b) return false;
            break;
        case AnimatorConditionMode::Greater:
            if (!(number > c.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(number < c.threshold)) return false;
            break;
        case AnimatorConditionMode::Equals:
            if (number != c.threshold) return false;
            break;
        case AnimatorConditionMode::NotEqual:
            if (number == c.threshold) return false;
            break;
        }
    }
    return true;
}

void Animator::Advance() {
    if (!m_state || !m_controller) return;
    const double now = Now();
    const double current = StateTimeAt(now);
    const AnimatorState* state = m_state;
    const bool fresh = m_fresh;
    m_fresh = false;
    const double from = m_lastStateTime;
    m_lastStateTime = current;
    const Ref<Animator> self(this);
    RaiseEvents(from, current, fresh);
    if (!self || m_state != state || !m_state) return; // a receiver replayed, disabled or destroyed it
    bool transitioned = false;
    // Transitions from any state come first, then the current state's own, in authored order.
    for (int pass = 0; pass < 2 && !transitioned; ++pass) {
        for (const auto& t : m_controller->transitions) {
            const bool anyState = t.from.empty();
            if (pass == 0 ? !anyState : t.from != m_state->name) continue;
            if (anyState && t.to == m_state->name) continue;
            if (!ConditionsHold(t, current)) continue;
            const AnimatorState* target = m_controller->FindState(t.to);
            if (!target) continue;
            for (const auto& c : t.conditions) {
                auto it = m_values.find(c.parameter);
                if (it != m_values.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
            }
            Enter(target, 0.0);
            transitioned = true;
            break;
        }
    }
    // After a transition the new state's own transitions may hold at once: look again next frame.
    m_dirty = transitioned;
}

double Animator::NextDue(bool& immediate) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!m_state || !m_controller || !isActiveAndEnabled()) return kNever;
    if (m_dirty) immediate = true;
    const double rate = static_cast<double>(m_speed) * m_state->speed;
    if (rate <= 0.0) return kNever;
    double next = kNever; // in state seconds
    const AnimationClip* clip = m_clip;
    if (clip) {
        const double length = clip->length;
        for (const auto& e : clip->events) {
            double t = e.time;
            if (clip->loop && length > 0.0) {
                // The first occurrence after the last step.
                const double cycle = std::floor((m_lastStateTime - t) / length) + 1.0;
                t += std::max(cycle, 0.0) * length;
                if (m_fresh && e.time >= m_lastStateTime) t = e.time;
            } else if (m_fresh ? t < m_lastStateTime - kTimeTolerance : t <= m_lastStateTime + kTimeTolerance) {
                continue;
            }
            next = std::min(next, t);
        }
    }
    for (const auto& t : m_controller->transitions) {
        if (!t.hasExitTime || !(t.from.empty() || t.from == m_state->name)) continue;
        if (!clip || clip->length <= 0.0f) {
            immediate = true;
            continue;
        }
        const double at = static_cast<double>(t.exitTime) * clip->length;
        if (at > m_lastStateTime + kTimeTolerance) next = std::min(next, at);
    }
    if (!std::isfinite(next)) return kNever;
    return m_baseClock + (next - m_baseStateTime) / rate;
}

} // namespace plat
