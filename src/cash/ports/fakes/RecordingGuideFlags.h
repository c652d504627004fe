#pragma once
// Guide flags in memory for tests: every flag starts not complete; each set is recorded in order.

#include "cash/ports/GuideFlagsPort.h"

#include <array>
#include <utility>
#include <vector>

namespace game {

class RecordingGuideFlags : public GuideFlagsPort {
public:
    std::array<bool, 5> flags{};
    std::vector<std::pair<WithdrawGuideFlag, bool>> sets;

    bool IsComplete(WithdrawGuideFlag flag) const override { return flags[static_cast<size_t>(flag)]; }
    void SetComplete(WithdrawGuideFlag flag, bool complete) override {
        flags[static_cast<size_t>(flag)] = complete;
        sets.emplace_back(flag, complete);
    }
};

} // namespace game
