#pragma once
// Behaviour: a component with lifecycle hooks, run by the engine's frame loop, that can own routines.
//
// Hooks, in the order the engine calls them:
//   Awake       when the object is first active (at once from AddComponent/Instantiate/SetActive)
//   OnEnable    after Awake, and whenever the behaviour becomes enabled on an active object
//   Start       at the start of the first frame after it was enabled
//   Update      every frame (only behaviours that override it are called)
//   LateUpdate  every frame, after routines, tweens and animators
//   OnDisable   when disabled or its object deactivated or destroyed
//   OnDestroy   when destroyed (only if it was ever awake)
// Application notices (pause, focus, quit) reach every behaviour on an active object, enabled or not. An
// exception that escapes a hook is logged and the frame goes on.

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct AnimationEvent;

class Behaviour : public Component {
public:
    Behaviour() { m_behaviour = this; }
    // A copy keeps `enabled` and the hook flags; it has not woken, started or run any routine.
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const {
        return m_enabled && gameObject() && gameObject()->activeInHierarchy() && !IsDestroyRequested();
    }

    // Starts `routine` on this behaviour: its first step runs now, up to its first wait. On an inactive object
    // nothing starts (logged) and the handle reads as not running.
    RoutineHandle StartCoroutine(Routine routine);
    // Stops a routine of this behaviour (ended or foreign handles do nothing). A routine that stops itself
    // ends when it next suspends.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // True when the engine must step every frame while this behaviour is enabled on an active object. By
    // default: when the type overrides Update or LateUpdate (known after its first frame; until then assumed).
    virtual bool NeedsEveryFrame() const { return m_hasUpdate || m_hasLateUpdate; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base forms record that they are not overridden, so the engine stops calling them after the first
    // frame; an override must not call them.
    virtual void Update() { m_hasUpdate = false; }
    virtual void LateUpdate() { m_hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    // An animation event raised by an animator on the same object (see Animator).
    virtual void OnAnimationEvent(const AnimationEvent& event) { (void)event; }

private:
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;

    bool m_enabled = true;
    bool m_awake = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_registered = false;
    // Cleared by the base Update/LateUpdate the first time they run: the type does not override them.
    bool m_hasUpdate = true;
    bool m_hasLateUpdate = true;
    size_t m_engineIndex = 0;
    uint64_t m_serial = 0;  // its place in the order the engine came to know behaviours (from 1)
    bool m_stepping = false; // in the engine's list of behaviours it steps each frame
    std::vector<RoutineHandle> m_routines;
};

} // namespace plat
