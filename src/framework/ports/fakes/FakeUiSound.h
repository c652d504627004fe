#pragma once
// FakeUiSound: UiSoundPort that records every sound asked for, in order.

#include "framework/ports/UiSoundPort.h"

#include <string>
#include <vector>

namespace game {

class FakeUiSound final : public UiSoundPort {
public:
    void PlaySound(const std::string& soundName) override { played.push_back(soundName); }
    void StopSound(const std::string& soundName) override { stopped.push_back(soundName); }
    std::vector<std::string> played;
    std::vector<std::string> stopped;
};

} // namespace game
