#pragma once
// BigoUnit: the Bigo Ads side of a rewarded, interstitial or app-open unit. The unit is the load listener of each
// of its loads and the interaction listener of the ad it shows; every notice comes on the SDK's thread and is
// handed to the main thread before it touches the unit. A held ad is destroyed before the next load.

#include "ads/AdUnit.h"
#include "platform/vendor/BigoAdsSdk.h"

#include <memory>

namespace Tarnwick {

class BigoUnit : public AdUnit {
protected:
    explicit BigoUnit(plat::BigoAdKind kind);

    std::string UnitIdOf(const ThrottleConfig& config) const override;
    void NetLoad(uint64_t load) override;
    bool NetReady() override;
    void NetShow(uint64_t showId) override;
    void NetRelease() override;

    std::shared_ptr<plat::BigoAd> bigoAd; // the loaded ad

private:
    class LoadListener;
    class InteractionListener;

    plat::BigoAdKind m_kind;
    std::shared_ptr<plat::BigoAdLoadListener> m_loadListener;
    std::shared_ptr<plat::BigoAdInteractionListener> m_interactionListener;
};

} // namespace Tarnwick
