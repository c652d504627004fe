#pragma once
// AntiCheatPort: the anti-fraud signals component, which a later part of the device library builds.

#include "framework/ports/PortSlot.h"
#include "sdk/backend/ResponseRecords.h"

#include <functional>
#include <optional>
#include <vector>

namespace Tarnwick {

class AntiCheatPort {
public:
    virtual ~AntiCheatPort() = default;
    // Creates the anti-fraud component once.
    virtual void Init() = 0;
    // Sends the anti-fraud record of `level`, then calls `completedAction`.
    virtual void DataSync(int level, std::function<void()> completedAction) = 0;
    // The anti-fraud verdicts (nullopt on failure).
    virtual void CheckAntiResult(std::function<void(std::optional<std::vector<AntiResult>>)> completedAction) = 0;
};

using AntiCheatSlot = game::PortSlot<AntiCheatPort>;

} // namespace Tarnwick
