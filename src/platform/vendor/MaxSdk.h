#pragma once
// MaxSdk: a simulated AppLovin MAX mediation SDK. It keeps one ad per unit id and format, reports through
// process-wide notices per format (as the MAX engine plugin does), on the main thread, except the revenue-paid
// notices, which come on the network's callback thread. What each load and show does is decided by an
// AdNetworkSim ("max"). Main thread only, except for its callback thread.
//
// Sections: 1. Records  2. Notices  3. The SDK

#include "platform/vendor/AdNetworkSim.h"
#include "platform/vendor/VendorEvent.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace plat {

// ---- 1. Records ---------------------------------------------------------------------------------------------

struct MaxAdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat; // "REWARDED", "INTER", "BANNER"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0; // USD of this impression
    std::string RevenuePrecision = "exact";
    std::string WaterfallInfo; // JSON text of the mediation waterfall of the ad
    std::string DspName;
    std::string ToString() const;
};

struct MaxErrorInfo {
    int Code = 0;
    std::string Message;
    // The name of the code as MAX's error enumeration spells it ("NoFill", "NetworkError", ...).
    std::string CodeName() const;
    std::string ToString() const;
};

struct MaxReward {
    std::string Label = "coins";
    int Amount = 1;
};

// ---- 2. Notices ---------------------------------------------------------------------------------------------

struct MaxFullscreenEvents {
    VendorEvent<std::string, MaxAdInfo> OnAdLoadedEvent;
    VendorEvent<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdDisplayedEvent;
    VendorEvent<std::string, MaxErrorInfo, MaxAdInfo> OnAdDisplayFailedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdClickedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdHiddenEvent;
    VendorEvent<std::string, MaxReward, MaxAdInfo> OnAdReceivedRewardEvent; // rewarded only
    VendorEvent<std::string, MaxAdInfo> OnAdRevenuePaidEvent;               // callback thread
};

struct MaxBannerEvents {
    VendorEvent<std::string, MaxAdInfo> OnAdLoadedEvent;
    VendorEvent<std::string, MaxErrorInfo> OnAdLoadFailedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdClickedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdExpandedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdCollapsedEvent;
    VendorEvent<std::string, MaxAdInfo> OnAdRevenuePaidEvent; // callback thread
};

// ---- 3. The SDK ---------------------------------------------------------------------------------------------

class MaxSdk {
public:
    static MaxSdk& Shared();
    // Forgets every ad, notice receiver and setting (tests).
    static void ResetShared();

    AdNetworkSim& network() { return m_network; }

    void SetSdkKey(const std::string& key) { m_sdkKey = key; }
    void SetVerboseLogging(bool on) { m_verbose = on; }
    // Starts the SDK; OnSdkInitializedEvent follows on the main thread (never when the settings say it fails, or
    // without an SDK key).
    void InitializeSdk();
    bool IsInitialized() const { return m_initialized; }
    VendorEvent<> OnSdkInitializedEvent;

    MaxFullscreenEvents Rewarded;
    MaxFullscreenEvents Interstitial;
    MaxBannerEvents Banner;

    void LoadRewardedAd(const std::string& adUnitId) { Load(true, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(true, adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) { Show(true, adUnitId); }
    void LoadInterstitial(const std::string& adUnitId) { Load(false, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(false, adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) { Show(false, adUnitId); }

    // Banners: created at a position, loaded at once and again on every refresh of the simulation.
    void CreateBanner(const std::string& adUnitId, const std::string& position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void DestroyBanner(const std::string& adUnitId);
    bool IsBannerShowing(const std::string& adUnitId) const;

    void ShowMediationDebugger() { ++m_debuggerShown; }

    const std::string& sdkKey() const { return m_sdkKey; }
    bool verbose() const { return m_verbose; }
    int debuggerShown() const { return m_debuggerShown; }

private:
    MaxSdk() : m_network("max") {}
    struct Slot {
        uint64_t adId = 0;
        MaxAdInfo info;
    };
    void Load(bool rewarded, const std::string& unit);
    bool IsReady(bool rewarded, const std::string& unit) const;
    void Show(bool rewarded, const std::string& unit);
    MaxAdInfo InfoFor(bool rewarded, const std::string& unit, const AdNetworkSim::LoadAnswer& answer) const;

    AdNetworkSim m_network;
    std::string m_sdkKey;
    bool m_verbose = false;
    bool m_initialized = false;
    int m_debuggerShown = 0;
    std::unordered_map<std::string, Slot> m_rewarded, m_interstitial;
    struct BannerState {
        bool showing = false;
        std::string position;
    };
    std::unordered_map<std::string, BannerState> m_banners;
};

} // namespace plat
