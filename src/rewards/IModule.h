#pragma once
// IModule: a named reward source with a use budget, advertisement rolls and rewards held back until claimed.

#include "rewards/ModuleArgs.h"
#include "rewards/Records.h"

#include <optional>
#include <string>

namespace Oriel {

class IModule {
public:
    virtual ~IModule() = default;
    // The module's extraJson configuration as text.
    virtual std::string GetExtraJson() = 0;
    // Begins a use: rolls the ad outcomes and, for a withholding module, draws the rewards in advance.
    virtual FetchResponseBean Fetch(const ModuleArgs& args) = 0;
    // Ends a use: books the held-back (or newly drawn) rewards.
    virtual SettleResponseBean Settle(const ModuleArgs& args) = 0;
    // Releases held-back rewards: the listed ones, or all of them for nullopt.
    virtual void CleanWithholding(const std::optional<RewardList>& rewards) = 0;
    // Stores the module's state.
    virtual void Archive() = 0;
    // Resets the use count when `lifeType` is the module's, then stores the state.
    virtual void ResetTimes(int lifeType) = 0;
};

} // namespace Oriel
