#pragma once
// A recording H5ReplacePort: answers as told and keeps the callbacks so a test can end the "page".

#include "ads/ports/H5ReplacePort.h"

#include <vector>

namespace game {

class FakeH5Replace final : public H5ReplacePort {
public:
    struct Call {
        H5ReplaceKind kind;
        std::string sceneType;
        std::function<void()> didReward;
        std::function<void()> didFail;
    };
    bool replace = false;
    std::vector<Call> calls;

    bool TryReplace(H5ReplaceKind kind, const std::string& sceneType, std::function<void()> didReward,
                    std::function<void()> didFail) override {
        calls.push_back({kind, sceneType, std::move(didReward), std::move(didFail)});
        return replace;
    }
};

} // namespace game
