#pragma once
// AudioSource: the stand-in for the engine's audio player on a scene object. It holds a clip, whether it loops,
// the mixer group it plays into and its pitch, and keeps the play position on the unscaled clock; nothing is
// heard. A one-shot clip stops by itself once its length has passed (a clip of length 0 at once).
// AudioMixerState: one mixer's groups and exposed volume parameters (dB); the audio manager sets them to mute.
// Main thread only.

#include "platform/assets/Asset.h"
#include "platform/engine/Behaviour.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class AudioSource final : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    std::string outputAudioMixerGroup; // the group's name
    float pitch = 1.0f;

    // Plays from the start (a playing source restarts).
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (wrapped for a looping clip); 0 when stopped.
    float time() const;
    // The clip's length in seconds, 0 without a clip.
    float ClipLength() const { return clip ? clip->length() : 0.0f; }

private:
    double Elapsed() const;
    bool m_playing = false;
    double m_startedAt = 0.0;
};

class AudioMixerState {
public:
    AudioMixerState() = default;
    // The groups of `mixer` (all but the root "Master") and the exposed parameters, each at 0 dB.
    AudioMixerState(const AudioMixer& mixer, const std::vector<std::string>& exposedParameters);

    const std::vector<std::string>& groups() const { return m_groups; }
    bool HasGroup(const std::string& name) const;
    // False for a parameter the mixer does not expose (nothing changes).
    bool SetFloat(const std::string& name, float value);
    std::optional<float> GetFloat(const std::string& name) const;
    const std::map<std::string, float>& parameters() const { return m_parameters; }

private:
    std::vector<std::string> m_groups;
    std::map<std::string, float> m_parameters;
};

} // namespace plat
