#pragma once
// BigoAdsSdk: a simulated Bigo Ads SDK. It starts with an app id and tells one start-up listener; loaders take a
// request with a slot id and answer their load listener with an ad object or an error; an ad object is shown,
// can expire and be destroyed, and reports to its interaction listener. Every answer comes on the network's
// callback thread, as the real SDK answers on a Java thread. What each load and show does is decided by an
// AdNetworkSim ("bigo"). Main thread only, except for its callback thread.

#include "platform/vendor/AdNetworkSim.h"

#include <memory>
#include <string>

namespace plat {

enum class BigoAdKind { Rewarded, Interstitial, Splash };

// Receives the interaction notices of one ad (callback thread).
class BigoAdInteractionListener {
public:
    virtual ~BigoAdInteractionListener() = default;
    virtual void OnAdError(int code, const std::string& message) = 0;
    virtual void OnAdImpression() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdOpened() = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnAdRewarded() {}
    virtual void OnAdSkipped() {}
    virtual void OnAdFinished() {}
};

// One loaded ad.
class BigoAd {
public:
    BigoAdKind kind() const { return m_kind; }
    bool IsExpired() const;
    // The bid price in USD per thousand impressions.
    double GetPrice() const { return m_price; }
    void SetAdInteractionListener(std::weak_ptr<BigoAdInteractionListener> listener) { m_listener = listener; }
    void Show();
    void Destroy();
    bool destroyed() const { return m_destroyed; }
    std::string ToString() const;

private:
    friend class BigoAdsSdk;
    BigoAdKind m_kind = BigoAdKind::Rewarded;
    uint64_t m_adId = 0;
    std::string m_slotId;
    double m_price = 0;
    bool m_destroyed = false;
    std::weak_ptr<BigoAdInteractionListener> m_listener;
};

// Receives the answer of one load (callback thread).
class BigoAdLoadListener {
public:
    virtual ~BigoAdLoadListener() = default;
    virtual void OnAdLoaded(std::shared_ptr<BigoAd> ad) = 0;
    virtual void OnError(int code, const std::string& message) = 0;
};

class BigoAdsSdk {
public:
    static BigoAdsSdk& Shared();
    static void ResetShared();

    AdNetworkSim& network() { return m_network; }

    // Starts the SDK; `onInitialized` runs once on the callback thread (never when the settings say it fails).
    void Initialize(const std::string& appId, bool debug, std::function<void()> onInitialized);
    bool IsInitialized() const { return m_initialized; }
    const std::string& appId() const { return m_appId; }
    bool debug() const { return m_debug; }
    int initializeCalls() const { return m_initializeCalls; }

    // Loads one ad of `kind` for `slotId`; the listener hears the answer unless it is gone by then.
    void LoadAd(BigoAdKind kind, const std::string& slotId, std::weak_ptr<BigoAdLoadListener> listener);

private:
    friend class BigoAd;
    BigoAdsSdk() : m_network("bigo") {}
    void ShowAd(BigoAd& ad);

    AdNetworkSim m_network;
    std::string m_appId;
    bool m_debug = false;
    bool m_initialized = false;
    int m_initializeCalls = 0;
};

} // namespace plat
