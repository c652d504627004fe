/*
 * Plays music and sounds by name, building an audio source for a name the first time it is played
 * and reusing it afterwards. Init must run first, as it creates the root object, the mixer state
 * and the name table that later calls rely on. Playing goes through TakeSource, which may create a
 * source, while stopping, pitch, length and finish events use Source, which only looks one up. The
 * two switches are read from the preferences and act on mixer volumes, not on the sources.
 */
#include "screens/AudioManager.h"

#include "framework/GameLogger.h"
#include "framework/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/InstanceHolder.h"
#include "platform/sys/Prefs.h"

#include <fmt/format.h>

namespace game {

namespace {

// The exposed volumes of the mixer, by switch.
constexpr const char* kBgmParams[] = {"BGMVolume", "OhterBGMVolume"};
constexpr const char* kSoundParams[] = {"RewardVolume", "SoundEffectVolume"};

// Init hands this combined list to the mixer state, so a name added to either array is both
// exposed and driven by that array's switch.
std::vector<std::string> ExposedParameters() {
    std::vector<std::string> all;
    for (const char* p : kBgmParams) all.emplace_back(p);
    for (const char* p : kSoundParams) all.emplace_back(p);
    return all;
}

} // namespace

// ---- Table ---------------------------------------------------------------------------------------------------

std::string AudioCfgItem::PlayName() const {
    // Without a dot, find returns npos and substr keeps the whole name. "click.v2.mp3" gives
    // "click".
    return name.substr(0, name.find('.'));
}

const ConfigItem::Fields& AudioCfgItem::GetFields() const {
    static const Fields fields = Fields()
                                     .Add("id", &AudioCfgItem::id)
                                     .Add("name", &AudioCfgItem::name)
                                     .Add("volume", &AudioCfgItem::volume)
                                     .Add("soundType", &AudioCfgItem::soundType)
                                     .Add("loop", &AudioCfgItem::loop)
                                     .Add("intervalTime", &AudioCfgItem::intervalTime);
    return fields;
}

void AudioCfg::Init() {
    m_audioCfg = std::make_unique<ConfigFile<AudioCfgItem>>("audioConfig");
    // audioDic points at rows handed out by m_audioCfg, so the old entries must go whenever that
    // table is replaced.
    audioDic.clear();
    for (const AudioCfgItem* item : m_audioCfg->Items()) {
        const std::string playName = item->PlayName();
        // "click.mp3" and "click.ogg" share the play name "click"; the row read first keeps it.
        if (audioDic.count(playName) != 0) {
            GameLogger::LogWarning("error: same name audio. name is" + item->name);
            continue;
        }
        audioDic.emplace(playName, item);
    }
}

const AudioCfgItem* AudioCfg::GetAudioCfg(int audioId) const {
    const AudioCfgItem* item = m_audioCfg ? m_audioCfg->GetItem(std::to_string(audioId)) : nullptr;
    if (item == nullptr) GameLogger::LogError("null == audioCfg, name: " + std::to_string(audioId));
    return item;
}

const AudioCfgItem* AudioCfg::GetAudioCfg(const std::string& audioName) const {
    auto it = audioDic.find(audioName);
    if (it == audioDic.end()) {
        GameLogger::LogWarning("no find AudioCfgItem name is " + audioName);
        return nullptr;
    }
    return it->second;
}

// ---- Listener ------------------------------------------------------------------------------------------------

void AudioEventListener::Update() {
    if (!audioSource || !finishCB || audioSource->isPlaying()) return;
    // The callback is moved out and the member cleared before the call, so a callback that
    // registers a new finish event does not have it wiped afterwards. One added while the source
    // is already stopped runs on the next Update.
    auto cb = std::move(finishCB);
    finishCB = nullptr;
    cb();
}

// ---- Manager -------------------------------------------------------------------------------------------------

AudioManager& AudioManager::instance() {
    return plat::InstanceHolder<AudioManager>::Get();
}

void AudioManager::Reset() {
    plat::InstanceHolder<AudioManager>::Reset();
}

void AudioManager::Init() {
    if (m_initialized) return;
    m_initialized = true;
    auto* rootObject = plat::GameObject::Create("AudioManager");
    plat::DontDestroyOnLoad(rootObject);
    root = plat::Ref<plat::Transform>(rootObject->transform());
    auto mixer = ResourceManager::instance().Instantiate<plat::AudioMixer>(kMixerResId);
    if (mixer) {
        m_mixer = plat::AudioMixerState(*mixer, ExposedParameters());
    } else {
        GameLogger::LogError("AudioManager: no audio mixer (resource 39); sounds play without groups");
        m_mixer = plat::AudioMixerState(plat::AudioMixer("", {}), ExposedParameters());
    }
    m_audioCfg.Init();
    // The switches come last because they write into m_mixer, which must be set up by then.
    ChangeBgmSwitch(GetBgmSwitch());
    ChangeSoundSwitch(GetSoundSwitch());
}

plat::AudioSource* AudioManager::Source(const std::string& audioName) const {
    auto it = audioClipObjDic.find(audioName);
    return it == audioClipObjDic.end() ? nullptr : it->second.Get();
}

// Returns the existing source or builds one from the table row, with the row's id as the clip's
// resource id. An unknown name gives null and creates nothing. A missing mixer group is only
// logged, and the source is still made.
plat::AudioSource* AudioManager::TakeSource(const std::string& audioName) {
    if (plat::AudioSource* source = Source(audioName)) return source;
    const AudioCfgItem* item = m_audioCfg.GetAudioCfg(audioName);
    if (item == nullptr) return nullptr;
    auto* object = plat::GameObject::Create(item->name, root.Get());
    auto* source = object->AddComponent<plat::AudioSource>();
    source->clip = ResourceManager::instance().Instantiate<plat::AudioClip>(item->id);
    source->loop = item->loop == "1";
    if (!m_mixer.HasGroup(item->soundType))
        GameLogger::LogWarning("AudioManager: no mixer group " + item->soundType + " for " + item->name);
    source->outputAudioMixerGroup = item->soundType;
    audioClipObjDic[audioName] = plat::Ref<plat::AudioSource>(source);
    return source;
}

void AudioManager::PlayBgm(const std::string& audioName) {
    if (audioName == m_curBgmName) return;
    if (plat::AudioSource* current = Source(m_curBgmName)) current->Stop();
    plat::AudioSource* source = TakeSource(audioName);
    if (source == nullptr) return;
    source->Play();
    m_curBgmName = audioName;
}

void AudioManager::StopBgm(const std::string& audioName) {
    plat::AudioSource* source = Source(audioName);
    if (source == nullptr) {
        GameLogger::LogWarning("StopBgm no find audioName:" + audioName);
        return;
    }
    source->Stop();
    // PlayBgm returns early for the current name, so clearing it lets the same track be started
    // again.
    m_curBgmName.clear();
}

void AudioManager::PlaySound(const std::string& audioName) {
    if (plat::AudioSource* source = TakeSource(audioName)) source->Play();
}

void AudioManager::StopSound(const std::string& audioName) {
    plat::AudioSource* source = Source(audioName);
    if (source == nullptr) {
        GameLogger::LogWarning("StopSound no find audioName:" + audioName);
        return;
    }
    source->Stop();
}

// The finish listener sits on the same game object, so a callback still waiting is lost with it.
// Clearing the current music name lets PlayBgm build a fresh source later.
void AudioManager::DestroySource(const std::string& audioName) {
    auto it = audioClipObjDic.find(audioName);
    if (it == audioClipObjDic.end()) return;
    if (it->second) plat::Destroy(it->second->gameObject());
    audioClipObjDic.erase(it);
    if (audioName == m_curBgmName) m_curBgmName.clear();
}

// Music is on until a choice has been stored, and a stored value other than 1 reads as off.
bool AudioManager::GetBgmSwitch() const {
    return plat::Prefs::Current().GetInt(kBgmSwitchKey, 1) == 1;
}

bool AudioManager::GetSoundSwitch() const {
    return plat::Prefs::Current().GetInt(kSoundSwitchKey, 1) == 1;
}

void AudioManager::SetBgmSwitch(bool isOpen) {
    plat::Prefs::Current().SetInt(kBgmSwitchKey, isOpen ? 1 : 0);
    ChangeBgmSwitch(GetBgmSwitch());
}

void AudioManager::SetSoundSwitch(bool isOpen) {
    plat::Prefs::Current().SetInt(kSoundSwitchKey, isOpen ? 1 : 0);
    ChangeSoundSwitch(GetSoundSwitch());
}

// Turning music off only lowers the volume. The source keeps playing silently, so switching back
// on does not start the track over.
void AudioManager::ChangeBgmSwitch(bool isOpen) {
    for (const char* p : kBgmParams) SetFloat(p, isOpen ? kOnDb : kOffDb);
}

void AudioManager::ChangeSoundSwitch(bool isOpen) {
    for (const char* p : kSoundParams) SetFloat(p, isOpen ? kOnDb : kOffDb);
}

void AudioManager::SetFloat(const std::string& groupsName, float volume) {
    if (!m_mixer.SetFloat(groupsName, volume)) GameLogger::LogWarning("AudioManager: no mixer parameter " + groupsName);
}

float AudioManager::GetFloat(const std::string& groupsName) const {
    // The fallback equals kOnDb, so a missing parameter reads the same as one that is switched on.
    return m_mixer.GetFloat(groupsName).value_or(0.0f);
}

float AudioManager::GetAudioIntervalTime(int audioId) const {
    const AudioCfgItem* item = m_audioCfg.GetAudioCfg(audioId);
    return item ? item->intervalTime : 0.0f;
}

// Has no effect before the first play, and the pitch is not remembered for a source made later.
void AudioManager::SetPitch(const std::string& audioName, float pitch) {
    if (plat::AudioSource* source = Source(audioName)) source->pitch = pitch;
}

float AudioManager::GetAudioLength(const std::string& audioName) const {
    plat::AudioSource* source = Source(audioName);
    return source ? source->ClipLength() : -1.0f;
}

// The name must have been played first, otherwise the callback is dropped without a call. Each
// source has one listener with room for one callback, so a second registration replaces the first.
void AudioManager::AddAudioFinishEvent(const std::string& audioName, std::function<void()> cb) {
    plat::AudioSource* source = Source(audioName);
    if (source == nullptr) return;
    auto* listener = source->gameObject()->GetComponent<AudioEventListener>();
    if (listener == nullptr) {
        listener = source->gameObject()->AddComponent<AudioEventListener>();
        listener->Init(source);
    }
    listener->AddFinishEvent(std::move(cb));
}

void AudioManager::RemoveAudioFinishEvent(const std::string& audioName) {
    plat::AudioSource* source = Source(audioName);
    if (source == nullptr) return;
    if (auto* listener = source->gameObject()->GetComponent<AudioEventListener>()) listener->RemoveFinishEvent();
}

std::string AudioManager::Describe() const {
    std::string playing;
    for (const auto& [name, source] : audioClipObjDic) {
        // The current music is left out because it has its own field. With "win" and "click"
        // playing, the map's order gives "click,win".
        if (!source || !source->isPlaying() || name == m_curBgmName) continue;
        playing += (playing.empty() ? "" : ",") + name;
    }
    return fmt::format("audio music={} sounds={} BGMVolume={} OhterBGMVolume={} RewardVolume={} SoundEffectVolume={}",
                       m_curBgmName.empty() ? "-" : m_curBgmName, playing.empty() ? "-" : playing,
                       GetFloat("BGMVolume"), GetFloat("OhterBGMVolume"), GetFloat("RewardVolume"),
                       GetFloat("SoundEffectVolume"));
}

} // namespace game
