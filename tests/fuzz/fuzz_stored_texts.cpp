// libFuzzer target: the records and short texts the game keeps in its preferences, read back as the game reads
// them at start: the device-id and attribution records (which must write back to a text that reads the same),
// the inventory record, the ad multi-click list, the stored dates, the pause moment, the stored amounts and the
// "day|count" and "user|day|index" counters of the H5 placements. The first byte picks the record. Any crash, hang
// or sanitizer report, or a broken round trip, is a fault.

#include "match3/data/GameData.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/device/AdThrottle.h"
#include "sdk/device/AntiCheat.h"
#include "sdk/device/DeviceRecords.h"
#include "web/H5Env.h"
#include "web/WaterFallH5Helper.h"
#include "web/WaterfallH5Config.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

bool Same(const Tarnwick::ConversionData& a, const Tarnwick::ConversionData& b) {
    return a.conversionData == b.conversionData && a.channel == b.channel && a.agency == b.agency &&
           a.siteID == b.siteID && a.inviteCode == b.inviteCode && a.success == b.success && a.errorMsg == b.errorMsg;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::Log::SetEcho(false);
        plat::Prefs::Install(plat::Prefs::InMemory());
        game::H5EnvValues env;
        env.activeDays = [] { return 3; };
        game::H5Env::Install(std::move(env));
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto& prefs = plat::Prefs::Current();
    switch (data[0] % 8) {
    case 0:
        if (auto ids = Tarnwick::ReadUniqueIDData(text)) {
            const auto again = Tarnwick::ReadUniqueIDData(Tarnwick::ToJsonText(*ids));
            Check(again && again->GAID == ids->GAID && again->BID == ids->BID, "the device-id record");
        }
        break;
    case 1:
        if (auto record = Tarnwick::ReadConversionData(text)) {
            const auto again = Tarnwick::ReadConversionData(Tarnwick::ToJsonText(*record));
            Check(again && Same(*again, *record), "the attribution record");
            (void)Tarnwick::IsUnknown(*record);
        }
        break;
    case 2:
        if (auto props = game::ReadGamePropData(text)) {
            const std::string written = game::GamePropDataText(*props);
            const auto again = game::ReadGamePropData(written);
            Check(again && game::GamePropDataText(*again) == written, "the inventory record");
        }
        break;
    case 3: {
        Tarnwick::ThrottleConfig config;
        config.videoID = "unit";
        config.networkNames = std::vector<std::string>{"net"};
        Tarnwick::AdThrottle throttle{config};
        // Today's list is stored under a key of the unit: write it through the throttle, then replace it.
        prefs.DeleteAll();
        throttle.AddDailyMultiClickCount(std::string("net"), 1);
        for (const auto& key : prefs.Keys())
            if (key.find(Tarnwick::AdThrottle::kMultiClickInfix) != std::string::npos) prefs.SetString(key, text);
        (void)throttle.DailyMultiClicks();
        break;
    }
    case 4:
        (void)plat::DateTime::Parse(text, plat::Culture::Invariant(), "yyyy-MM-dd");
        (void)plat::DateTime::Parse(text, plat::Culture::Invariant());
        break;
    case 5:
        prefs.SetString(Tarnwick::AntiCheat::kOfflineTimeKey, text);
        (void)Tarnwick::AntiCheat::OfflineTime();
        break;
    case 6: {
        const game::DayCounter counter{game::PopH5Control::todayShowSuccessCount};
        prefs.SetString(counter.key, text);
        (void)counter.Read();
        prefs.SetString(counter.key, text);
        counter.Increase();
        break;
    }
    default:
        for (const auto type : {game::WaterfallType::MaxReplace, game::WaterfallType::Pop}) {
            prefs.SetString(std::string(game::WaterfallTypeName(type)) + "WaterfallIdx", text);
            (void)game::WaterFallH5Helper::GetWaterFallIndex(1, type);
        }
        break;
    }
    return 0;
}
