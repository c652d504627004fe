#pragma once
// AudioManager: the game's background music and sound effects by name. Sounds are the rows of the XML table
// "audioConfig" (the configuration bundle); a row's id is also the resource id of its clip, and the part of its
// name before the first "." is the name the game plays it by. Every sound plays into a group of the mixer
// (resource 39); the player's two switches (music, sound) mute by setting exposed mixer volumes to 0 or -80 dB and
// are stored as "bgmSwtch" and "soundSwtch" (1 on, the default). One audio source per name, made on first play.
// Main thread only.
//
// Sections: 1. Table rows  2. The table  3. Finish listener  4. The manager

#include "framework/Manager.h"
#include "framework/config/ConfigFile.h"
#include "framework/config/ConfigItem.h"
#include "framework/ports/UiSoundPort.h"
#include "platform/engine/Behaviour.h"
#include "platform/vendor/AudioSource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

// ---- 1. Table rows -------------------------------------------------------------------------------------------

class AudioCfgItem final : public ConfigItem {
public:
    int id = 0;
    std::string name;      // the clip's file name; its part before the first "." is the play name
    float volume = 0.0f;   // not used
    std::string soundType; // the mixer group
    std::string loop;      // "1" loops
    float intervalTime = 0.0f;

    std::string GetKey() const override { return std::to_string(id); }
    // The name up to its first ".".
    std::string PlayName() const;

protected:
    const Fields& GetFields() const override;
};

// ---- 2. The table --------------------------------------------------------------------------------------------

class AudioCfg {
public:
    // Reads "audioConfig"; a play name seen before is skipped with a warning.
    void Init();
    // The row by id, or null ("null == audioCfg, name: " + id).
    const AudioCfgItem* GetAudioCfg(int audioId) const;
    // The row by play name, or null ("no find AudioCfgItem name is " + name).
    const AudioCfgItem* GetAudioCfg(const std::string& audioName) const;

    std::unique_ptr<ConfigFile<AudioCfgItem>> m_audioCfg;
    std::map<std::string, const AudioCfgItem*> audioDic;
};

// ---- 3. Finish listener --------------------------------------------------------------------------------------

// Calls its callback once, on the first frame its source is no longer playing.
class AudioEventListener final : public plat::Behaviour {
public:
    void Init(plat::AudioSource* source) { audioSource = plat::Ref<plat::AudioSource>(source); }
    void AddFinishEvent(std::function<void()> cb) { finishCB = std::move(cb); }
    void RemoveFinishEvent() { finishCB = nullptr; }
    void Update() override;

    plat::Ref<plat::AudioSource> audioSource;
    std::function<void()> finishCB;
};

// ---- 4. The manager ------------------------------------------------------------------------------------------

class AudioManager final : public Manager {
public:
    static constexpr int kMixerResId = 39;
    static constexpr const char* kBgmSwitchKey = "bgmSwtch";
    static constexpr const char* kSoundSwitchKey = "soundSwtch";
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -80.0f;

    static AudioManager& instance();
    // Drops the manager with its sources' object (tests).
    static void Reset();

    // The root object, the mixer and its groups, the table, then the stored switches. Once.
    void Init();
    bool initialized() const { return m_initialized; }

    void PlayBgm(const std::string& audioName);
    void StopBgm(const std::string& audioName);
    void PlaySound(const std::string& audioName);
    void StopSound(const std::string& audioName);
    void DestroyBgm(const std::string& audioName) { DestroySource(audioName); }
    void DestroySound(const std::string& audioName) { DestroySource(audioName); }

    bool GetBgmSwitch() const;
    bool GetSoundSwitch() const;
    void SetBgmSwitch(bool isOpen);
    void SetSoundSwitch(bool isOpen);
    void ChangeBgmSwitch(bool isOpen);
    void ChangeSoundSwitch(bool isOpen);

    void SetFloat(const std::string& groupsName, float volume);
    // 0 for a parameter the mixer does not expose.
    float GetFloat(const std::string& groupsName) const;

    float GetAudioIntervalTime(int audioId) const;
    void SetPitch(const std::string& audioName, float pitch);
    // The clip's length in seconds, -1 when the name has no source.
    float GetAudioLength(const std::string& audioName) const;
    void AddAudioFinishEvent(const std::string& audioName, std::function<void()> cb);
    void RemoveAudioFinishEvent(const std::string& audioName);

    const std::string& curBgmName() const { return m_curBgmName; }
    // The source made for a play name, or null.
    plat::AudioSource* Source(const std::string& audioName) const;
    const plat::AudioMixerState& mixer() const { return m_mixer; }
    // One line for the UI dump: the music playing, the sounds playing and the four volumes.
    std::string Describe() const;
    const AudioCfg& audioCfg() const { return m_audioCfg; }

private:
    plat::AudioSource* TakeSource(const std::string& audioName);
    void DestroySource(const std::string& audioName);

    bool m_initialized = false;
    plat::Ref<plat::Transform> root;
    AudioCfg m_audioCfg;
    plat::AudioMixerState m_mixer;
    std::map<std::string, plat::Ref<plat::AudioSource>> audioClipObjDic;
    std::string m_curBgmName;
};

} // namespace game

namespace game {

// The framework's sound port over the audio manager (a button's click sound).
class AudioUiSound final : public UiSoundPort {
public:
    void PlaySound(const std::string& soundName) override { AudioManager::instance().PlaySound(soundName); }
    void StopSound(const std::string& soundName) override { AudioManager::instance().StopSound(soundName); }
};

} // namespace game
