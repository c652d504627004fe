/*
 * Forwards shows to the counted functions and answers availability from Ad's current units.
 */
#include "ads/ADUtil.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "framework/GameLogger.h"

#include <utility>

namespace game {

void ADUtil::ShowVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail) {
    ShowCountedVideo(sceneType, std::move(didReward), std::move(didFail));
}

void ADUtil::ShowInterstitial(const std::string& sceneType, std::function<void()> didHide) {
    // The outcome flag is dropped, so a close and a failure look the same to the caller.
    ShowCountedInterstitial(sceneType, [didHide = std::move(didHide)](bool) {
        if (didHide) didHide();
    });
}

bool ADUtil::IsAvailable() {
    // Asks the current unit only, not the whole list that Ad::ShowVideo picks from.
    auto* unit = Tarnwick::Ad::RewardVideo();
    return unit != nullptr && unit->IsAvailable();
}

bool ADUtil::InterstitialIsAvailable() {
    auto* unit = Tarnwick::Ad::Interstitial();
    return unit != nullptr && unit->IsAvailable();
}

void ADUtil::ShowLog(const std::string& text) { GameLogger::LogYellow(text); }

} // namespace game
