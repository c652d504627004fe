// libFuzzer target: the ad network's texts the game reads: the mediation waterfall text of a paid impression,
// written into the impression's BI row as the object it holds (or kept as a text), and the simulated Android
// side's settings file with the stand-in classes made from it. The first byte picks the reader. Any crash, hang
// or sanitizer report is a fault, as is an impression row that is not one JSON object.

#include "ads/AdInfoExtra.h"
#include "platform/sys/Log.h"
#include "platform/vendor/AndroidSim.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        plat::MaxAdInfo info;
        info.NetworkName = "AppLovin";
        info.Revenue = 0.001;
        info.WaterfallInfo = text;
        const std::string row = Tarnwick::AdInfoExtra::FromMax(info).ToJson();
        const auto j = nlohmann::json::parse(row, nullptr, false);
        if (!j.is_object() || !j.contains("WaterfallInfo")) std::abort();
    } else if (auto settings = plat::AndroidSimSettings::FromJson(text)) {
        plat::InstallAndroidStandIns(*settings);
    }
    return 0;
}
