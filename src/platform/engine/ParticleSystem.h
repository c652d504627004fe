#pragma once
// ParticleSystem: a particle burst or stream. Headless it emits nothing; it keeps the state the game reads: it
// plays for `duration` seconds of the engine clock (scaled, or unscaled when set) and then stops by itself unless
// it loops. Like the engine's, it starts when its object becomes active when playOnAwake is set, and playing or
// stopping it also plays or stops the particle systems below it by default. Main thread only.

#include "platform/engine/Behaviour.h"

#include <cstdint>
#include <vector>

namespace plat {

class ParticleSystem : public Behaviour {
public:
    // Settings of the main module.
    float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds < 0.0f ? 0.0f : seconds; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool on) { m_playOnAwake = on; }
    float startDelay() const { return m_startDelay; }
    void SetStartDelay(float seconds) { m_startDelay = seconds < 0.0f ? 0.0f : seconds; }
    bool useUnscaledTime() const { return m_unscaled; }
    void SetUseUnscaledTime(bool on) { m_unscaled = on; }
    // The speed (units per second) and lifetime (seconds) new particles start with.
    float startSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    float startLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds < 0.0f ? 0.0f : seconds; }

    // Starts (or restarts, after a stop) from time 0; resumes when paused.
    void Play(bool withChildren = true);
    // Stops emitting; isPlaying reads false at once.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes the live particles (counted only: the number of Play calls since the last Clear).
    void Clear(bool withChildren = true);

    // Playing and not yet past delay + duration (a looping system plays until stopped).
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !isPlaying() && !m_paused; }
    // Seconds played in the present cycle.
    float time() const;
    // Bursts started since the last Clear (tests read this to see that an effect was played).
    int playCount() const { return m_playCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // The particle systems of this one's object and the objects below it (inactive ones included), depth first,
    // as last collected, with the scene's tree change count then; a copy starts empty.
    struct TreeList {
        std::vector<ParticleSystem*> systems;
        uint64_t changes = 0;
        bool valid = false;
        TreeList() = default;
        TreeList(const TreeList&) {}
        TreeList& operator=(const TreeList&) {
            systems.clear();
            valid = false;
            return *this;
        }
    };

    double Now() const;
    template <class F> void ForTree(bool withChildren, F&& f);

    float m_duration = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = true;
    float m_startDelay = 0.0f;
    bool m_unscaled = false;
    float m_startSpeed = 5.0f;
    float m_startLifetime = 5.0f;

    bool m_playing = false;
    bool m_paused = false;
    double m_startClock = 0.0; // engine time at which the present cycle started
    double m_pausedAt = 0.0;   // seconds played when paused
    int m_playCount = 0;
    TreeList m_tree;
};

} // namespace plat
