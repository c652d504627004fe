/*
 * Runs NetMarvel ads through the AdUnit cycle with a new listener and adapter for each load. The
 * listener gets its load serial when built and its show serial from NetShow, and posts each
 * callback to the main thread with the matching one. nmAd is the newest adapter, while m_shownAd
 * holds the one last shown, so a new load does not release it.
 */
#include "ads/NMUnit.h"

#include <atomic>

namespace Tarnwick {

namespace {

AdUnit::Traits NMTraits(bool rewarded) {
    AdUnit::Traits t{};
    t.adType = rewarded ? "rewarded" : "ins";
    t.rewarded = rewarded;
    t.fixedNetwork = "nm_native";
    t.javaThread = true;
    t.floorRule = true;
    t.revenueFormat = rewarded ? "REWARDED" : "INTER";
    t.loadLog = rewarded ? " -- 开始加载 NetMarvel 激励广告" : " -- 开始加载 NetMarvel 插屏广告 --";
    t.unavailableLog = "NM.IsAvailable - False";
    t.logName = "NetMarvel ";
    return t;
}

} // namespace

// One adapter's callbacks (Java thread), handed to the main thread with the serials of its load and show.
class NMUnit::Listener final : public netmarvel::AdInteractionListener {
public:
    Listener(std::weak_ptr<AdUnit> unit, uint64_t load) : m_unit(std::move(unit)), m_load(load) {}
    // Written by NetShow and read on the callback thread, hence atomic. It stays 0 until the ad is
    // shown.
    std::atomic<uint64_t> showId{0};

    void OnAdLoaded(double price) override {
        const uint64_t load = m_load;
        // The price is divided by 1000 on the way: 1500 is reported as 1.5.
        PostToMain(m_unit, [load, price](AdUnit& u) { static_cast<NMUnit&>(u).OnNetLoaded(load, price / 1000.0, "nm_native"); });
    }
    void OnAdLoadError(int code, const std::string& msg) override {
        const uint64_t load = m_load;
        PostToMain(m_unit, [load, code, msg](AdUnit& u) {
            static_cast<NMUnit&>(u).OnNetLoadFailed(load, std::to_string(code), msg);
        });
    }
    void OnAdImpression() override {
        Post([](NMUnit& u, uint64_t s) { u.OnNetImpression(s, "nm_native"); });
    }
    void OnAdImpressionFailed(int code, const std::string& msg) override {
        Post([code, msg](NMUnit& u, uint64_t s) {
            u.OnNetShowFailed(s, std::to_string(code) + ", description : " + msg, "nm_native");
        });
    }
    void OnAdClicked() override {
        Post([](NMUnit& u, uint64_t s) { u.OnNetClicked(s, "nm_native"); });
    }
    void OnAdClosed() override {
        Post([](NMUnit& u, uint64_t s) { u.OnNetClosed(s, "nm_native"); });
    }
    void OnReward() override {
        Post([](NMUnit& u, uint64_t s) { u.OnNetRewarded(s, "nm_native"); });
    }

private:
    template <class F> void Post(F handler) {
        // Read when the callback arrives and not when the main thread runs the handler, so a show
        // that starts in between cannot change the serial.
        const uint64_t s = showId.load();
        PostToMain(m_unit, [handler, s](AdUnit& u) { handler(static_cast<NMUnit&>(u), s); });
    }
    std::weak_ptr<AdUnit> m_unit;
    uint64_t m_load;
};

NMUnit::NMUnit(bool rewarded) : AdUnit(NMTraits(rewarded)), m_rewarded(rewarded) {}

std::string NMUnit::UnitIdOf(const ThrottleConfig& config) const {
    return m_rewarded ? config.videoID : config.insID;
}

void NMUnit::NetLoad(uint64_t load) {
    // The load serial is fixed in the listener, so an answer from an older adapter still carries
    // its own number.
    m_listener = std::make_shared<Listener>(weak_from_this(), load);
    if (m_rewarded)
        nmAd = std::make_shared<netmarvel::NetMarvelRewardVideoAd>(m_adInfo.unitID, m_listener);
    else
        nmAd = std::make_shared<netmarvel::NetMarvelInterstitialAd>(m_adInfo.unitID, m_listener);
    // Called only once nmAd is set, so that an answer finds the new adapter in place.
    nmAd->Load();
}

bool NMUnit::NetReady() {
    // False before the first load, when there is no adapter yet.
    return nmAd != nullptr && nmAd->IsReady();
}

void NMUnit::NetShow(uint64_t showId) {
    // Set before Show(), so that the first callback of the show already carries the serial.
    if (m_listener) m_listener->showId = showId;
    m_shownAd = nmAd;
    if (nmAd) nmAd->Show();
}

} // namespace Tarnwick
