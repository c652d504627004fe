#pragma once
// NMUnit: the NetMarvel side of a rewarded or interstitial unit, through the NetMarvel bridge: a new adapter per
// load with this unit behind its listener; each Java callback is handed to the main thread before it touches the
// unit. The interstitial ignores the adapter's reward callback.

#include "ads/AdUnit.h"
#include "ads/netmarvel/NetMarvelAdapter.h"

#include <memory>

namespace Tarnwick {

class NMUnit : public AdUnit {
protected:
    explicit NMUnit(bool rewarded);

    std::string UnitIdOf(const ThrottleConfig& config) const override;
    void NetLoad(uint64_t load) override;
    bool NetReady() override;
    void NetShow(uint64_t showId) override;

    std::shared_ptr<netmarvel::NetMarvelAdapter> nmAd; // the adapter of the latest load

private:
    class Listener;
    bool m_rewarded;
    std::shared_ptr<Listener> m_listener;
    // The adapter of the ad on screen, kept until the next show so a reward after its close still arrives.
    std::shared_ptr<netmarvel::NetMarvelAdapter> m_shownAd;
};

} // namespace Tarnwick
