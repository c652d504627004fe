/*
 * Keeps one full-screen ad loaded and takes it through load, show and close. Init starts the first
 * load, and the network answers through the OnNet handlers with the serial of its load or show, so
 * an answer with an old serial is dropped. ShowCommon stores the callbacks and takes a new show
 * serial, ShowNow hands the ad to the network, and Pay, Fail or Hide settles the show through
 * m_settled. A failed show leads back to Load, as does a close when the throttle allows it; a
 * failed load leads to ScheduleRetry.
 */
#include "ads/AdUnit.h"

#include "ads/ADEventTracker.h"
#include "ads/ADLoadingView.h"
#include "ads/Ad.h"
#include "ads/AdInfoExtra.h"
#include "ads/AdTimer.h"
#include "ads/ports/AdHelpShowPort.h"
#include "ads/ports/AdReportPort.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/net/Reachability.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/UtilsText.h"

#include <algorithm>
#include <cmath>

namespace Tarnwick {

namespace {

constexpr const char* kThrottledLog = " -- 流量限制，不再加载广告";
constexpr const char* kNoCacheLog = " -- 本次广告无缓存";
constexpr double kFloorValue = 99999.0;

// Without an installed report port the event is dropped.
void AFTrack(const std::string& name) {
    if (auto* report = AdReportSlot::Get()) report->AFTrack(name, std::nullopt);
}

} // namespace

// Returns a reference to one static value, so an assignment changes the wait of all units for
// closes that come afterwards.
double& AdUnit::RewardGraceSeconds() {
    static double seconds = 2.0;
    return seconds;
}

AdUnit::AdUnit(Traits traits) : mRequestCode(Utils::getuuId()), mAdType(traits.adType), m_traits(traits) {}

AdUnit::~AdUnit() {
    *m_alive = false;
}

// The exponent is held to 1..6: zero or one failure gives 2 s, three give 8 s, and six or more
// stay at 64 s.
double AdUnit::RetryDelaySeconds(int failures) {
    return std::pow(2.0, std::min(6, std::max(1, failures)));
}

int AdUnit::Times() {
    return plat::Prefs::Current().GetInt(VideoTimesKey, 0);
}

void AdUnit::Log(const std::string& text) const {
    plat::Log::Info(std::string(kLogPrefix) + text);
}

std::string AdUnit::ReportNetwork(const std::string& network) const {
    return m_traits.fixedNetwork ? std::string(m_traits.fixedNetwork) : network;
}

// Holds only a weak handle, so a pending timer does not keep the unit alive. The unit must be
// owned by a shared_ptr, or the lock fails and the action never runs.
void AdUnit::After(double seconds, std::function<void(AdUnit&)> action) {
    std::weak_ptr<AdUnit> self = weak_from_this();
    AdTimer::After(seconds, [self, action = std::move(action)] {
        if (auto unit = self.lock()) action(*unit);
    });
}

void AdUnit::PostToMain(std::function<void(AdUnit&)> handler) {
    PostToMain(weak_from_this(), std::move(handler));
}

void AdUnit::PostToMain(std::weak_ptr<AdUnit> self, std::function<void(AdUnit&)> handler) {
    plat::MainThreadQueue::Enqueue([self, handler = std::move(handler)] {
        if (auto unit = self.lock()) handler(*unit);
    });
}

// ---- Set-up and loads ---------------------------------------------------------------------------------------

void AdUnit::Init(const ThrottleConfig& throttleConfig) {
    m_throttle.emplace(throttleConfig);
    m_adInfo = TWAdInfo{};
    m_adInfo.unitID = UnitIdOf(throttleConfig);
    if (m_traits.fixedNetwork) m_adInfo.floor = throttleConfig.floor;
    NetSubscribe();
    // A throttled unit schedules neither a load nor a retry here; a later ShowCommon can still
    // start the load once CheckThrottle lets it.
    if (m_throttle->CheckThrottle("")) {
        Log(m_adInfo.unitID + kThrottledLog);
        return;
    }
    Load();
}

void AdUnit::Load() {
    Log(m_adInfo.unitID + m_traits.loadLog);
    NetRelease();
    // Raised before the load is posted, so answers to the previous load are stale at once. If
    // loads 4 and 5 are both requested before the queue drains, the handler for 4 finds 5 here and
    // does nothing.
    const uint64_t load = ++m_load;
    if (!m_traits.javaThread) {
        StartNetLoad(load);
        return;
    }
    // Runs after the handler that asked for the load, as the network's part of a load does on the phone.
    PostToMain([load](AdUnit& unit) {
        if (unit.m_load == load) unit.StartNetLoad(load);
    });
}

void AdUnit::StartNetLoad(uint64_t load) {
    // Each load gets its own code, which ties its reports to those of the show and lets
    // OnNetClicked tell one ad from the next.
    mRequestCode = Utils::getuuId();
    ADEventTracker::OnRequest(mAdType, mRequestCode, mCacheSceneType);
    // Must be set before NetLoad: the load handlers ignore an answer while this is false, even one
    // that arrives inside the call.
    mLoading = true;
    NetLoad(load);
}

void AdUnit::OnNetLoaded(uint64_t load, double revenue, const std::string& network, const std::string& logText) {
    if (load != m_load || !mLoading) return; // an answer to an older request
    Log("I got " + std::string(m_traits.logName) +
        (m_traits.rewarded ? "RewardedVideoAvailabilityChangedEvent -- " : "InterstitialAdReadyEvent  -- ") +
        logText);
    const std::string name = ReportNetwork(network);
    // Interstitial units report the load before OnLoadedEvent and rewarded units after it. In both
    // cases the ad info is already up to date when the hook runs.
    if (!m_traits.rewarded) ADEventTracker::OnLoaded(mAdType, mRequestCode, mCacheSceneType, name);
    mLoading = false;
    retryAttempt_ = 0;
    m_adInfo.revenue = revenue;
    m_adInfo.networkName = name;
    OnLoadedEvent();
    if (m_traits.rewarded) ADEventTracker::OnLoaded(mAdType, mRequestCode, mCacheSceneType, name);
}

void AdUnit::OnNetLoadFailed(uint64_t load, const std::string& code, const std::string& message) {
    if (load != m_load || !mLoading) return;
    Log("I got " + std::string(m_traits.logName) +
        (m_traits.rewarded ? "RewardedVideoLoadFailedEvent, code: " : "InterstitialAdLoadFailedEvent, code: ") + code +
        ", description : " + message);
    ADEventTracker::OnLoadFailure(mAdType, mRequestCode, mCacheSceneType,
                                  "code:  " + code + ", description: " + message);
    mLoading = false;
    // Counted before scheduling, so the first failure waits 2 s; OnNetLoaded sets the count back
    // to 0.
    ++retryAttempt_;
    ScheduleRetry();
}

void AdUnit::ScheduleRetry() {
    if (m_retryPending) return; // one pending retry per unit
    m_retryPending = true;
    // Whole milliseconds, as the timer takes them.
    const double delay = std::floor(RetryDelaySeconds(retryAttempt_) * 1000.0) / 1000.0;
    After(delay, [](AdUnit& unit) {
        // Cleared first, so that a failure of the load started below can schedule the next retry.
        unit.m_retryPending = false;
        if (unit.mLoading || unit.IsAvailable()) return; // a load started meanwhile
        unit.Load();
    });
}

void AdUnit::TrackFail() {
    ADEventTracker::OnTriggeredFail(mAdType, mRequestCode, mCacheSceneType, "No Available");
}

bool AdUnit::IsAvailable() {
    return NetReady();
}

bool AdUnit::IsBackFromAndroidActivity() {
    // Reading the flag clears it, so only the first call after a show gets true.
    const bool was = showAndroidActivity;
    showAndroidActivity = false;
    return was;
}

std::string AdUnit::GetNetworkName() {
    return m_traits.fixedNetwork ? std::string(m_traits.fixedNetwork) : m_adInfo.networkName;
}

// Gives -1 for a throttled unit, 0 before Init or without an ad, and otherwise the value of the
// ad. With the floor rule and a floor of 5, revenue 5 returns 99999 and revenue 4.9 returns 4.9.
// An available ad of a network the throttle does not control keeps its value even while the scene
// is throttled; without an ad the scene's throttle alone decides.
double AdUnit::CheckRevenue(const std::string& scene) {
    if (!m_throttle) return 0.0;
    if (m_throttle->CheckNetworkNameControlled(m_adInfo.networkName) && m_throttle->CheckThrottle(scene)) return -1;
    if (IsAvailable()) {
        if (m_traits.floorRule && m_adInfo.revenue >= m_adInfo.floor) return kFloorValue;
        return m_adInfo.revenue;
    }
    Log(m_adInfo.unitID + kNoCacheLog);
    return m_throttle->CheckThrottle(scene) ? -1 : 0;
}

// ---- Shows --------------------------------------------------------------------------------------------------

void AdUnit::ShowCommon(const std::string& sceneType, ADDelegate::DidReward didReward, ADDelegate::DidFail didFail,
                        ADDelegate::DidHide didHide) {
    // A second show while this unit's ad is on screen fails at once and leaves the running show alone, so no
    // caller loses its answer and the ad's close still reloads the unit.
    if (m_onScreen) {
        Log(m_adInfo.unitID + " -- a show is already running");
        if (didFail) didFail(sceneType);
        return;
    }
    // A show that replaces one still waiting for its result (a close waiting for a late reward) ends that one
    // first, so its caller is never left without an answer.
    if (!m_settled) Fail(m_show);
    m_didReward = std::move(didReward);
    m_didFail = std::move(didFail);
    m_didHide = std::move(didHide);
    mCacheSceneType = sceneType;
    // From here on, notices and timers of the previous show no longer match.
    const uint64_t showId = ++m_show;
    m_settled = false;
    m_rewardSeen = m_closeSeen = m_impressionSeen = false;

    if (!plat::Reachability::IsReachable()) {
        ADEventTracker::OnTriggeredFail(mAdType, mRequestCode, mCacheSceneType, "No Network");
        Fail(showId);
        return;
    }
    if (!IsAvailable()) {
        Log(m_traits.unavailableLog);
        // Keeps the unit from staying empty (an expired ad, a load that never started) when nothing else will
        // load it; a throttled unit stays empty.
        if (!mLoading && !m_retryPending && m_throttle && !m_throttle->CheckThrottle("")) Load();
        Fail(showId);
        ADEventTracker::OnTriggeredFail(mAdType, mRequestCode, mCacheSceneType, "No Available");
        return;
    }
    if (m_throttle && m_throttle->Config().showLoading > 0 &&
        m_throttle->CheckNetworkNameControlled(m_adInfo.networkName)) {
        // The ad counts as on screen while the overlay is up, so a second show is refused during
        // the wait too.
        m_onScreen = true;
        std::weak_ptr<AdUnit> self = weak_from_this();
        // The unit may be gone or the show settled when the overlay ends, hence the weak handle
        // and the check of the serial.
        ADLoadingView::Show(m_throttle->Config().showLoading, [self, showId] {
            if (auto unit = self.lock())
                if (unit->m_show == showId && !unit->m_settled) unit->ShowNow(showId);
        });
        return;
    }
    ShowNow(showId);
}

void AdUnit::ShowNow(uint64_t showId) {
    if (auto* help = AdHelpShowSlot::Get()) help->Show(m_adInfo.networkName, m_traits.rewarded ? 1 : 0);
    if (m_traits.rewarded) ADEventTracker::OnTriggeredSuccess(mAdType, mRequestCode, mCacheSceneType);
    // Must come before NetShow, because OnNetShowFailed drops a failure while this is false, even
    // one raised inside the call.
    m_onScreen = true;
    NetShow(showId);
    if (!m_traits.rewarded) ADEventTracker::OnTriggeredSuccess(mAdType, mRequestCode, mCacheSceneType);
    showAndroidActivity = true;
}

void AdUnit::OnNetImpression(uint64_t showId, const std::string& network) {
    // Lets one impression through per show, so a repeated notice does not raise the show counters
    // twice.
    if (showId != m_show || m_impressionSeen || m_settled) return;
    m_impressionSeen = true;
    const std::string name = ReportNetwork(network);
    Log("I got " + std::string(m_traits.logName) +
        (m_traits.rewarded ? "RewardedVideoAdOpenedEvent" : "InterstitialAdShowSucceededEvent"));
    if (m_traits.fixedNetwork) show = true;
    ADEventTracker::OnImpression(mAdType, mRequestCode, mCacheSceneType, name);
    Ad::SetDailyShowCount(Ad::DailyShowCount() + 1);
    Ad::SetShowCount(Ad::ShowCount() + 1);
    if (m_throttle && m_throttle->CheckNetworkNameControlled(name)) m_throttle->AddDailyShowCount();
    // Units without a fixed network end here. The others go on to report the impression's revenue
    // themselves, with the value stored at load time.
    if (!m_traits.fixedNetwork) {
        Events::OnAdShow(true);
        AFTrack("showfinish_mediation2sdk");
        return;
    }
    AFTrack("showfinish_mediation2sdk");
    Events::OnAdShow(true);
    AdInfoExtra extra;
    extra.requestCode = mRequestCode;
    extra.Revenue = m_adInfo.revenue;
    extra.NetworkName = name;
    extra.AdFormat = m_traits.revenueFormat ? m_traits.revenueFormat : "";
    Ad::ReportImpressionRevenue(extra, m_adInfo.revenue);
}

void AdUnit::OnNetClicked(uint64_t showId, const std::string& network) {
    if (showId != m_show) return;
    const std::string name = ReportNetwork(network);
    if (m_throttle && m_throttle->CheckNetworkNameControlled(name)) {
        m_throttle->AddDailyClickCount();
        // Clicks are counted per request code: three clicks on one ad give 3, and the first click
        // on the next ad starts again at 1. The close hands the count to the throttle and clears
        // it.
        if (m_lastRequestCode == mRequestCode) {
            ++m_multiClickCount;
        } else {
            m_lastRequestCode = mRequestCode;
            m_multiClickCount = 1;
        }
    }
    ADEventTracker::OnClicked(mAdType, mRequestCode, mCacheSceneType, name);
}

void AdUnit::OnNetRewarded(uint64_t showId, const std::string& network) {
    if (!m_traits.rewarded) return;
    if (showId != m_show || m_rewardSeen || m_settled) {
        Log("a reward notice for a show already settled is ignored");
        return;
    }
    Log("I got " + std::string(m_traits.logName) + "RewardedVideoAdRewardedEvent");
    m_rewardSeen = true;
    plat::Prefs::Current().SetInt(VideoTimesKey, Times() + 1);
    AFTrack("reward_finish");
    // Reward and close may come in either order. A reward that comes first is only noted, and
    // OnNetClosed pays it; one that comes after the close is paid here, unless the show has been
    // settled meanwhile.
    if (m_closeSeen) Pay(showId, network);
}

void AdUnit::OnNetClosed(uint64_t showId, const std::string& network) {
    // One close per show is handled, so when OnAppPause has already closed the show, the network's
    // own notice changes nothing.
    if (showId != m_show || m_closeSeen) return;
    m_closeSeen = true;
    m_onScreen = false;
    Log("I got " + std::string(m_traits.logName) +
        (m_traits.rewarded ? "RewardedVideoAdClosedEvent" : "InterstitialAdClosedEvent"));
    const std::string name = ReportNetwork(network);
    if (m_traits.rewarded) {
        show = false;
        // For a rewarded show didHide only announces the close; the result still follows as
        // didReward or didFail.
        if (m_didHide && !m_settled) m_didHide(mCacheSceneType.value_or(""));
        if (m_rewardSeen) {
            Pay(showId, name);
        } else if (!m_settled) {
            // With the default of 2 s, a reward 1.5 s after the close still pays, while one after
            // 3 s finds the show settled and is ignored.
            After(RewardGraceSeconds(), [showId](AdUnit& unit) {
                if (unit.m_show == showId && !unit.m_settled) {
                    unit.Log("the ad closed without a reward; the show fails");
                    unit.Fail(showId);
                }
            });
        }
        // Runs without waiting for a late reward, so the next load can begin during the grace
        // period.
        CloseTail(name);
        return;
    }
    Hide(showId);
    // The ad is used up, so GetAdInfo must not go on giving its value and network.
    m_adInfo.revenue = 0;
    m_adInfo.networkName.clear();
    if (m_throttle) m_throttle->AddDailyMultiClickCount(name, m_multiClickCount);
    m_multiClickCount = 0;
    if (m_throttle && m_throttle->CheckThrottle("")) {
        Log(m_adInfo.unitID + kThrottledLog);
    } else {
        Load();
    }
    Events::OnAdShow(false);
    show = false;
}

void AdUnit::OnNetShowFailed(uint64_t showId, const std::string& message, const std::string& network) {
    // Turns away a repeated failure or one that follows the close, either of which would start
    // another load.
    if (showId != m_show || !m_onScreen) return;
    m_onScreen = false;
    const std::string name = ReportNetwork(network);
    Log("I got " + std::string(m_traits.logName) +
        (m_traits.rewarded ? "RewardedVideoAdShowFailedEvent, code :  " : "InterstitialAdShowFailedEvent, ") +
        message);
    if (m_traits.rewarded) {
        Load();
        ADEventTracker::OnShowFailure(mAdType, mRequestCode, mCacheSceneType, message, name);
        ADEventTracker::OnTriggeredFail(mAdType, mRequestCode, mCacheSceneType, message);
        Events::OnAdShow(false);
        Fail(showId);
        return;
    }
    ADEventTracker::OnShowFailure(mAdType, mRequestCode, mCacheSceneType, message, name);
    Fail(showId);
    Events::OnAdShow(false);
    Load();
}

void AdUnit::CloseTail(const std::string& network) {
    if (m_throttle) m_throttle->AddDailyMultiClickCount(network, m_multiClickCount);
    m_multiClickCount = 0;
    m_adInfo.revenue = 0;
    m_adInfo.networkName.clear();
    if (m_throttle && m_throttle->CheckThrottle("")) {
        Log(m_adInfo.unitID + kThrottledLog);
    } else {
        Load();
    }
    Events::OnAdShow(false);
}

void AdUnit::Pay(uint64_t showId, const std::string& network) {
    if (showId != m_show || m_settled) return;
    // Settled before the callback runs, and callback and scene are copied, because didReward may
    // start a new show that replaces these members.
    m_settled = true;
    auto didReward = m_didReward;
    const std::string scene = mCacheSceneType.value_or("");
    if (m_traits.javaThread) {
        // After the handler that pays, before the network part of the load that the close starts.
        if (didReward) plat::MainThreadQueue::Enqueue([didReward, scene] { didReward(scene); });
    } else if (didReward) {
        didReward(scene);
    }
    ADEventTracker::OnRewarded(mAdType, mRequestCode, mCacheSceneType, ReportNetwork(network));
}

void AdUnit::Fail(uint64_t showId) {
    // Several paths can try to end the same show, such as the grace timer and a show that replaces
    // it; only the first gets through.
    if (showId != m_show || m_settled) return;
    m_settled = true;
    if (m_didFail) m_didFail(mCacheSceneType.value_or(""));
}

void AdUnit::Hide(uint64_t showId) {
    if (showId != m_show || m_settled) return;
    m_settled = true;
    auto didHide = m_didHide;
    const std::string scene = mCacheSceneType.value_or("");
    if (!didHide) return;
    // Queued as in Pay, ahead of the load that OnNetClosed asks for next.
    if (m_traits.javaThread)
        plat::MainThreadQueue::Enqueue([didHide, scene] { didHide(scene); });
    else
        didHide(scene);
}

void AdUnit::OnAppPause(bool isPause) {
    // The impression sets `show` for fixed-network units and the close clears it, so a return to
    // the game without a reported impression closes nothing.
    if (isPause || !m_traits.fixedNetwork || !show) return;
    if (!Ad::UsesAdSkin()) return;
    // The ad was still on screen when the game came back: it counts as closed.
    OnNetClosed(m_show, m_adInfo.networkName);
}

} // namespace Tarnwick
