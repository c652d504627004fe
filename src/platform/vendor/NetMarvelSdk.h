#pragma once
// NetMarvelSdk: the simulated Android side of the NetMarvel ad SDK, as Java stand-in classes on the simulated Java
// bridge: the SDK's controller class (static "init", "setLogDebug", "setAdDebug" and the task-ad calls) and the
// game's two adapter classes (constructed with a placement id; "setListener", "load", "show", "isReady"). An
// adapter calls its listener proxy by Java method name ("onAdLoaded" (ecpm), "onAdLoadFailed" (code, msg),
// "onAdShow", "onAdShowFailed" (code, msg), "onAdClicked", "onAdClosed", "onReward") on the network's callback
// thread. What each load and show does is decided by an AdNetworkSim ("netmarvel"). Main thread only, except for
// the callback thread.

#include "platform/vendor/AdNetworkSim.h"
#include "platform/vendor/JavaBridge.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace plat {

// A Java object implemented on this side (a listener proxy): the Java side calls it by method name.
class JavaProxy {
public:
    virtual ~JavaProxy() = default;
    virtual void Invoke(const std::string& method, const JavaArgs& args) = 0;
};

class NetMarvelSdk {
public:
    static constexpr const char* kControllerClass = "com.netmarvel.engine.NMAdsController";
    static constexpr const char* kRewardedAdapterClass = "com.tapblast.ads.NetMarvelRewardVideoAdapter";
    static constexpr const char* kInterstitialAdapterClass = "com.tapblast.ads.NetMarvelInterstitialAdapter";
    static constexpr const char* kListenerInterface = "com.tapblast.ads.NetMarvelAdListener";
    // The scene object the task-ad answers are sent to.
    static constexpr const char* kTaskAdReceiver = "ImpController";

    static NetMarvelSdk& Shared();
    static void ResetShared();

    AdNetworkSim& network() { return m_network; }
    // Defines the stand-in classes on `bridge` (the simulated Android side of the game does this).
    void InstallJavaClasses(JavaBridge& bridge);

    // A handle for `proxy` to pass as a Java argument; the registry holds it weakly.
    JavaValue RegisterProxy(const std::shared_ptr<JavaProxy>& proxy);
    std::shared_ptr<JavaProxy> FindProxy(const JavaValue& handle);

    const std::string& appId() const { return m_appId; }
    int initCalls() const { return m_initCalls; }
    bool logDebug() const { return m_logDebug; }

private:
    NetMarvelSdk() : m_network("netmarvel") {}
    void Load(JavaObjectData& self);
    bool IsReady(const JavaObjectData& self) const;
    uint64_t LoadedAd(const JavaObjectData& self) const;
    void Show(JavaObjectData& self);
    void Call(const JavaValue& proxy, const std::string& method, JavaArgs args);

    AdNetworkSim m_network;
    std::string m_appId;
    int m_initCalls = 0;
    bool m_logDebug = false;
    bool m_adDebug = false;
    mutable std::mutex m_proxyLock;
    std::map<long long, std::weak_ptr<JavaProxy>> m_proxies;
    std::map<long long, uint64_t> m_loadedAds; // adapter key to its loaded ad
    long long m_nextProxy = 1;
    long long m_nextAdapter = 1;
};

} // namespace plat
