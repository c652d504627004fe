/*
 * Carries load, show and readiness calls to one Java adapter object and brings its answers back to
 * the listener. The constructor makes the object and attaches a proxy; Load, Show and IsReady then
 * depend on androidJavaObject being set. Failures found on the C++ side are reported inside the
 * Load or Show call itself, while Java's own answers arrive through NetAdListener::Invoke.
 */
#include "ads/netmarvel/NetMarvelAdapter.h"

#include "platform/sys/Log.h"

namespace Tarnwick::netmarvel {

namespace {

constexpr int kBridgeError = -1;

void LogFailure(const std::string& call, const std::string& error) {
    plat::Log::Error("NetMarvel bridge: " + call + " failed: " + error);
}

} // namespace

// Missing or mistyped error arguments don't stop a failure report: onAdLoadFailed with no
// arguments still arrives as OnAdLoadError(0, "").
void NetAdListener::Invoke(const std::string& method, const plat::JavaArgs& args) {
    if (!listener) return;
    auto intAt = [&](size_t i) { return args.size() > i && args[i].is_number_integer() ? args[i].get<int>() : 0; };
    auto textAt = [&](size_t i) {
        return args.size() > i && args[i].is_string() ? args[i].get<std::string>() : std::string();
    };
    if (method == "onAdLoaded") {
        // Any numeric price passes, whole or fractional. Without one the load is ended as an
        // error, so the listener still gets an answer.
        if (args.empty() || !args[0].is_number()) {
            plat::Log::Warning("NetMarvel bridge: onAdLoaded without a price; taken as a failed load");
            listener->OnAdLoadError(kBridgeError, "no price");
            return;
        }
        listener->OnAdLoaded(args[0].get<double>());
    } else if (method == "onAdLoadFailed") {
        listener->OnAdLoadError(intAt(0), textAt(1));
    } else if (method == "onAdShow") {
        listener->OnAdImpression();
    } else if (method == "onAdShowFailed") {
        listener->OnAdImpressionFailed(intAt(0), textAt(1));
    } else if (method == "onAdClicked") {
        listener->OnAdClicked();
    } else if (method == "onAdClosed") {
        listener->OnAdClosed();
    } else if (method == "onReward") {
        listener->OnReward();
    } else {
        plat::Log::Warning("NetMarvel bridge: unknown listener call " + method);
    }
}

NetMarvelAdapter::NetMarvelAdapter(const char* javaClass, const std::string& placementId,
                                   std::shared_ptr<AdInteractionListener> listener)
    : m_listener(std::move(listener)) {
    auto& bridge = plat::JavaBridge::Shared();
    auto made = bridge.NewObject(javaClass, {placementId});
    if (!made.ok) {
        LogFailure("new " + std::string(javaClass), made.error);
        return;
    }
    m_proxy = std::make_shared<NetAdListener>(m_listener);
    auto set = bridge.Call(made.value, "setListener", {plat::NetMarvelSdk::Shared().RegisterProxy(m_proxy)});
    if (!set.ok) {
        LogFailure("setListener", set.error);
        return;
    }
    // Set last, so a non-null object means that the listener is attached too. After a failed
    // setListener it stays null, and Load and Show report failure instead of starting an ad whose
    // answers nobody would hear.
    androidJavaObject = made.value;
}

void NetMarvelAdapter::Load() {
    if (androidJavaObject.is_null()) {
        if (m_listener) m_listener->OnAdLoadError(kBridgeError, "the adapter could not be made");
        return;
    }
    auto r = plat::JavaBridge::Shared().Call(androidJavaObject, "load");
    // A failed call is reported before Load returns, so the listener must be ready for that.
    if (!r.ok) {
        LogFailure("load", r.error);
        if (m_listener) m_listener->OnAdLoadError(kBridgeError, r.error);
    }
}

void NetMarvelAdapter::Show() {
    if (androidJavaObject.is_null()) {
        if (m_listener) m_listener->OnAdImpressionFailed(kBridgeError, "the adapter could not be made");
        return;
    }
    auto r = plat::JavaBridge::Shared().Call(androidJavaObject, "show");
    if (!r.ok) {
        LogFailure("show", r.error);
        if (m_listener) m_listener->OnAdImpressionFailed(kBridgeError, r.error);
    }
}

bool NetMarvelAdapter::IsReady() {
    if (androidJavaObject.is_null()) return false;
    auto r = plat::JavaBridge::Shared().Call(androidJavaObject, "isReady");
    if (!r.ok) {
        LogFailure("isReady", r.error);
        return false;
    }
    // An answer that is not a boolean counts as not ready.
    return r.value.is_boolean() && r.value.get<bool>();
}

} // namespace Tarnwick::netmarvel
