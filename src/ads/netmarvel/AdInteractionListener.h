#pragma once
// AdInteractionListener: what a NetMarvel adapter reports, one call per Java callback, on the Java thread that
// called; the receiver hands each to the main thread. NetAdListener is the Java-side listener proxy that forwards
// the adapter's calls by method name to one AdInteractionListener.

#include "platform/vendor/NetMarvelSdk.h"

#include <memory>
#include <string>

namespace Tarnwick::netmarvel {

class AdInteractionListener {
public:
    virtual ~AdInteractionListener() = default;
    virtual void OnAdLoaded(double price) = 0;
    virtual void OnAdLoadError(int code, const std::string& msg) = 0;
    virtual void OnAdImpression() = 0;
    virtual void OnAdImpressionFailed(int code, const std::string& msg) = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnAdClosed() = 0;
    virtual void OnReward() = 0;
};

class NetAdListener final : public plat::JavaProxy {
public:
    explicit NetAdListener(std::shared_ptr<AdInteractionListener> listener) : listener(std::move(listener)) {}
    // A call of an unknown method, or with arguments of the wrong kind, is dropped with a log line.
    void Invoke(const std::string& method, const plat::JavaArgs& args) override;

    std::shared_ptr<AdInteractionListener> listener;
};

} // namespace Tarnwick::netmarvel
