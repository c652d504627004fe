// libFuzzer target: the attribution SDK's conversion text, the simulated attribution SDK's settings file, the
// simulated Android side's settings and the ad throttling records (the simulated login's settings are in fuzz_play_texts). The first byte picks the reader. Any crash, hang or sanitizer report is a fault.

#include "platform/sys/Log.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/AttributionSdk.h"
#include "sdk/device/AppsFlyerTrackerCallbacks.h"
#include "sdk/device/ThrottleConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        (void)Tarnwick::AppsFlyerTrackerCallbacks::ParseConversion(text);
        break;
    case 1:
        (void)plat::AttributionSimSettings::FromJson(text);
        break;
    case 3:
        (void)plat::AndroidSimSettings::FromJson(text);
        break;
    default: {
        const auto j = Tarnwick::Json::parse(text, nullptr, false);
        if (!j.is_discarded()) (void)Tarnwick::ThrottleConfig::FromJson(j);
        break;
    }
    }
    return 0;
}
