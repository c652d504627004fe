#pragma once
// The game's two NetMarvel adapters over the Java bridge: one Java adapter object per load, made with the
// placement id and a listener proxy. Each operation is one Java call; a call that fails on the Java side is
// logged and reported as a failure (a failed load or show through the listener, not ready), never thrown.

#include "ads/netmarvel/AdInteractionListener.h"
#include "platform/vendor/JavaBridge.h"

#include <memory>
#include <string>

namespace Tarnwick::netmarvel {

class NetMarvelAdapter {
public:
    void Load();
    void Show();
    bool IsReady();

    plat::JavaValue androidJavaObject; // null when the adapter could not be made

protected:
    NetMarvelAdapter(const char* javaClass, const std::string& placementId,
                     std::shared_ptr<AdInteractionListener> listener);

private:
    std::shared_ptr<AdInteractionListener> m_listener;
    std::shared_ptr<NetAdListener> m_proxy;
};

class NetMarvelRewardVideoAd final : public NetMarvelAdapter {
public:
    NetMarvelRewardVideoAd(const std::string& placementId, std::shared_ptr<AdInteractionListener> listener)
        : NetMarvelAdapter(plat::NetMarvelSdk::kRewardedAdapterClass, placementId, std::move(listener)) {}
};

class NetMarvelInterstitialAd final : public NetMarvelAdapter {
public:
    NetMarvelInterstitialAd(const std::string& placementId, std::shared_ptr<AdInteractionListener> listener)
        : NetMarvelAdapter(plat::NetMarvelSdk::kInterstitialAdapterClass, placementId, std::move(listener)) {}
};

} // namespace Tarnwick::netmarvel
