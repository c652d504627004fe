// The simulated ad networks' settings file (`tapblast login --ads FILE`): any text is read or refused whole,
// never crashes, and a text that reads gives settings within their bounds.

#include "platform/vendor/AdNetworkSim.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto settings = plat::AdSimSettings::FromJson(text, &error);
    if (!settings) return 0;
    for (const auto* s : {&settings->max, &settings->bigo, &settings->netmarvel}) {
        if (s->fillRate < 0 || s->fillRate > 1) std::abort();
        if (s->revenue.min > s->revenue.max || s->loadLatencyMs.min < 0) std::abort();
        if (s->maxClicks < 1) std::abort();
    }
    return 0;
}
