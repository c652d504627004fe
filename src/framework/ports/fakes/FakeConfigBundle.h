#pragma once
// FakeConfigBundle: ConfigBundlePort over a map of asset names to texts; records every asset asked for.

#include "framework/ports/ConfigBundlePort.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class FakeConfigBundle final : public ConfigBundlePort {
public:
    std::optional<std::string> GetText(std::string_view assetName) const override {
        requested.emplace_back(assetName);
        const auto it = assets.find(std::string(assetName));
        if (it == assets.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::string, std::string> assets;
    mutable std::vector<std::string> requested;
};

} // namespace game
