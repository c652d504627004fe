#pragma once
// AdUnit: what every full-screen wrapper (rewarded, interstitial, app-open; MAX, Bigo Ads, NetMarvel) does the
// same way, so the eight wrapper classes hold only their network's calls: one ad kept loaded (a load at set-up,
// after every close and failed show, and a retry after 2, 4, ... 64 s of real time on the engine clock when a
// load fails, one pending retry at most), the value rule, the throttle counters, click counting, the funnel and
// revenue reports, and the settlement of each show.
//
// Settlement: every show ends in exactly one result for its caller. A rewarded show pays (didReward) only when
// its network reported the reward, whether the reward comes before or after the close; a close without it waits
// `RewardGraceSeconds` for a late reward and then fails (didFail). An interstitial or open show ends in didHide
// at its close, or didFail. Network notices of an older load or show, or of a unit that is gone, are ignored.
//
// Threads: a network that calls back on its own thread hands each notice to the main thread through
// plat::MainThreadQueue (PostToMain) before anything here runs. Main thread only otherwise.

#include "ads/iAd.h"
#include "sdk/device/AdThrottle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tarnwick {

class AdUnit : public virtual iAd, public std::enable_shared_from_this<AdUnit> {
public:
    // What is fixed per wrapper class.
    struct Traits {
        const char* adType;         // "rewarded", "ins", "app_open"
        bool rewarded;              // a rewarded unit
        const char* fixedNetwork;   // "bigo_native", "nm_native"; nullptr: the network MAX reports per ad
        bool javaThread;            // the network calls back off the main thread (Bigo Ads, NetMarvel)
        bool floorRule;             // 99999 for an available ad at or above the floor
        const char* revenueFormat;  // AdFormat of the impression-revenue record (own revenue report), or nullptr
        const char* loadLog;        // after the unit id
        const char* unavailableLog;
        const char* logName;        // "bigo ", "NetMarvel ", "" in the notice logs
    };

    // The key of the stored count of rewards of every rewarded unit.
    static constexpr const char* VideoTimesKey = "TarnwickBase_video_times";
    static constexpr const char* kLogPrefix = "[TarnwickAd] ";
    // Longest wait after a close without the reward for a late reward report (real seconds).
    static double& RewardGraceSeconds();

    explicit AdUnit(Traits traits);
    ~AdUnit() override;

    // ---- iAd
    void Init(const ThrottleConfig& throttleConfig) override;
    bool IsAvailable() override;
    bool IsBackFromAndroidActivity() override;
    std::string GetRequestCode() override { return mRequestCode; }
    std::string GetNetworkName() override;
    double CheckRevenue(const std::string& scene) override;
    const TWAdInfo* GetAdInfo() override { return &m_adInfo; }
    void OnAppPause(bool isPause) override;

    // Reports a show that found nothing to show ("No Available"); nothing in the game calls it.
    void TrackFail();

    // Diagnostics and tests.
    const Traits& traits() const { return m_traits; }
    bool loading() const { return mLoading; }
    bool retryPending() const { return m_retryPending; }
    int retryAttempt() const { return retryAttempt_; }
    bool showing() const { return show; }
    // The wait before the retry after `failures` failed loads in a row: 2^min(6, failures) seconds.
    static double RetryDelaySeconds(int failures);
    // The rewards counted since install (all rewarded units).
    static int Times();

protected:
    // ---- network calls, one per role
    virtual std::string UnitIdOf(const ThrottleConfig& config) const = 0;
    virtual void NetSubscribe() {}
    // Starts the network's load; its answer comes back as OnNetLoaded/OnNetLoadFailed with `load`.
    virtual void NetLoad(uint64_t load) = 0;
    virtual bool NetReady() = 0;
    // Shows the loaded ad; its notices come back with `showId`.
    virtual void NetShow(uint64_t showId) = 0;
    // Lets the held ad go before a new load (Bigo Ads).
    virtual void NetRelease() {}
    // After a load has filled (MAX raises its load event on the event bus here).
    virtual void OnLoadedEvent() {}

    // The common part of Show (after the callbacks are stored).
    void ShowCommon(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
                    ADDelegate::DidHide didHide);

    // ---- network notices, on the main thread
    void OnNetLoaded(uint64_t load, double revenue, const std::string& network, const std::string& logText = {});
    void OnNetLoadFailed(uint64_t load, const std::string& code, const std::string& message);
    void OnNetImpression(uint64_t showId, const std::string& network);
    void OnNetShowFailed(uint64_t showId, const std::string& message, const std::string& network);
    void OnNetClicked(uint64_t showId, const std::string& network);
    void OnNetRewarded(uint64_t showId, const std::string& network);
    void OnNetClosed(uint64_t showId, const std::string& network);
    // Runs `handler` on the main thread in the next drain (any thread); dropped when the unit is gone.
    void PostToMain(std::function<void(AdUnit&)> handler);
    // The same for a unit known only by a weak handle (a network's thread must not own the unit).
    static void PostToMain(std::weak_ptr<AdUnit> unit, std::function<void(AdUnit&)> handler);

    uint64_t currentLoad() const { return m_load; }
    uint64_t currentShow() const { return m_show; }
    void Log(const std::string& text) const;

    // Fields of the wrappers, named as the game's other code knows them.
    std::optional<std::string> mCacheSceneType;
    std::string mRequestCode;
    std::string mAdType;
    bool mLoading = false;
    bool showAndroidActivity = false;
    bool show = false;
    int retryAttempt_ = 0;
    std::optional<AdThrottle> m_throttle;
    TWAdInfo m_adInfo;
    std::string m_lastRequestCode;
    int m_multiClickCount = 0;

private:
    void Load();
    void StartNetLoad(uint64_t load);
    void ScheduleRetry();
    void ShowNow(uint64_t showId);
    void Pay(uint64_t showId, const std::string& network);
    void Fail(uint64_t showId);
    void Hide(uint64_t showId);
    void CloseTail(const std::string& network);
    std::string ReportNetwork(const std::string& network) const;
    // Runs `action` after `seconds` of real time, unless the unit is gone by then.
    void After(double seconds, std::function<void(AdUnit&)> action);

    Traits m_traits;
    ADDelegate::DidReward m_didReward;
    ADDelegate::DidFail m_didFail;
    ADDelegate::DidHide m_didHide;
    uint64_t m_load = 0;      // serial of the current load request
    uint64_t m_show = 0;      // serial of the current show
    bool m_settled = true;    // the current show has had its one result
    bool m_rewardSeen = false;
    bool m_closeSeen = false;
    bool m_impressionSeen = false;
    bool m_onScreen = false;  // handed to the network (or its loading overlay) and neither closed nor failed
    bool m_retryPending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tarnwick
