#pragma once
// SdkSettingsPort: the SDK configuration switches that the framework reads before the SDK library exists
// above it. The SDK's packaged settings implement it; the logger asks it once, in GameLogger::Init.

#include "framework/ports/PortSlot.h"

namespace game {

class SdkSettingsPort {
public:
    virtual ~SdkSettingsPort() = default;
    // The configuration's `printLog`: true lets the game's logger and its file sink run.
    virtual bool PrintLog() const = 0;
};

// Install point; with nothing installed, logging counts as switched off.
using SdkSettings = PortSlot<SdkSettingsPort>;

} // namespace game
