#pragma once
// ConfigBundlePort: the text assets of the loaded configuration bundle, where the XML tables live. The asset
// loader implements it once it has read the bundle; until then nothing is installed, which callers report as
// "no bundle", while an installed bundle without the asset answers nullopt ("no asset").

#include "framework/ports/PortSlot.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

class ConfigBundlePort {
public:
    virtual ~ConfigBundlePort() = default;
    // The whole text of the named text asset, or nullopt when the bundle has no such asset.
    virtual std::optional<std::string> GetText(std::string_view assetName) const = 0;
};

// Install point; nothing installed means the configuration bundle is not loaded.
using ConfigBundle = PortSlot<ConfigBundlePort>;

} // namespace game
