// libFuzzer target: the configuration modules and strategy texts the backend sends: the H5 waterfall module and
// the h5 configuration, the ad-help rules, the ad throttle's click texts, the info text the strategy id is merged
// into, and the game's module records through the module parser. The first byte picks the reader. Any crash,
// hang or sanitizer report is a fault, as is a merged info text that is not one object with the strategy id.

#include "match3/data/AdConfig.h"
#include "match3/data/GameCommonConfig.h"
#include "match3/data/ModuleJson.h"
#include "match3/data/ModuleRecords.h"
#include "platform/sys/Log.h"
#include "sdk/device/AdHelpDialog.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/ThrottleConfig.h"
#include "web/H5Manager.h"
#include "web/WaterfallH5Config.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (plat::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 6) {
    case 0:
        if (auto config = game::WaterfallH5Config::FromJson(text, error)) {
            for (auto& url : config->Urls) {
                (void)url.GetRandomIconType();
                (void)url.InHour(12);
            }
            (void)config->popH5Config.GetCreateIconCount();
            (void)config->popH5Config.GetNextCreateCDTime();
            (void)config->popH5Config.oldFunc.GetAddReward();
        }
        break;
    case 1:
        (void)game::H5Configuration::FromJson(text, error);
        (void)game::h5text::DrawReward(text);
        (void)game::h5text::DrawCount(text);
        (void)game::h5text::ToIntStrict(text);
        (void)game::h5text::ToIntTolerant(text);
        break;
    case 2:
        if (auto config = Tarnwick::AdHelpConfig::FromJson(text, &error)) (void)config->Available("max");
        break;
    case 3: {
        Tarnwick::BIReporter reporter;
        reporter.strategyId = "s1";
        const auto merged = nlohmann::json::parse(reporter.MergeStrategyId(text), nullptr, false);
        if (!merged.is_object() || merged.value("strategy_id", "") != "s1") std::abort();
        break;
    }
    case 4: {
        Tarnwick::ThrottleConfig config;
        (void)config.SetIllegalClickRate(text);
        (void)config.SetIllegalMultiClick(text);
        break;
    }
    default:
        (void)game::modulejson::ParseModule("fuzz", text);
        (void)game::ReadADConfiguration(text);
        (void)game::ReadAdRewardConfiguration(text);
        (void)game::ReadGameCommonConfig(text);
        (void)game::ReadStarSettlementConfig(text);
        (void)game::ReadGameWinConfig(text);
        (void)game::ReadWithdrawConfig(text);
        break;
    }
    return 0;
}
