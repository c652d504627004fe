/*
 * Keeps a plain show count that AddDailyShowCount raises and DailyShowCount returns, and a network
 * name tests set directly, empty by default.
 */
#pragma once
// A recording AdMediationPort.

#include "ads/ports/AdMediationPort.h"

namespace game {

class FakeAdMediation final : public AdMediationPort {
public:
    int shows = 0;
    std::optional<std::string> network;
    int DailyShowCount() const override { return shows; }
    void AddDailyShowCount() override { ++shows; }
    std::optional<std::string> CurrentRewardedNetwork() const override { return network; }
};

} // namespace game
