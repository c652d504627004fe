#include "platform/engine/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/sys/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace plat {

namespace {

const std::string kNoState;
constexpr int kMaxCyclesPerStep = 1000;
// Event and exit times are single precision; state time is derived from summed frame steps.
constexpr double kTimeTolerance = 1e-6;
constexpr size_t kNoParameter = static_cast<size_t>(-1);

// The slot of a parameter by name: a name declared twice means its last declaration.
size_t SlotOf(const AnimatorController& controller, const std::string& name) {
    for (size_t i = controller.parameters.size(); i-- > 0;) {
        if (controller.parameters[i].name == name) return i;
    }
    return kNoParameter;
}

// Parameter names by number (Animator::ParameterId); main thread only, like every animator.
struct ParameterNames {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids;
    std::vector<const std::string*> names; // by id: the key in `ids`
};

ParameterNames& Names() {
    static ParameterNames names;
    return names;
}

const std::string& NameOf(int id) {
    static const std::string none;
    const auto& names = Names().names;
    return id >= 0 && static_cast<size_t>(id) < names.size() ? *names[static_cast<size_t>(id)] : none;
}

} // namespace

int Animator::ParameterId(std::string_view name) {
    ParameterNames& table = Names();
    if (const auto it = table.ids.find(name); it != table.ids.end()) return it->second;
    const int id = static_cast<int>(table.names.size());
    const auto [it, added] = table.ids.emplace(std::string(name), id);
    table.names.push_back(&it->first);
    return id;
}

struct Animator::Route {
    struct Test {
        AnimatorConditionMode mode;
        size_t slot;
        float threshold;
    };
    const AnimatorState* target = nullptr; // null: names no state, never taken
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool viable = true; // false when a condition names no declared parameter
    std::vector<Test> tests;
    std::vector<size_t> triggers; // trigger slots a taken transition uses up
};

struct Animator::Binding {
    struct StateInfo {
        const AnimationClip* clip = nullptr;
        std::vector<const AnimationEvent*> events; // the clip's, in time order (authored order on ties)
        std::vector<const Route*> candidates;      // from any state first, then its own, in authored order
        std::vector<const Route*> timed;           // the candidates that wait for an exit time
        std::vector<float> exitTimes;              // every exit time of a transition that leaves it
    };
    const AnimatorController* controller = nullptr;
    const void* shape[4] = {};
    size_t sizes[4] = {};
    std::vector<Route> routes;
    std::vector<StateInfo> states;
    std::vector<char> read;       // by parameter slot: some transition's condition reads it
    std::vector<size_t> slotById; // by ParameterId: the parameter's slot (its last declaration), or kNoParameter

    size_t SlotOfId(int id) const {
        return id >= 0 && static_cast<size_t>(id) < slotById.size() ? slotById[static_cast<size_t>(id)] : kNoParameter;
    }

    explicit Binding(const AnimatorController& c);
    bool Matches(const AnimatorController& c) const {
        return controller == &c && shape[0] == c.parameters.data() && sizes[0] == c.parameters.size() &&
               shape[1] == c.states.data() && sizes[1] == c.states.size() && shape[2] == c.transitions.data() &&
               sizes[2] == c.transitions.size() && shape[3] == c.clips.data() && sizes[3] == c.clips.size();
    }
};

Animator::Binding::Binding(const AnimatorController& c)
    : controller(&c), shape{c.parameters.data(), c.states.data(), c.transitions.data(), c.clips.data()},
      sizes{c.parameters.size(), c.states.size(), c.transitions.size(), c.clips.size()} {
    routes.reserve(c.transitions.size());
    read.assign(c.parameters.size(), 0);
    for (size_t slot = 0; slot < c.parameters.size(); ++slot) {
        const size_t id = static_cast<size_t>(ParameterId(c.parameters[slot].name));
        if (id >= slotById.size()) slotById.resize(id + 1, kNoParameter);
        slotById[id] = slot; // a later declaration of the name wins, as by name
    }
    for (const auto& t : c.transitions) {
        Route r;
        r.target = c.FindState(t.to);
        r.hasExitTime = t.hasExitTime;
        r.exitTime = t.exitTime;
        for (const auto& cond : t.conditions) {
            const size_t slot = SlotOf(c, cond.parameter);
            if (slot == kNoParameter) {
                r.viable = false;
                continue;
            }
            r.tests.push_back(Route::Test{cond.mode, slot, cond.threshold});
            read[slot] = 1;
            if (c.parameters[slot].type == AnimatorParameterType::Trigger) r.triggers.push_back(slot);
        }
        routes.push_back(std::move(r));
    }
    states.resize(c.states.size());
    for (size_t s = 0; s < c.states.size(); ++s) {
        const AnimatorState& state = c.states[s];
        StateInfo& info = states[s];
        info.clip = state.clip.empty() ? nullptr : c.FindClip(state.clip);
        if (info.clip) {
            for (const auto& e : info.clip->events) info.events.push_back(&e);
            std::stable_sort(info.events.begin(), info.events.end(),
                             [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < c.transitions.size(); ++i) {
                const AnimatorTransition& t = c.transitions[i];
                const bool anyState = t.from.empty();
                if (pass == 0 ? !anyState : t.from != state.name) continue;
                if (t.hasExitTime) info.exitTimes.push_back(t.exitTime);
                if (anyState && t.to == state.name) continue;
                const Route& r = routes[i];
                if (!r.viable || !r.target) continue;
                info.candidates.push_back(&r);
                if (r.hasExitTime) info.timed.push_back(&r);
            }
        }
    }
}

Animator::Animator(const Animator& other)
    : Behaviour(other), m_controller(other.m_controller), m_binding(other.m_binding), m_speed(other.m_speed),
      m_unscaled(other.m_unscaled) {}

namespace {

uint64_t g_wakes = 0;

} // namespace

uint64_t Animator::WakeCount() {
    return g_wakes;
}

void Animator::Stir() {
    ++detail::g_animatorStirs;
    if (m_sleepSlot != kNoSlot && m_listedIn) m_listedIn->RouseAnimator(this);
}

Animator::~Animator() {
    if (m_listed && m_listedIn) m_listedIn->UnregisterAnimator(this);
}

void Animator::Awake() {
    if (!m_registered) {
        m_order = ++g_wakes;
        m_registered = true;
    }
}

// The engine steps an animator while it is enabled on an active object: between these two hooks.
void Animator::OnEnable() {
    ResetToDefault();
    // A piece taken from its pool starts idle: it goes to sleep now rather than at the next frame step, which
    // would find the same.
    Engine::Current().RegisterAnimator(this, CanSleep(Now()));
}

void Animator::OnDisable() {
    // Unlisted first: a sleeper is not woken into the frame steps only to leave them.
    if (m_listed && m_listedIn) m_listedIn->UnregisterAnimator(this);
    Stir();
    m_state = nullptr;
    m_clip = nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    Stir();
    m_controller = std::move(controller);
    Bind();
    if (isActiveAndEnabled()) {
        ResetToDefault();
    } else {
        m_state = nullptr;
        m_clip = nullptr;
        m_values.clear();
    }
}

void Animator::Bind() {
    if (!m_controller) {
        m_binding.reset();
    } else if (!m_binding || !m_binding->Matches(*m_controller)) {
        m_binding = std::make_shared<const Binding>(*m_controller);
    }
}

void Animator::ResetToDefault() {
    Stir();
    m_values.clear();
    m_state = nullptr;
    m_clip = nullptr;
    if (!m_controller) return;
    Bind(); // the controller may have grown since it was set
    for (const auto& p : m_controller->parameters) {
        m_values.push_back(Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    if (const AnimatorState* state = m_controller->DefaultState()) EnterBound(state, 0.0);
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
    if (state && m_controller) Bind();
    EnterBound(state, stateTime);
}

void Animator::EnterBound(const AnimatorState* state, double stateTime) {
    Stir();
    m_state = state;
    m_clip = nullptr;
    if (state && m_controller) {
        m_stateIndex = static_cast<size_t>(state - m_controller->states.data());
        m_clip = m_binding->states[m_stateIndex].clip;
    }
    m_baseClock = Now();
    m_baseStateTime = stateTime;
    m_lastStateTime = stateTime;
    m_fresh = true;
    m_dirty = true;
    m_recheck = true;
    m_quietValid = false;
    if (QuietOnEntry()) {
        // Its first step would raise nothing, take no transition and find nothing due: it is quiet from now on
        // until something changes, as that step would have found.
        m_dirty = false;
        m_recheck = false;
        m_quietImmediate = false;
        m_quietUntil = std::numeric_limits<double>::infinity();
        m_quietValid = true;
        MapQuietTimes();
    }
}

bool Animator::QuietOnEntry() const {
    if (!m_state || !m_controller || !m_binding || !(static_cast<double>(m_speed) * m_state->speed > 0.0)) return false;
    const Binding::StateInfo& info = m_binding->states[m_stateIndex];
    // Events (at any time of a looping or a one-shot clip) and exit times make later steps due.
    if (!info.events.empty() || !info.exitTimes.empty()) return false;
    for (const Route* t : info.candidates) {
        if (ConditionsHold(*t, m_baseStateTime)) return false;
    }
    return true;
}

const AnimationClip* Animator::CurrentClip() const {
    return m_clip;
}

void Animator::SetSpeed(float speed) {
    Stir();
    // Re-base so the time already played stays as it is.
    const double now = Now();
    m_baseStateTime = StateTimeAt(now);
    m_baseClock = now;
    m_speed = speed;
    m_dirty = true;
    if (m_quietValid && m_state) MapQuietTimes();
}

void Animator::SetUnscaledTime(bool unscaled) {
    Stir();
    if (unscaled == m_unscaled) return;
    const double stateTime = StateTimeAt(Now());
    m_unscaled = unscaled;
    m_baseClock = Now();
    m_baseStateTime = stateTime;
    m_dirty = true;
    if (m_quietValid && m_state) MapQuietTimes();
}

Animator::Value* Animator::FindValue(const std::string& name, AnimatorParameterType type, const char* what) {
    if (!m_controller) return nullptr;
    const size_t slot = m_values.empty() ? kNoParameter : SlotOf(*m_controller, name);
    if (slot >= m_values.size() || m_values[slot].type != type) {
        const auto* p = m_controller->FindParameter(name);
        if (!p || p->type != type) {
            Log::Warning(std::string("Animator ") + what + ": parameter '" + name + "' does not exist");
            return nullptr;
        }
        return nullptr; // declared but the animator is not playing: nothing to set
    }
    return &m_values[slot];
}

void Animator::SetTriggerById(int id, bool value, const char* what) {
    // The binding answers while it still describes the controller (looked at once for the slot and for whether a
    // transition reads it); otherwise the name decides, as by name.
    if (m_controller && !m_values.empty() && m_binding && m_binding->Matches(*m_controller)) {
        const size_t slot = m_binding->SlotOfId(id);
        if (slot < m_values.size() && m_values[slot].type == AnimatorParameterType::Trigger) {
            m_values[slot].b = value;
            if (slot >= m_binding->read.size() || m_binding->read[slot]) MarkChanged();
            return;
        }
    }
    if (Value* v = FindValue(NameOf(id), AnimatorParameterType::Trigger, what)) {
        v->b = value;
        Changed(*v);
    }
}

void Animator::Changed(const Value& value) {
    // A parameter that no transition reads changes nothing a step does: the value is only kept (the pieces of the
    // board set their "drop" trigger on every landing, and most of their controllers leave it unread).
    const size_t slot = static_cast<size_t>(&value - m_values.data());
    if (m_binding && m_binding->Matches(*m_controller) && slot < m_binding->read.size() && !m_binding->read[slot])
        return;
    MarkChanged();
}

void Animator::MarkChanged() {
    m_recheck = true;
    m_dirty = true; // a ResetTrigger too: an if-not condition on it may hold now, fast-forward must not skip the step
    Stir();
}

const Animator::Value* Animator::FindValue(const std::string& name) const {
    if (m_values.empty() || !m_controller) return nullptr;
    const size_t slot = SlotOf(*m_controller, name);
    return slot < m_values.size() ? &m_values[slot] : nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        v->b = true;
        Changed(*v);
    }
}

void Animator::SetTrigger(int id) {
    SetTriggerById(id, true, "SetTrigger");
}

void Animator::ResetTrigger(int id) {
    SetTriggerById(id, false, "ResetTrigger");
}

void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = FindValue(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        v->b = false;
        Changed(*v);
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Bool, "SetBool")) {
        v->b = value;
        Changed(*v);
    }
}

bool Animator::GetBool(const std::string& name) const {
    const Value* v = FindValue(name);
    return v && (v->type == AnimatorParameterType::Bool || v->type == AnimatorParameterType::Trigger) && v->b;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Int, "SetInteger")) {
        v->i = value;
        Changed(*v);
    }
}

int Animator::GetInteger(const std::string& name) const {
    const Value* v = FindValue(name);
    return (v && v->type == AnimatorParameterType::Int) ? v->i : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = FindValue(name, AnimatorParameterType::Float, "SetFloat")) {
        v->f = value;
        Changed(*v);
    }
}

float Animator::GetFloat(const std::string& name) const {
    const Value* v = FindValue(name);
    return (v && v->type == AnimatorParameterType::Float) ? v->f : 0.0f;
}

bool Animator::HasParameter(const std::string& name) const {
    return m_controller && m_controller->FindParameter(name) != nullptr;
}

bool Animator::HasParameter(int id) const {
    if (!m_controller) return false;
    if (m_binding && m_binding->Matches(*m_controller)) return m_binding->SlotOfId(id) != kNoParameter;
    return m_controller->FindParameter(NameOf(id)) != nullptr;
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
    if (!clip || clip->events.empty() || to < from || !m_binding) return;
    const std::vector<const AnimationEvent*>& order = m_binding->states[m_stateIndex].events;
    // The lists are this animator's, kept from one step to the next; taken out while in use.
    std::vector<const AnimationEvent*> raised = std::move(m_raised);
    raised.clear();
    const double length = clip->length;
    if (!clip->loop || length <= 0.0) {
        const double end = length > 0.0 ? std::min(to, length) : to;
        for (const auto* e : order) {
            const double t = e->time;
            if ((includeFrom ? t >= from - kTimeTolerance : t > from + kTimeTolerance) && t <= end + kTimeTolerance) {
                raised.push_back(e);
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
                    raised.push_back(e);
                }
            }
        }
    }
    if (raised.empty() || !gameObject()) {
        m_raised = std::move(raised);
        return;
    }
    // Receivers may destroy the object or change the state, or give the animator another controller; each event
    // goes to the receivers there now, and the events stay where they are until the last one is handed out.
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    Engine& engine = Engine::Current();
    const Engine::Hold self(engine, this);
    const AnimatorState* state = m_state;
    std::vector<Behaviour*> receivers = std::move(m_receivers);
    const Engine::HeldList held(engine, receivers);
    for (const AnimationEvent* event : raised) {
        receivers.clear();
        for (int i = 0; i < gameObject()->componentCount(); ++i) {
            Component* c = gameObject()->GetComponentAt(i);
            if (c->IsDestroyRequested()) continue;
            if (Behaviour* b = c->AsBehaviour()) receivers.push_back(b);
        }
        for (size_t i = 0; i < receivers.size(); ++i) {
            Behaviour* r = receivers[i];
            if (!r) continue;
            try {
                r->OnAnimationEvent(*event);
            } catch (const std::exception& e) {
                Log::Exception("Animation event '" + event->functionName + "' failed: " + e.what());
            } catch (...) {
                Log::Exception("Animation event '" + event->functionName + "' failed with an unknown exception");
            }
        }
        if (!self) return; // it went with its lists
        if (m_state != state) break;
    }
    m_raised = std::move(raised);
    m_receivers = std::move(receivers);
}

bool Animator::ConditionsHold(const Route& t, double stateTime) const {
    if (t.hasExitTime) {
        const AnimationClip* clip = m_clip;
        if (clip && clip->length > 0.0f && stateTime < t.exitTime * clip->length - kTimeTolerance) {
            return false;
        }
    }
    for (const auto& c : t.tests) {
        if (c.slot >= m_values.size()) return false;
        const Value* v = &m_values[c.slot];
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
    if (!m_state || !m_controller || !m_binding) return;
    const double now = Now();
    const double current = StateTimeAt(now);
    // Nothing changed since the last step and its state time has not reached the next event or exit time: the
    // step would raise nothing and take no transition. (The last step's time stays as it was; what a later
    // step raises from there is what these steps would have raised, which is nothing.)
    if (m_quietValid && !m_dirty && !m_recheck && !m_quietImmediate && m_speed * m_state->speed > 0.0f &&
        current + 2.0 * kTimeTolerance < m_quietUntil)
        return;
    Stir();
    const AnimatorState* state = m_state;
    const bool fresh = m_fresh;
    m_fresh = false;
    const double from = m_lastStateTime;
    m_lastStateTime = current;
    const Ref<Animator> self(this);
    RaiseEvents(from, current, fresh);
    if (!self || m_state != state || !m_state) return; // a receiver replayed, disabled or destroyed it
    bool transitioned = false;
    // Transitions from any state come first, then the current state's own, in authored order. When neither
    // the state nor a parameter changed since the last look, none of them held then and only the passing of
    // an exit time can make one hold now.
    const Binding::StateInfo& info = m_binding->states[m_stateIndex];
    const std::vector<const Route*>& routes = m_recheck ? info.candidates : info.timed;
    m_recheck = false;
    for (const Route* t : routes) {
        if (!ConditionsHold(*t, current)) continue;
        for (size_t slot : t->triggers) m_values[slot].b = false;
        Enter(t->target, 0.0);
        transitioned = true;
        break;
    }
    // After a transition the new state's own transitions may hold at once: look again next frame (unless
    // entering found it quiet).
    m_dirty = transitioned && !m_quietValid;
    if (!transitioned) {
        m_quietImmediate = false;
        m_quietUntil = NextInState(m_quietImmediate);
        m_quietValid = true;
        MapQuietTimes();
    }
}

void Animator::MapQuietTimes() {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const double rate = static_cast<double>(m_speed) * m_state->speed;
    m_stopped = rate <= 0.0;
    if (rate <= 0.0) {
        m_dueAt = kNever;
        m_skipUntil = -kNever;
        return;
    }
    if (!std::isfinite(m_quietUntil)) {
        m_dueAt = kNever;
        m_skipUntil = m_quietImmediate ? -kNever : kNever;
        return;
    }
    m_dueAt = m_baseClock + (m_quietUntil - m_baseStateTime) / rate;
    // A wider margin than the step's own test, so that rounding on the way to engine time cannot let a step
    // through that the test would have taken.
    m_skipUntil =
        m_quietImmediate ? -kNever : m_baseClock + (m_quietUntil - 4.0 * kTimeTolerance - m_baseStateTime) / rate;
}

double Animator::NextInState(bool& immediate) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    double next = kNever;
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
    const std::vector<float>& exitTimes = m_binding->states[m_stateIndex].exitTimes;
    if (!exitTimes.empty() && (!clip || clip->length <= 0.0f)) {
        immediate = true;
    } else {
        for (const float exitTime : exitTimes) {
            const double at = static_cast<double>(exitTime) * clip->length;
            if (at > m_lastStateTime + kTimeTolerance) next = std::min(next, at);
        }
    }
    return next;
}

double Animator::FindNextDue(bool& immediate) const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!m_state || !m_controller || !m_binding || !isActiveAndEnabled()) return kNever;
    if (m_dirty) immediate = true;
    const double rate = static_cast<double>(m_speed) * m_state->speed;
    if (rate <= 0.0) return kNever;
    const double next = NextInState(immediate);
    if (!std::isfinite(next)) return kNever;
    return m_baseClock + (next - m_baseStateTime) / rate;
}

} // namespace plat
