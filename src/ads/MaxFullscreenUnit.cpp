/*
 * Connects AdUnit to the MAX rewarded or interstitial calls, with m_rewarded choosing the format
 * throughout. NetSubscribe registers handlers on the event set of that format, and the answers to
 * NetLoad and NetShow come back through them into the OnNet methods. The MAX notices carry no load
 * or show serial, so the handlers supply the one current when the notice arrives. The SDK holds
 * the ads, and this class keeps no ad object of its own.
 */
#include "ads/MaxFullscreenUnit.h"

#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "platform/vendor/MaxSdk.h"

namespace Tarnwick {

namespace {

AdUnit::Traits MaxTraits(bool rewarded) {
    AdUnit::Traits t{};
    t.adType = rewarded ? "rewarded" : "ins";
    t.rewarded = rewarded;
    // No fixed name, because each MAX ad may come from a different network; the handlers pass on
    // the NetworkName of the notice.
    t.fixedNetwork = nullptr;
    t.javaThread = false;
    t.floorRule = false;
    t.revenueFormat = nullptr;
    t.loadLog = " -- 开始加载广告";
    t.unavailableLog = "Max.IsAvailable - False";
    t.logName = "";
    return t;
}

} // namespace

MaxFullscreenUnit::MaxFullscreenUnit(bool rewarded) : AdUnit(MaxTraits(rewarded)), m_rewarded(rewarded) {}

std::string MaxFullscreenUnit::UnitIdOf(const ThrottleConfig& config) const {
    return m_rewarded ? config.videoID : config.insID;
}

void MaxFullscreenUnit::NetSubscribe() {
    // A second round of subscriptions would hand each notice to the unit twice.
    if (m_subscribed) return;
    m_subscribed = true;
    auto& max = plat::MaxSdk::Shared();
    plat::MaxFullscreenEvents& events = m_rewarded ? max.Rewarded : max.Interstitial;
    // shared_from_this() needs the unit to be owned by a shared_ptr, so this cannot run from the
    // constructor. The handlers keep a weak pointer, so the process-wide events do not hold the
    // unit alive.
    std::weak_ptr<MaxFullscreenUnit> weak = std::static_pointer_cast<MaxFullscreenUnit>(shared_from_this());
    // Each receiver runs the handler only for a live unit of the notice's unit id.
    auto mine = [weak](const std::string& unit) -> std::shared_ptr<MaxFullscreenUnit> {
        auto self = weak.lock();
        // The id is read when the notice arrives and not when subscribing, so a later change of
        // m_adInfo is followed. Null stands both for a unit that is gone and for a notice about
        // another id.
        return self && self->m_adInfo.unitID == unit ? self : nullptr;
    };
    events.OnAdLoadedEvent.Subscribe([mine](std::string unit, plat::MaxAdInfo info) {
        // Revenue is passed on unscaled.
        if (auto self = mine(unit)) self->OnNetLoaded(self->currentLoad(), info.Revenue, info.NetworkName, info.ToString());
    });
    events.OnAdLoadFailedEvent.Subscribe([mine](std::string unit, plat::MaxErrorInfo error) {
        // Code and message stay separate here, while a failed show passes the whole error as one
        // string.
        if (auto self = mine(unit)) self->OnNetLoadFailed(self->currentLoad(), error.CodeName(), error.Message);
    });
    events.OnAdDisplayedEvent.Subscribe([mine](std::string unit, plat::MaxAdInfo info) {
        if (auto self = mine(unit)) self->OnNetImpression(self->currentShow(), info.NetworkName);
    });
    events.OnAdDisplayFailedEvent.Subscribe([mine](std::string unit, plat::MaxErrorInfo error, plat::MaxAdInfo info) {
        if (auto self = mine(unit)) self->OnNetShowFailed(self->currentShow(), error.ToString(), info.NetworkName);
    });
    events.OnAdClickedEvent.Subscribe([mine](std::string unit, plat::MaxAdInfo info) {
        if (auto self = mine(unit)) self->OnNetClicked(self->currentShow(), info.NetworkName);
    });
    events.OnAdHiddenEvent.Subscribe([mine](std::string unit, plat::MaxAdInfo info) {
        if (auto self = mine(unit)) self->OnNetClosed(self->currentShow(), info.NetworkName);
    });
    // Only the rewarded format listens for rewards, so an interstitial cannot reach OnNetRewarded
    // from here.
    if (m_rewarded) {
        events.OnAdReceivedRewardEvent.Subscribe([mine](std::string unit, plat::MaxReward reward, plat::MaxAdInfo info) {
            if (auto self = mine(unit)) {
                self->Log("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(reward.Amount) +
                          " name = " + reward.Label);
                self->OnNetRewarded(self->currentShow(), info.NetworkName);
            }
        });
    }
}

// The serial is unnamed because the MAX call has no place for it; the handlers ask currentLoad()
// instead.
void MaxFullscreenUnit::NetLoad(uint64_t) {
    auto& max = plat::MaxSdk::Shared();
    if (m_rewarded)
        max.LoadRewardedAd(m_adInfo.unitID);
    else
        max.LoadInterstitial(m_adInfo.unitID);
}

bool MaxFullscreenUnit::NetReady() {
    auto& max = plat::MaxSdk::Shared();
    // Readiness is asked of the SDK each time, by unit id, so nothing stored here can go stale.
    return m_rewarded ? max.IsRewardedAdReady(m_adInfo.unitID) : max.IsInterstitialReady(m_adInfo.unitID);
}

void MaxFullscreenUnit::NetShow(uint64_t) {
    auto& max = plat::MaxSdk::Shared();
    if (m_rewarded)
        max.ShowRewardedAd(m_adInfo.unitID);
    else
        max.ShowInterstitial(m_adInfo.unitID);
}

// Announces the load to the game on its event bus, with a separate event and one string argument
// for each format.
void MaxFullscreenUnit::OnLoadedEvent() {
    if (m_rewarded)
        game::EventDispatcher::instance().DispatchEvent(game::EventNameDef::MAX_VIDEO_AD_LOAD_SUCCESS,
                                                        {std::string("RewardVideo")});
    else
        game::EventDispatcher::instance().DispatchEvent(game::EventNameDef::MAX_INTERSTITIAL_AD_LOAD_SUCCESS,
                                                        {std::string("Interstitial")});
}

} // namespace Tarnwick
