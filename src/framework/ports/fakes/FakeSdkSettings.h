#pragma once
// FakeSdkSettings: SdkSettingsPort with a settable printLog that counts its reads.

#include "framework/ports/SdkSettingsPort.h"

namespace game {

class FakeSdkSettings final : public SdkSettingsPort {
public:
    explicit FakeSdkSettings(bool printLog = true) : printLog(printLog) {}
    bool PrintLog() const override {
        ++reads;
        return printLog;
    }

    bool printLog;
    mutable int reads = 0;
};

} // namespace game
