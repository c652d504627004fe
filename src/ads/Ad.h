#pragma once
// Ad: the ad orchestrator. At start-up it starts the three networks and creates the units that the SDK settings,
// the "Mediation" strategy and the "ADThrottle" configuration ask for, as their answers arrive; it keeps them in
// a rewarded and an interstitial list (creation order, only ever appended to). For each show it asks every unit
// of the list for its value at the placement and shows the best (ties keep the earlier unit); a rewarded show that
// fails falls back to an interstitial that pays when it closes. It also reports impression revenue and keeps the
// show counters (the revenue side lives in AdRevenue.cpp).
//
// For the game's facade (AdManager, ADUtil): Show (format, placement, one result callback) below is the one call
// it needs; ShowVideo / ShowInterstitial are the two-callback forms. Every show answers exactly once, on the main
// thread, possibly before it returns.
//
// Main thread only, except OnInitialized (the Bigo Ads start-up notice), which may come from any thread.
//
// Sections: 1. Start-up  2. Selection and shows  3. Revenue and counters  4. Tests

#include "ads/AdInfoExtra.h"
#include "ads/iAd.h"
#include "platform/engine/Behaviour.h"
#include "platform/vendor/MaxSdk.h"
#include "sdk/backend/StrategyNet.h"
#include "sdk/device/ThrottleConfig.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class Ad final : public plat::Behaviour {
public:
    static constexpr const char* kHostName = "Ad";
    static constexpr const char* kMediationCode = "Mediation";
    static constexpr const char* kThrottleCode = "ADThrottle";
    static constexpr const char* kNotInitialized = "广告模块还未初始化！";

    // ---- 1. Start-up
    // Starts NetMarvel (nmKey), and with an ad key (maxAppKey or ironSourceAppKey) the host object, MAX and the
    // "Mediation" strategy request. Once per process; a second call does nothing.
    static void Init();
    void InitMax();
    void InitMediation();
    // Bigo Ads has started (any thread): its units are made on the main thread.
    static void OnInitialized();
    // The NetMarvel pair of units over `config`.
    static void initNetMarvelUnit(ThrottleConfig config);
    // The throttled MAX units from the strategy's text, or when it is empty from the game service's "ADThrottle".
    static void StartThrottle(const std::optional<std::string>& config);
    static void InitThrottle(const std::string& config);
    // The strategy reply of "Mediation" (also what tests feed in).
    void OnMediationFetched(bool success, const StrategyNet::StrategyList& list);

    // ---- 2. Selection and shows
    static std::shared_ptr<iRewardVideoAd> GetRewardVideoAd(const std::string& scene);
    static std::shared_ptr<iInterstitialAd> GetInterstitialAd(const std::string& scene);
    // A rewarded ad: exactly one of didReward or didFail.
    static void ShowVideo(const std::string& sceneType, std::function<void()> didReward,
                          std::function<void()> didFail);
    // An interstitial: exactly one of didHide or didFailed.
    static void ShowInterstitial(const std::string& sceneType, std::function<void()> didHide,
                                 std::function<void()> didFailed);
    static void ShowOpenAd(const std::string& sceneType, std::function<void()> didHide,
                           std::function<void()> didFailed);

    enum class Format { RewardedVideo, Interstitial, AppOpen };
    enum class Result { Rewarded, Closed, Failed };
    // One show by placement and format; `done` hears Rewarded (a rewarded ad paid), Closed (an interstitial or
    // open ad closed) or Failed, exactly once.
    static void Show(Format format, const std::string& placement, std::function<void(Result)> done);

    // The current unit of each kind; nullptr (and an error log) when there is none.
    static iInterstitialAd* Interstitial();
    static iRewardVideoAd* RewardVideo();
    static iInterstitialAd* OpenAd();
    static iBannerAds* Banner();
    static bool isInitialized() { return _isInitialized; }
    // Did a full-screen ad just cover the game (the anti-fraud signals ask on resume).
    static bool CheckBackFromAndroidActivity();
    // The pause notice to the Bigo Ads units.
    static void CheckBigoDisplayStatus(bool isPaused);
    static void ShowMaxMediationDebugger();
    void OnApplicationPause(bool paused) override;

    // ---- 3. Revenue and counters
    static void OnInsRevenuePaidEvent(const std::string& unitId, const plat::MaxAdInfo& info);
    static void OnVideoRevenuePaidEvent(const std::string& unitId, const plat::MaxAdInfo& info);
    static void OnBannerRevenuePaidEvent(const std::string& unitId, const plat::MaxAdInfo& info);
    // The six steps of one paid impression of `revenue` USD.
    static void ReportImpressionRevenue(const AdInfoExtra& ad, double revenue);
    static void SendMaxRevenueToFirebase(const AdInfoExtra& ad);
    static void CheckTaiChiTcpaAdRevenueEvent(double currentRevenue);
    static void CheckTaichiTroasFirebaseAdRevenueEvent(double currentRevenue);
    static void TrackKwaiValueToAF(double currentRevenue);
    static int ShowCount();
    static void SetShowCount(int n);
    static int DailyShowCount();
    static void SetDailyShowCount(int n);
    static double CurrentAdsLTV();
    static void SetCurrentAdsLTV(double v);
    static double PreviousAdsLTV();
    static void SetPreviousAdsLTV(double v);
    static double tRoasCache();
    static void SetRoasCache(double v);
    // A Bigo Ads or NetMarvel ad still showing at resume counts as closed (the SDK setting).
    static bool UsesAdSkin();

    // ---- 4. Tests
    static const std::vector<std::shared_ptr<iRewardVideoAd>>& rewardVideoAds() { return m_rewardVideoAds; }
    static const std::vector<std::shared_ptr<iInterstitialAd>>& interstitialAds() { return m_interstitialAds; }
    static const std::vector<ThrottleConfig>& throttleConfigs() { return m_throttleConfigs; }
    static Ad* instance() { return _instance; }
    const std::vector<ThrottleConfig>& mediations() const { return m_mediations; }
    // Appends a unit to a list as the start-up answers do (tests and benchmarks).
    static void Append(std::shared_ptr<iRewardVideoAd> unit) { m_rewardVideoAds.push_back(std::move(unit)); }
    static void Append(std::shared_ptr<iInterstitialAd> unit) { m_interstitialAds.push_back(std::move(unit)); }
    static void SetCurrent(std::shared_ptr<iRewardVideoAd> video, std::shared_ptr<iInterstitialAd> ins) {
        _rewardVideoAd = std::move(video);
        _interstitialAd = std::move(ins);
    }
    // Uses `thresholds` as the lifetime-value ladder instead of the login strategy's (tests).
    static void UseLTVThresholds(std::vector<double> thresholds);
    // Forgets every unit, list, flag and cached threshold (tests, and the login command between runs).
    static void Reset();

    void Awake() override;
    void OnDestroy() override;

private:
    static void AddMaxDefaultUnits();
    static void FetchThrottle();
    template <class Unit, class List> static std::shared_ptr<Unit> Pick(const List& list, const std::string& scene,
                                                                         const char* chosenLog);
    static ThrottleConfig DefaultConfig();
    static void ResetRevenueState();

    static std::vector<std::shared_ptr<iRewardVideoAd>> m_rewardVideoAds;
    static std::vector<std::shared_ptr<iInterstitialAd>> m_interstitialAds;
    static std::shared_ptr<iRewardVideoAd> _rewardVideoAd;
    static std::shared_ptr<iInterstitialAd> _interstitialAd;
    static std::shared_ptr<iInterstitialAd> _openAd;
    static std::shared_ptr<iBannerAds> _bannerAd;
    static std::vector<ThrottleConfig> m_throttleConfigs;
    static bool _isInitialized;
    static bool s_initCalled;
    static Ad* _instance;
    std::vector<ThrottleConfig> m_mediations;
};

} // namespace Tarnwick
