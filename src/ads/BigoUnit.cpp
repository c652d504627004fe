/*
 * Adapts Bigo ads to the load and show cycle of AdUnit; the ad kind is fixed at construction and
 * selects the traits and the unit id. NetLoad and NetShow each build a new listener carrying the
 * serial of that load or show, and its notices come back through PostToMain into the OnNet methods
 * with that serial. A loaded ad sits in bigoAd until NetRelease destroys it. NetShow dereferences
 * bigoAd directly, so it needs an ad to be held, which is what NetReady tests.
 */
#include "ads/BigoUnit.h"

#include "platform/sys/Log.h"

namespace Tarnwick {

namespace {

AdUnit::Traits BigoTraits(plat::BigoAdKind kind) {
    AdUnit::Traits t{};
    t.rewarded = kind == plat::BigoAdKind::Rewarded;
    // A kind that is neither Rewarded nor Splash takes the interstitial value, here as in the
    // revenue format and the load text below.
    t.adType = kind == plat::BigoAdKind::Rewarded ? "rewarded" : kind == plat::BigoAdKind::Splash ? "app_open" : "ins";
    t.fixedNetwork = "bigo_native";
    t.javaThread = true;
    t.floorRule = kind != plat::BigoAdKind::Splash;
    t.revenueFormat = kind == plat::BigoAdKind::Rewarded ? "REWARDED" : kind == plat::BigoAdKind::Splash ? "OPEN" : "INTER";
    t.loadLog = kind == plat::BigoAdKind::Rewarded       ? " -- 开始加载 bigo 激励广告"
                : kind == plat::BigoAdKind::Splash ? " -- 开始加载 bigo 开屏广告 --"
                                                   : " -- 开始加载 bigo 插屏广告 --";
    t.unavailableLog = "Bigo.IsAvailable - False";
    t.logName = "bigo ";
    return t;
}

} // namespace

// Hands each load answer to the main thread with the serial of its load.
class BigoUnit::LoadListener final : public plat::BigoAdLoadListener {
public:
    LoadListener(std::weak_ptr<AdUnit> unit, uint64_t load) : m_unit(std::move(unit)), m_load(load) {}
    void OnAdLoaded(std::shared_ptr<plat::BigoAd> ad) override {
        // Copied to a local so that the lambda captures the number and not this; the listener may
        // be gone by the time the main thread runs it.
        const uint64_t load = m_load;
        PostToMain(m_unit, [ad, load](AdUnit& unit) {
            auto& self = static_cast<BigoUnit&>(unit);
            // The serial turns away the answer to an earlier load, and loading() one that comes
            // when no load is running. With currentLoad() at 5, an ad from load 4 is destroyed
            // here and bigoAd stays as it was.
            if (load != self.currentLoad() || !self.loading()) {
                ad->Destroy(); // an answer to an older request
                return;
            }
            // Stored before OnNetLoaded, so that NetReady already sees the new ad if it is asked
            // during that call.
            self.bigoAd = ad;
            // The price is divided by 1000 on the way: 2500 is reported as 2.5.
            self.OnNetLoaded(load, ad->GetPrice() / 1000.0, "bigo_native", ad->ToString());
        });
    }
    void OnError(int code, const std::string& message) override {
        const uint64_t load = m_load;
        PostToMain(m_unit, [load, code, message](AdUnit& unit) {
            // There is no ad to destroy on this path, so the serial is passed on without a check
            // here.
            static_cast<BigoUnit&>(unit).OnNetLoadFailed(load, std::to_string(code), message);
        });
    }

private:
    std::weak_ptr<AdUnit> m_unit;
    uint64_t m_load;
};

// Hands each interaction notice of one show to the main thread with the serial of that show.
class BigoUnit::InteractionListener final : public plat::BigoAdInteractionListener {
public:
    InteractionListener(std::weak_ptr<AdUnit> unit, uint64_t showId) : m_unit(std::move(unit)), m_show(showId) {}
    void OnAdError(int code, const std::string& message) override {
        Post([code, message](BigoUnit& u, uint64_t s) {
            u.OnNetShowFailed(s, std::to_string(code) + ", description : " + message, "bigo_native");
        });
    }
    void OnAdImpression() override {
        Post([](BigoUnit& u, uint64_t s) { u.OnNetImpression(s, "bigo_native"); });
    }
    void OnAdClicked() override {
        Post([](BigoUnit& u, uint64_t s) { u.OnNetClicked(s, "bigo_native"); });
    }
    void OnAdOpened() override {}
    void OnAdClosed() override {
        Post([](BigoUnit& u, uint64_t s) { u.OnNetClosed(s, "bigo_native"); });
    }
    void OnAdRewarded() override {
        Post([](BigoUnit& u, uint64_t s) { u.OnNetRewarded(s, "bigo_native"); });
    }
    void OnAdSkipped() override {
        // Skipping and finishing are only logged, so the show serial is unused; close and reward
        // arrive through their own notices.
        Post([](BigoUnit& u, uint64_t) { u.Log("I got bigo OpenAdSkippedEvent"); });
    }
    void OnAdFinished() override {
        Post([](BigoUnit& u, uint64_t) { u.Log("I got bigo OpenAdFinishedEvent"); });
    }

private:
    // The downcast holds because NetShow, which makes this listener, passes the BigoUnit's own
    // weak pointer.
    template <class F> void Post(F handler) {
        const uint64_t showId = m_show;
        PostToMain(m_unit, [handler, showId](AdUnit& unit) { handler(static_cast<BigoUnit&>(unit), showId); });
    }
    std::weak_ptr<AdUnit> m_unit;
    uint64_t m_show;
};

BigoUnit::BigoUnit(plat::BigoAdKind kind) : AdUnit(BigoTraits(kind)), m_kind(kind) {}

std::string BigoUnit::UnitIdOf(const ThrottleConfig& config) const {
    switch (m_kind) {
    case plat::BigoAdKind::Rewarded: return config.videoID;
    case plat::BigoAdKind::Interstitial: return config.insID;
    case plat::BigoAdKind::Splash: return config.openID;
    }
    // Reached only by a kind the switch does not name.
    return config.insID;
}

void BigoUnit::NetLoad(uint64_t load) {
    // The listener has only a weak pointer to the unit, so the two do not keep each other alive.
    m_loadListener = std::make_shared<LoadListener>(weak_from_this(), load);
    plat::BigoAdsSdk::Shared().LoadAd(m_kind, m_adInfo.unitID, m_loadListener);
}

bool BigoUnit::NetReady() {
    // An expired ad counts as not ready but stays held until NetRelease.
    return bigoAd != nullptr && !bigoAd->IsExpired();
}

void BigoUnit::NetShow(uint64_t showId) {
    // A new listener for each show, attached before Show(), so that even the first notice has
    // somewhere to go and late ones keep their old serial.
    m_interactionListener = std::make_shared<InteractionListener>(weak_from_this(), showId);
    bigoAd->SetAdInteractionListener(m_interactionListener);
    bigoAd->Show();
}

void BigoUnit::NetRelease() {
    if (!bigoAd) return;
    // Destroy() comes first because reset() only drops this reference and ends nothing in the SDK
    // by itself.
    bigoAd->Destroy();
    bigoAd.reset();
}

} // namespace Tarnwick
