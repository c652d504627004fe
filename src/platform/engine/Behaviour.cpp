/*
 * Ties a behaviour's enabled flag and its routines to the engine. Flag changes become enable or
 * disable calls on the engine, and routines run in the scheduler with this behaviour as their
 * owner. The handles in m_routines are how stopping and destruction find them again.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/sys/Log.h"

namespace plat {

Behaviour::Behaviour(const Behaviour& other)
    : Component(other), m_enabled(other.m_enabled), m_hasUpdate(other.m_hasUpdate),
      m_hasLateUpdate(other.m_hasLateUpdate) {
    // Component's copy constructor does not carry this pointer over; left null, AsBehaviour would
    // make the engine treat the copy as a plain component.
    m_behaviour = this;
}

Behaviour::~Behaviour() {
    // A routine that destroyed its own object is still on the stack; it must not reach back here when it ends.
    if (!m_routines.empty()) {
        if (Engine* engine = Engine::CurrentOrNull()) engine->scheduler().DetachOwner(m_routines);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    GameObject* go = gameObject();
    // Before Awake or on an inactive object only the flag changes; the engine's WakeBehaviour
    // reads it later to decide whether OnEnable follows.
    if (!go || !go->activeInHierarchy() || !m_awake) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        engine.EnableBehaviour(this);
    } else {
        // False leaves the routines running: they stop with the object's deactivation, not with
        // this flag.
        engine.DisableBehaviour(this, false);
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
        return {};
    }
    if (!routine.valid()) return {};
    return Engine::Current().scheduler().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    RoutineScheduler& scheduler = Engine::Current().scheduler();
    if (scheduler.OwnerOf(handle) == this) scheduler.Stop(handle); // only this behaviour's routines
}

void Behaviour::StopAllCoroutines() {
    // Leaving early also keeps Engine::Current from creating a default engine just to stop
    // nothing.
    if (m_routines.empty()) return;
    Engine::Current().scheduler().StopEach(m_routines);
}

} // namespace plat
