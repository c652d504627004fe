#pragma once
// H5ReplacePort: how the ad facade asks the H5 waterfall whether an H5 page stands in for the advertisement it is
// about to show. The web library implements it; app/ installs it at start-up. With nothing installed no
// advertisement is replaced.

#include "framework/ports/PortSlot.h"

#include <functional>
#include <string>

namespace game {

// The kind of advertisement being requested (the values of the waterfall's ad kinds).
enum class H5ReplaceKind { Video = 1, Ins = 2 };

class H5ReplacePort {
public:
    virtual ~H5ReplacePort() = default;
    // True when a page replaces this advertisement: the page is then open (a replaced rewarded video has been
    // counted toward the day's replacements) and ends in `didReward` after enough browsing, else in `didFail`.
    // For an interstitial the facade passes its hide action as both. False: nothing happened, show the ad.
    virtual bool TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                            std::function<void()> didFail) = 0;
};

using H5Replace = PortSlot<H5ReplacePort>;

} // namespace game
