#pragma once
// A recording AdFacadePort: counters as set, every show recorded; a show succeeds or fails as told, at once.

#include "ads/ports/AdFacadePort.h"

#include <vector>

namespace game {

class FakeAdFacade final : public AdFacadePort {
public:
    int adCount = 1;
    int insCount = 1;
    bool videoSucceeds = true;
    std::vector<std::string> shows; // "ins <scene>" / "video <scene>"

    int showAdCount() const override { return adCount; }
    int showInsCount() const override { return insCount; }
    void ShowAdInterstitial(const std::string& sceneType, std::function<void()> didHide) override {
        shows.push_back("ins " + sceneType);
        if (didHide) didHide();
    }
    void ShowAdVideo(const std::string& sceneType, std::function<void()> didReward,
                     std::function<void()> didFail) override {
        shows.push_back("video " + sceneType);
        if (videoSucceeds && didReward) didReward();
        if (!videoSucceeds && didFail) didFail();
    }
};

} // namespace game
