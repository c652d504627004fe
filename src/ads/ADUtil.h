#pragma once
// ADUtil: the ad shows without the facade's counters and without the H5 check (the login ad uses them), the
// availability of the current units, and a highlighted log line. Main thread only.

#include <functional>
#include <string>

namespace game {

class ADUtil {
public:
    ADUtil() = delete;

    // A rewarded video: its reward counts the ad and runs `didReward`; a failure opens the toast and runs
    // `didFail`. Exactly one of the two runs.
    static void ShowVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail);
    // An interstitial: `didHide` runs once, after a close (counted) or a failure.
    static void ShowInterstitial(const std::string& sceneType, std::function<void()> didHide);
    // Whether the current rewarded or interstitial unit has an ad ready; false when there is no unit.
    static bool IsAvailable();
    static bool InterstitialIsAvailable();
    static void ShowLog(const std::string& text);
};

} // namespace game
