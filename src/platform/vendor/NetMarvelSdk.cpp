#include "platform/vendor/NetMarvelSdk.h"

#include "platform/sys/Log.h"

namespace plat {

namespace {

std::unique_ptr<NetMarvelSdk>& Held() {
    static std::unique_ptr<NetMarvelSdk> sdk;
    return sdk;
}

// Accepts exactly one "$proxy" key with an integer, so {"$proxy": 3} passes and a bridge object
// {"$object": 3} does not. The contains test must come before the lookup, since reading a missing
// key of a const JSON object is undefined.
bool IsProxyHandle(const JavaValue& v) {
    return v.is_object() && v.size() == 1 && v.contains("$proxy") && v["$proxy"].is_number_integer();
}

} // namespace

NetMarvelSdk& NetMarvelSdk::Shared() {
    auto& held = Held();
    if (!held) {
        held.reset(new NetMarvelSdk());
        held->m_network.Configure(AdSimSettings::Defaults().netmarvel);
    }
    return *held;
}

void NetMarvelSdk::ResetShared() {
    Held().reset();
}

// Ids count up and are not reused, so an old handle can never reach a newer proxy. The caller must
// keep its own shared_ptr, as the entry does not keep the proxy alive.
JavaValue NetMarvelSdk::RegisterProxy(const std::shared_ptr<JavaProxy>& proxy) {
    std::lock_guard<std::mutex> guard(m_proxyLock);
    const long long id = m_nextProxy++;
    m_proxies[id] = proxy;
    // Forget proxies that are gone, so a long run does not pile them up.
    for (auto it = m_proxies.begin(); it != m_proxies.end();) it = it->second.expired() ? m_proxies.erase(it) : ++it;
    return JavaValue{{"$proxy", id}};
}

std::shared_ptr<JavaProxy> NetMarvelSdk::FindProxy(const JavaValue& handle) {
    if (!IsProxyHandle(handle)) return nullptr;
    std::lock_guard<std::mutex> guard(m_proxyLock);
    auto it = m_proxies.find(handle["$proxy"].get<long long>());
    // Locking the weak pointer keeps the proxy alive while the caller uses it, or gives nullptr if
    // it is already gone.
    return it == m_proxies.end() ? nullptr : it->second.lock();
}

// A call for a missing or expired listener is dropped silently. FindProxy has released the lock
// before Invoke runs, so a listener may itself register or look up proxies.
void NetMarvelSdk::Call(const JavaValue& proxy, const std::string& method, JavaArgs args) {
    // Runs on the callback thread: the proxy is looked up there, as the Java side calls whatever it holds.
    if (auto p = FindProxy(proxy)) p->Invoke(method, args);
}

void NetMarvelSdk::InstallJavaClasses(JavaBridge& bridge) {
    JavaClassStandIn controller;
    controller.statics["init"] = [this](const JavaArgs& args) -> JavaValue {
        ++m_initCalls;
        // A call without a text argument still counts as an init but keeps the earlier app id.
        if (!args.empty() && args[0].is_string()) m_appId = args[0].get<std::string>();
        return nullptr;
    };
    controller.statics["setLogDebug"] = [this](const JavaArgs& args) -> JavaValue {
        // Anything but a boolean true as the first argument, including no argument, turns the flag
        // off.
        m_logDebug = !args.empty() && args[0].is_boolean() && args[0].get<bool>();
        return nullptr;
    };
    controller.statics["setAdDebug"] = [this](const JavaArgs& args) -> JavaValue {
        m_adDebug = !args.empty() && args[0].is_boolean() && args[0].get<bool>();
        return nullptr;
    };
    // Task ads: this simulation has no task-ad inventory, so a load always answers that nothing is there.
    controller.statics["loadTaskAd"] = [&bridge](const JavaArgs&) -> JavaValue {
        bridge.SendMessageLater(kTaskAdReceiver, "TaskAdLoadFailure", "no task ad");
        return nullptr;
    };
    controller.statics["showAd"] = [&bridge](const JavaArgs&) -> JavaValue {
        bridge.SendMessageLater(kTaskAdReceiver, "TaskAdShowFailure", "no task ad loaded");
        return nullptr;
    };
    controller.statics["reportAdShow"] = [](const JavaArgs&) -> JavaValue { return nullptr; };
    controller.statics["adClicked"] = [](const JavaArgs&) -> JavaValue { return nullptr; };
    bridge.DefineClass(kControllerClass, std::move(controller));

    for (const char* name : {kRewardedAdapterClass, kInterstitialAdapterClass}) {
        const bool rewarded = std::string(name) == kRewardedAdapterClass;
        JavaClassStandIn adapter;
        adapter.constructor = [this, rewarded](JavaObjectData& self, const JavaArgs& args) {
            if (args.size() != 1 || !args[0].is_string())
                throw JavaException("java.lang.IllegalArgumentException: a placement id is required");
            self.fields["placementId"] = args[0];
            self.fields["rewarded"] = rewarded;
            // A number of its own for each adapter, so two adapters with the same placement id
            // keep separate ads.
            self.fields["key"] = m_nextAdapter++;
            self.fields["listener"] = nullptr;
        };
        adapter.methods["setListener"] = [](JavaObjectData& self, const JavaArgs& args) -> JavaValue {
            // Only the shape of the handle is checked here; whether the proxy still lives is found
            // out at each later call.
            if (args.size() != 1 || !IsProxyHandle(args[0]))
                throw JavaException("java.lang.IllegalArgumentException: not a " + std::string(kListenerInterface));
            self.fields["listener"] = args[0];
            return nullptr;
        };
        adapter.methods["load"] = [this](JavaObjectData& self, const JavaArgs&) -> JavaValue {
            Load(self);
            return nullptr;
        };
        adapter.methods["isReady"] = [this](JavaObjectData& self, const JavaArgs&) -> JavaValue {
            return IsReady(self);
        };
        adapter.methods["show"] = [this](JavaObjectData& self, const JavaArgs&) -> JavaValue {
            Show(self);
            return nullptr;
        };
        bridge.DefineClass(name, std::move(adapter));
    }
}

void NetMarvelSdk::Load(JavaObjectData& self) {
    // The listener and key are copied because the answer comes later on the worker thread and must
    // not touch the Java object. A listener set after this point does not receive this load's
    // answer.
    const JavaValue proxy = self.fields["listener"];
    const long long key = self.fields["key"].get<long long>();
    m_network.Load(
        [this, proxy, key](const AdNetworkSim::LoadAnswer& answer) {
            if (answer.filled) {
                {
                    // The inner block frees the lock before Call, which takes the same
                    // non-recursive mutex and would otherwise deadlock. Storing the ad first lets
                    // the listener find it ready.
                    std::lock_guard<std::mutex> guard(m_proxyLock);
                    m_loadedAds[key] = answer.adId;
                }
                // The listener expects revenue per thousand impressions, so 0.02 for one
                // impression is passed as 20.0.
                Call(proxy, "onAdLoaded", {answer.revenue * 1000.0});
            } else {
                Call(proxy, "onAdLoadFailed", {answer.failure.code, answer.failure.message});
            }
        },
        AdNetworkSim::Thread::Worker);
}

// Returns 0 when the adapter has no loaded ad. The lock is needed because load answers write this
// map from the callback thread.
uint64_t NetMarvelSdk::LoadedAd(const JavaObjectData& self) const {
    std::lock_guard<std::mutex> guard(m_proxyLock);
    auto it = m_loadedAds.find(self.fields["key"].get<long long>());
    return it == m_loadedAds.end() ? 0 : it->second;
}

bool NetMarvelSdk::IsReady(const JavaObjectData& self) const {
    const uint64_t adId = LoadedAd(self);
    return adId != 0 && m_network.IsReady(adId);
}

void NetMarvelSdk::Show(JavaObjectData& self) {
    // Read at show time, so these events go to the listener set now, even if another one was set
    // during the load.
    const JavaValue proxy = self.fields["listener"];
    const bool rewarded = self.fields["rewarded"].get<bool>();
    const uint64_t adId = LoadedAd(self);
    AdNetworkSim::ShowEvents events;
    events.failed = [this, proxy](const AdFailure& f) { Call(proxy, "onAdShowFailed", {f.code, f.message}); };
    events.impression = [this, proxy] { Call(proxy, "onAdShow", {}); };
    events.clicked = [this, proxy] { Call(proxy, "onAdClicked", {}); };
    events.rewarded = [this, proxy] { Call(proxy, "onReward", {}); };
    events.closed = [this, proxy] { Call(proxy, "onAdClosed", {}); };
    m_network.Show(adId, rewarded, std::move(events), AdNetworkSim::Thread::Worker);
}

} // namespace plat
