#pragma once
// AdFacadePort: what the H5 pages need of the game's ad facade: its request counters (read by the replacement
// rule) and the two shows without the H5 check that stand in when a placement has no page. The ad facade
// implements it; app/ installs it. With nothing installed the counters read 1 and a show fails at once (an
// interstitial's hide action still runs).

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace game {

class AdFacadePort {
public:
    virtual ~AdFacadePort() = default;
    // Advertisements requested since launch, plus 1 (the facade starts them at 1).
    virtual int showAdCount() const = 0;
    virtual int showInsCount() const = 0;
    // An interstitial without the H5 check; `didHide` runs when it closes or fails.
    virtual void ShowAdInterstitial(const std::string& sceneType, std::function<void()> didHide) = 0;
    // A rewarded video without the H5 check.
    virtual void ShowAdVideo(const std::string& sceneType, std::function<void()> didReward,
                             std::function<void()> didFail) = 0;
};

using AdFacade = PortSlot<AdFacadePort>;

} // namespace game
