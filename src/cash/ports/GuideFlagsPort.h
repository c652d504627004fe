#pragma once
// GuideFlagsPort: the completion flags of the withdrawal guides, kept in the game's guide data with the other
// guides' flags. The screens' guide manager implements it; app/ installs it. With nothing installed every flag
// reads as not complete and a set is dropped.

#include "framework/ports/PortSlot.h"

#include <cstdint>

namespace game {

// The withdrawal guides' flags, by their stored names.
enum class WithdrawGuideFlag : uint8_t {
    WithdrawGuideComplete,
    NewWithdrawGuideComplete,
    NewWithdrawBackComplete,
    NewWithdrawComplete,
    NewWithdrawFirstRedComplete,
};

class GuideFlagsPort {
public:
    virtual ~GuideFlagsPort() = default;
    virtual bool IsComplete(WithdrawGuideFlag flag) const = 0;
    // Sets the flag (true marks the guide done) and saves the guide data at once.
    virtual void SetComplete(WithdrawGuideFlag flag, bool complete) = 0;
};

using GuideFlags = PortSlot<GuideFlagsPort>;

} // namespace game
