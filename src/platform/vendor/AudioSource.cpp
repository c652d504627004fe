/*
 * Derives the play position from the time passed since Play instead of advancing it each frame, so
 * a source needs no update call. The mixer state beside it is independent: a fixed set of names
 * whose values can change.
 */
#include "platform/vendor/AudioSource.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace plat {

void AudioSource::Play() {
    m_playing = true;
    m_startedAt = Time::unscaledTime();
}

void AudioSource::Stop() {
    m_playing = false;
}

double AudioSource::Elapsed() const {
    // Two seconds at pitch 1.5 give 3 seconds of clip. A negative pitch is held at 0.
    return std::max(0.0, (Time::unscaledTime() - m_startedAt) * static_cast<double>(pitch));
}

bool AudioSource::isPlaying() const {
    // m_playing stays set when a one-shot runs out; the comparison with the length is what ends
    // it.
    if (!m_playing || !clip) return false;
    return loop || Elapsed() < static_cast<double>(clip->length());
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double length = clip->length();
    const double t = Elapsed();
    // A looping clip of 2.5 seconds is at 1.0 after 6 seconds. The length check avoids fmod by
    // zero, which gives NaN.
    return static_cast<float>(loop && length > 0.0 ? std::fmod(t, length) : t);
}

AudioMixerState::AudioMixerState(const AudioMixer& mixer, const std::vector<std::string>& exposedParameters) {
    for (const auto& g : mixer.groups())
        if (g != "Master") m_groups.push_back(g);
    for (const auto& p : exposedParameters) m_parameters[p] = 0.0f;
}

bool AudioMixerState::HasGroup(const std::string& name) const {
    return std::find(m_groups.begin(), m_groups.end(), name) != m_groups.end();
}

bool AudioMixerState::SetFloat(const std::string& name, float value) {
    auto it = m_parameters.find(name);
    // Uses find, since operator[] would add the unknown name as a new parameter.
    if (it == m_parameters.end()) return false;
    it->second = value;
    return true;
}

std::optional<float> AudioMixerState::GetFloat(const std::string& name) const {
    auto it = m_parameters.find(name);
    if (it == m_parameters.end()) return std::nullopt;
    return it->second;
}

} // namespace plat
