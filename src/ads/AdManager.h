#pragma once
// AdManager: the game's placement facade over the ad orchestrator. Before a rewarded video or an interstitial it
// asks the H5 waterfall whether a page stands in for the ad; otherwise it shows the ad, counts every completed ad
// for the withdrawal tasks (WithdrawMgr::AddAd), opens the toast when a rewarded video is unavailable, and keeps
// three request counters that the H5 replacement rule reads. ADUtil (ADUtil.h) is the same without counters and
// without the H5 check. Main thread only.
//
// Every show answers exactly once: a video with its reward or its failure action, an interstitial with its hide
// action (after a close and after a failure alike), whoever answers (the network or an H5 page).

#include "framework/Manager.h"

#include <functional>
#include <string>

namespace game {

// The toast of an unavailable rewarded video.
inline constexpr const char* kNoAdAvailable = "No Ad Available. Please check back later.";

class AdManager final : public Manager {
public:
    // The process-wide facade, made on first use with its counters at 0.
    static AdManager& instance();
    // The game loader's start: the three counters to 1.
    static void Init();

    // A rewarded video with the H5 check; the counters rise after the request.
    static void ShowVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail);
    // A rewarded video without the H5 check; the counters rise before the request.
    static void ShowAdVideo(const std::string& sceneType, std::function<void()> didReward,
                            std::function<void()> didFail);
    // An interstitial with the H5 check; `didHide` runs once when it closed or could not be shown.
    static void ShowInterstitial(const std::string& sceneType, std::function<void()> didHide);
    // An interstitial without the H5 check.
    static void ShowAdInterstitial(const std::string& sceneType, std::function<void()> didHide);
    // The same, telling whether the ad was shown to its close (true) or failed (false), for callers that pay only
    // for a shown ad.
    static void ShowAdInterstitialResult(const std::string& sceneType, std::function<void(bool shown)> done);

    // Forgets the facade (tests).
    static void Reset();

    int showAdCount = 0;    // rewarded and interstitial requests
    int showVideoCount = 0; // rewarded requests
    int showInsCount = 0;   // interstitial requests

private:
    static void LogVideo(const std::string& sceneType);
    static void LogInterstitial(const std::string& sceneType);
};

// The orchestrator's shows as the facade and ADUtil make them: a video's reward counts the ad and runs
// `didReward`; its failure opens the toast and runs `didFail`; an interstitial's close counts the ad. Each
// answers once.
void ShowCountedVideo(const std::string& sceneType, std::function<void()> didReward, std::function<void()> didFail);
void ShowCountedInterstitial(const std::string& sceneType, std::function<void(bool shown)> done);

} // namespace game
