#pragma once
// MaxFullscreenUnit: the AppLovin MAX side of a rewarded or interstitial unit. MAX keeps its ads by unit id and
// reports through process-wide notices per format on the main thread; the unit takes those of its own unit id
// (two units of one id both react).

#include "ads/AdUnit.h"

namespace Tarnwick {

class MaxFullscreenUnit : public AdUnit {
protected:
    explicit MaxFullscreenUnit(bool rewarded);

    std::string UnitIdOf(const ThrottleConfig& config) const override;
    void NetSubscribe() override;
    void NetLoad(uint64_t load) override;
    bool NetReady() override;
    void NetShow(uint64_t showId) override;
    void OnLoadedEvent() override;

private:
    bool m_rewarded;
    bool m_subscribed = false;
};

} // namespace Tarnwick
