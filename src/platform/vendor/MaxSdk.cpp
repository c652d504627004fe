/*
 * Plays a mediation SDK on top of the ad simulation in m_network and turns its answers into
 * notices per ad format. A filled load puts an ad id and its info into a slot keyed by unit; ready
 * checks and shows read that slot. Banners have no slot, just a position and a showing flag.
 * Answers arrive on the main thread, while revenue notices are posted to the worker thread.
 */
#include "platform/vendor/MaxSdk.h"

#include "platform/sys/Log.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace plat {

namespace {

// ResetShared empties this holder and the next Shared call builds a new SDK, so a reference taken
// before a reset must not be used after it.
std::unique_ptr<MaxSdk>& Held() {
    static std::unique_ptr<MaxSdk> sdk;
    return sdk;
}

// Puts the digit of the lowest four bits in front each round: 26 gives 'a', then '1', so "1a".
// Testing after the first digit makes 0 yield "0".
std::string Hex(uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), kHex[v & 15]);
        v >>= 4;
    } while (v != 0);
    return out;
}

} // namespace

std::string MaxAdInfo::ToString() const {
    return "[MediatedNetworkInfo adUnitIdentifier: " + AdUnitIdentifier + ", adFormat: " + AdFormat +
           ", networkName: " + NetworkName + ", networkPlacement: " + NetworkPlacement +
           ", creativeIdentifier: " + CreativeIdentifier + ", revenue: " + std::to_string(Revenue) + "]";
}

// A code without a case keeps its number, so 500 becomes "Code500".
std::string MaxErrorInfo::CodeName() const {
    switch (Code) {
    case 204: return "NoFill";
    case -1000: return "Unspecified";
    case -1001: return "AdLoadFailed";
    case -1009: return "NoNetwork";
    case -23: return "FullscreenAdNotReady";
    case -4205: return "AdDisplayFailed";
    default: return "Code" + std::to_string(Code);
    }
}

std::string MaxErrorInfo::ToString() const {
    return "[ErrorInfo code: " + CodeName() + ", message: " + Message + "]";
}

MaxSdk& MaxSdk::Shared() {
    auto& held = Held();
    if (!held) {
        held.reset(new MaxSdk());
        held->m_network.Configure(AdSimSettings::Defaults().max);
    }
    return *held;
}

void MaxSdk::ResetShared() {
    Held().reset();
}

void MaxSdk::InitializeSdk() {
    if (m_sdkKey.empty()) {
        Log::Error("MaxSdk: no SDK key; the SDK does not start");
        return;
    }
    if (m_network.settings().initFails) return;
    // The flag is tested when the delayed step runs, so two calls made before the delay ends still
    // raise one notice. It is set before the raise, so receivers already see IsInitialized as
    // true.
    m_network.After(m_network.settings().initLatencyMs, AdNetworkSim::Thread::Main, [this] {
        if (m_initialized) return;
        m_initialized = true;
        OnSdkInitializedEvent.Raise();
    });
}

MaxAdInfo MaxSdk::InfoFor(bool rewarded, const std::string& unit, const AdNetworkSim::LoadAnswer& answer) const {
    MaxAdInfo info;
    info.AdUnitIdentifier = unit;
    info.AdFormat = rewarded ? "REWARDED" : "INTER";
    // Settled first because the placement, waterfall and DSP texts build on it: with no network
    // named, unit "u1" gets the placement "AppLovin-u1".
    info.NetworkName = answer.network.empty() ? "AppLovin" : answer.network;
    info.NetworkPlacement = info.NetworkName + "-" + unit;
    info.CreativeIdentifier = "cr-" + Hex(answer.adId);
    info.Revenue = answer.revenue;
    info.WaterfallInfo = nlohmann::json{{"Name", "Default Waterfall"},
                                        {"TestName", "Control"},
                                        {"NetworkResponses", nlohmann::json::array({info.NetworkName})}}
                             .dump();
    info.DspName = info.NetworkName == "AppLovin" ? "AppLovin Exchange" : "";
    return info;
}

void MaxSdk::Load(bool rewarded, const std::string& unit) {
    auto& slots = rewarded ? m_rewarded : m_interstitial;
    MaxFullscreenEvents& events = rewarded ? Rewarded : Interstitial;
    m_network.Load(
        [this, rewarded, unit, &slots, &events](const AdNetworkSim::LoadAnswer& answer) {
            // A failed load leaves the slot alone, so an ad loaded earlier for this unit stays
            // there.
            if (!answer.filled) {
                events.OnAdLoadFailedEvent.Raise(unit, MaxErrorInfo{answer.failure.code, answer.failure.message});
                return;
            }
            Slot& slot = slots[unit];
            // A new ad replaces the unit's old one, which is dropped from the network; id 0 marks
            // an empty slot with nothing to drop. The slot is filled before the notice, so a
            // receiver that shows the ad at once finds it.
            if (slot.adId != 0 && slot.adId != answer.adId) m_network.Drop(slot.adId);
            slot.adId = answer.adId;
            slot.info = InfoFor(rewarded, unit, answer);
            events.OnAdLoadedEvent.Raise(unit, slot.info);
        },
        AdNetworkSim::Thread::Main);
}

bool MaxSdk::IsReady(bool rewarded, const std::string& unit) const {
    const auto& slots = rewarded ? m_rewarded : m_interstitial;
    auto it = slots.find(unit);
    return it != slots.end() && m_network.IsReady(it->second.adId);
}

void MaxSdk::Show(bool rewarded, const std::string& unit) {
    auto& slots = rewarded ? m_rewarded : m_interstitial;
    MaxFullscreenEvents& events = rewarded ? Rewarded : Interstitial;
    // A copy, so a load that refills the slot during the show cannot change the info its notices
    // carry. Without a slot the id stays 0 and the info holds little more than the unit.
    Slot slot;
    if (auto it = slots.find(unit); it != slots.end()) slot = it->second;
    const MaxAdInfo info = slot.info.AdUnitIdentifier.empty() ? MaxAdInfo{unit} : slot.info;
    AdNetworkSim::ShowEvents show;
    show.failed = [&events, unit, info](const AdFailure& f) {
        events.OnAdDisplayFailedEvent.Raise(unit, MaxErrorInfo{f.code, f.message}, info);
    };
    show.impression = [this, &events, unit, info] {
        events.OnAdDisplayedEvent.Raise(unit, info);
        // The revenue notice follows the impression on the SDK's own thread.
        m_network.After(0, AdNetworkSim::Thread::Worker,
                        [&events, unit, info] { events.OnAdRevenuePaidEvent.Raise(unit, info); });
    };
    show.clicked = [&events, unit, info] { events.OnAdClickedEvent.Raise(unit, info); };
    show.rewarded = [&events, unit, info] { events.OnAdReceivedRewardEvent.Raise(unit, MaxReward{}, info); };
    show.closed = [&events, unit, info] { events.OnAdHiddenEvent.Raise(unit, info); };
    m_network.Show(slot.adId, rewarded, std::move(show), AdNetworkSim::Thread::Main);
}

void MaxSdk::CreateBanner(const std::string& adUnitId, const std::string& position) {
    // The entry must exist before the load, because an answer that finds none is ignored. A second
    // call for the same unit keeps the showing flag and starts another load.
    m_banners[adUnitId].position = position;
    m_network.Load(
        [this, adUnitId](const AdNetworkSim::LoadAnswer& answer) {
            if (!m_banners.count(adUnitId)) return; // destroyed meanwhile
            if (!answer.filled) {
                Banner.OnAdLoadFailedEvent.Raise(adUnitId, MaxErrorInfo{answer.failure.code, answer.failure.message});
                return;
            }
            MaxAdInfo info = InfoFor(false, adUnitId, answer);
            info.AdFormat = "BANNER";
            Banner.OnAdLoadedEvent.Raise(adUnitId, info);
            // Revenue is reported only if the banner is showing when the answer arrives; a later
            // ShowBanner raises nothing by itself.
            if (m_banners[adUnitId].showing)
                m_network.After(0, AdNetworkSim::Thread::Worker,
                                [this, adUnitId, info] { Banner.OnAdRevenuePaidEvent.Raise(adUnitId, info); });
        },
        AdNetworkSim::Thread::Main);
}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
    if (auto it = m_banners.find(adUnitId); it != m_banners.end()) it->second.showing = true;
}

void MaxSdk::HideBanner(const std::string& adUnitId) {
    if (auto it = m_banners.find(adUnitId); it != m_banners.end()) it->second.showing = false;
}

void MaxSdk::DestroyBanner(const std::string& adUnitId) {
    // This also silences a load still under way, whose answer then finds no entry.
    m_banners.erase(adUnitId);
}

bool MaxSdk::IsBannerShowing(const std::string& adUnitId) const {
    auto it = m_banners.find(adUnitId);
    return it != m_banners.end() && it->second.showing;
}

} // namespace plat
