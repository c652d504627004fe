/*
 * Adapts a simulated ad network to this SDK's ads and listeners. LoadAd turns a filled answer into
 * an ad that keeps the network's ad id, and showing, expiry and dropping go back to the network
 * through that id. Callbacks are requested on the network's worker thread, and listeners are held
 * weakly, so one that has gone simply hears nothing.
 */
#include "platform/vendor/BigoAdsSdk.h"

#include "platform/sys/Log.h"

#include <memory>

namespace plat {

namespace {

// Null before the first Shared and after ResetShared. Ads check this holder directly, so an ad
// that outlives the SDK does not bring it back.
std::unique_ptr<BigoAdsSdk>& Held() {
    static std::unique_ptr<BigoAdsSdk> sdk;
    return sdk;
}

const char* KindName(BigoAdKind kind) {
    switch (kind) {
    case BigoAdKind::Rewarded: return "RewardVideoAd";
    case BigoAdKind::Interstitial: return "InterstitialAd";
    case BigoAdKind::Splash: return "SplashAd";
    }
    return "Ad";
}

} // namespace

BigoAdsSdk& BigoAdsSdk::Shared() {
    auto& held = Held();
    if (!held) {
        held.reset(new BigoAdsSdk());
        held->m_network.Configure(AdSimSettings::Defaults().bigo);
    }
    return *held;
}

void BigoAdsSdk::ResetShared() {
    Held().reset();
}

void BigoAdsSdk::Initialize(const std::string& appId, bool debug, std::function<void()> onInitialized) {
    ++m_initializeCalls;
    m_appId = appId;
    m_debug = debug;
    // A failing setup is silent: the call is counted and its values are kept, but onInitialized
    // never runs.
    if (m_network.settings().initFails) return;
    m_network.After(m_network.settings().initLatencyMs, AdNetworkSim::Thread::Worker,
                    [this, onInitialized = std::move(onInitialized)] {
                        m_initialized = true;
                        if (onInitialized) onInitialized();
                    });
}

void BigoAdsSdk::LoadAd(BigoAdKind kind, const std::string& slotId, std::weak_ptr<BigoAdLoadListener> listener) {
    m_network.Load(
        [kind, slotId, listener](const AdNetworkSim::LoadAnswer& answer) {
            // Without a listener the answer ends here, and no ad object is made even if it was
            // filled.
            auto receiver = listener.lock();
            if (!receiver) return;
            if (!answer.filled) {
                receiver->OnError(answer.failure.code, answer.failure.message);
                return;
            }
            auto ad = std::make_shared<BigoAd>();
            ad->m_kind = kind;
            ad->m_adId = answer.adId;
            ad->m_slotId = slotId;
            // A revenue of 0.0025 becomes a price of 2.5.
            ad->m_price = answer.revenue * 1000.0;
            receiver->OnAdLoaded(std::move(ad));
        },
        AdNetworkSim::Thread::Worker);
}

bool BigoAd::IsExpired() const {
    // The order matters: the holder must be known to be set before the network is asked. Without
    // an SDK the ad counts as expired.
    return m_destroyed || Held() == nullptr || Held()->m_network.IsExpired(m_adId);
}

void BigoAd::Show() {
    if (Held() == nullptr) return;
    Held()->ShowAd(*this);
}

void BigoAd::Destroy() {
    if (m_destroyed) return;
    // Set before the drop, so the id is dropped at most once however often Destroy is called.
    m_destroyed = true;
    if (Held()) Held()->m_network.Drop(m_adId);
}

std::string BigoAd::ToString() const {
    return std::string("BigoAd{") + KindName(m_kind) + ", slot=" + m_slotId + ", price=" + std::to_string(m_price) +
           "}";
}

void BigoAdsSdk::ShowAd(BigoAd& ad) {
    auto listener = ad.m_listener;
    const bool splash = ad.m_kind == BigoAdKind::Splash;
    // Wraps a call so that the listener is locked anew at each event. It may disappear between the
    // impression and the close, and the lock keeps it alive during the call itself.
    auto with = [listener](auto call) {
        return [listener, call] {
            if (auto l = listener.lock()) call(*l);
        };
    };
    AdNetworkSim::ShowEvents events;
    events.failed = [listener](const AdFailure& f) {
        if (auto l = listener.lock()) l->OnAdError(f.code, f.message);
    };
    events.impression = with([](BigoAdInteractionListener& l) {
        l.OnAdOpened();
        l.OnAdImpression();
    });
    events.clicked = with([](BigoAdInteractionListener& l) { l.OnAdClicked(); });
    events.rewarded = with([](BigoAdInteractionListener& l) { l.OnAdRewarded(); });
    // A splash ad reports finished first and closed second; other kinds report only closed.
    events.closed = with([splash](BigoAdInteractionListener& l) {
        if (splash) l.OnAdFinished();
        l.OnAdClosed();
    });
    // A destroyed ad passes 0 in place of its dropped id, so the request still goes through the
    // network with the same events attached.
    const uint64_t id = ad.m_destroyed ? 0 : ad.m_adId;
    m_network.Show(id, ad.m_kind == BigoAdKind::Rewarded, std::move(events), AdNetworkSim::Thread::Worker);
}

} // namespace plat
