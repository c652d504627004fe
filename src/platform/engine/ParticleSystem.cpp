/*
 * Derives playback from the engine clock when asked, with no per-frame update: Play stores a start
 * time, and isPlaying and time measure Now against it. Play, Stop, Pause and Clear each pass a
 * lambda to ForTree, which applies it to this system or its whole tree. m_playing stays set after
 * a one-shot runs out, so isPlaying decides, not the flag.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Time.h"

#include <cmath>

namespace plat {

double ParticleSystem::Now() const {
    return m_unscaled ? Time::unscaledTime() : Time::time();
}

template <class F> void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) {
        f(*this);
        return;
    }
    // A burst plays its tree each time it is taken from its pool; the tree itself seldom changes.
    if (!m_tree.valid || m_tree.changes != detail::g_treeChanges) {
        m_tree.systems = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
        m_tree.changes = detail::g_treeChanges;
        m_tree.valid = true;
    }
    for (ParticleSystem* ps : m_tree.systems) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.m_paused) {
            ps.m_paused = false;
            ps.m_playing = true;
            // Moves the start so the pause does not count: paused after 2 s and resumed at clock
            // 10, it becomes 8.
            ps.m_startClock = ps.Now() - ps.m_pausedAt;
            return;
        }
        // A one-shot past its end falls through here and starts anew, counting as another play.
        if (ps.isPlaying()) return;
        ps.m_playing = true;
        ps.m_startClock = ps.Now();
        ++ps.m_playCount;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.m_playing = false;
        ps.m_paused = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (!ps.isPlaying()) return;
        ps.m_pausedAt = ps.Now() - ps.m_startClock;
        ps.m_paused = true;
        ps.m_playing = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.m_playCount = 0; });
}

bool ParticleSystem::isPlaying() const {
    if (!m_playing) return false;
    if (m_loop) return true;
    return Now() - m_startClock < static_cast<double>(m_startDelay) + static_cast<double>(m_duration);
}

float ParticleSystem::time() const {
    if (m_paused) return static_cast<float>(m_pausedAt);
    if (!m_playing) return 0.0f;
    // Negative during the start delay, which reads as 0. Looping with a duration of 2, 5 s played
    // reads as 1.
    const double played = Now() - m_startClock - m_startDelay;
    if (played <= 0.0) return 0.0f;
    if (m_loop && m_duration > 0.0f) return static_cast<float>(std::fmod(played, static_cast<double>(m_duration)));
    return static_cast<float>(played < m_duration ? played : m_duration);
}

void ParticleSystem::OnEnable() {
    if (m_playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Dropping the pause too means a later Play starts from zero instead of resuming.
    m_playing = false;
    m_paused = false;
}

} // namespace plat
