#pragma once
// FakeUIRootEvents: UIRootEventsPort that records every report, in order.

#include "framework/ports/UIRootEventsPort.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class FakeUIRootEvents final : public UIRootEventsPort {
public:
    void OnUIRootUpdate(const std::string& rootName, int viewCount) override {
        updates.emplace_back(rootName, viewCount);
    }
    std::vector<std::pair<std::string, int>> updates;
};

} // namespace game
