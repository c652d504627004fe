/*
 * Keeps the first manager as `instance` across scenes and drops later ones.
 */
#include "match3/data/SoundManager.h"

#include "platform/engine/GameObject.h"

namespace game {

void SoundManager::Awake() {
    if (instance.Get() && instance.Get() != this) {
        plat::Destroy(this);
        return;
    }
    instance = this;
    plat::DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    // A duplicate is destroyed too, and this test stops it from clearing the surviving manager's
    // reference.
    if (instance.Get() == this) instance = nullptr;
}

void SoundManager::AddSounds(const std::vector<std::string>&) {}
void SoundManager::RemoveSounds(const std::vector<std::string>&) {}
void SoundManager::PlaySound(const std::string&, bool) {}

void PlaySound::Play(const std::string&) {}

} // namespace game
