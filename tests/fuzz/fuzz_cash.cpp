// Feeds one input to the cash subsystem's readers of stored and packaged texts: the stored daily-cash period
// list (which must write back to a text that reads to the same list), the currency presentation asset, the
// cash-out ticker's module settings, the configuration's range, segment and weight texts, and the floating ad
// icons' pause, count and amount texts. A crash, a sanitizer report or a broken round trip is a finding.

#include "cash/CashToday.h"
#include "cash/TWCurrencyConfig.h"
#include "cash/WithdrawConfigOps.h"
#include "cash/WithdrawTips.h"
#include "cash/views/BroadcastView.h"
#include "match3/data/ModuleRecords.h"

#include "platform/sys/Log.h"
#include "platform/sys/Random.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        plat::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (const auto list = game::ReadCashTodayList(text, error)) {
        const std::string written = game::WriteCashTodayList(*list);
        std::string again;
        const auto reread = game::ReadCashTodayList(written, again);
        Check(reread.has_value() && again.empty(), "a written list reads");
        Check(game::WriteCashTodayList(*reread) == written, "a written list writes the same text");
    }

    if (const auto config = game::TWCurrencyConfig::Read(text, error)) {
        Check(!config->currencyLocalizations.empty(), "a read asset has a language");
        (void)config->GetCurrencyLocalization();
    }

    // The cash-out ticker's module settings.
    const game::BroadcastData ticker = game::BroadcastData::Read(text);
    Check(ticker.timeIntervalMin <= ticker.timeIntervalMax && ticker.waitTimeMin <= ticker.waitTimeMax &&
              ticker.showBroadcastCountMin <= ticker.showBroadcastCountMax,
          "the ticker's ranges are ordered");

    plat::ScriptedSource random({static_cast<int>(size), 7, -3});
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        (void)game::ReadWithdrawNumRows(j);
        for (const auto& row : game::ReadWithdrawNextDayNumRows(j)) (void)row.GetUsNum(random);
    }
    (void)game::RandomRange(text, "fuzz", random);
    const auto segments = game::ParseSecondReduces(text);
    (void)game::QueueTimeReduction(segments, static_cast<double>(size) * 97.5, false);
    (void)game::QueueTimeReduction(segments, static_cast<double>(size) * 97.5, true);
    game::WithdrawConfig config;
    config.taskAdSwitch = text;
    const int type = game::RandomCashTodayTaskType(config, random);
    Check(type >= 1, "a task type counts from 1");

    game::AdPopConfig pop;
    pop.time = pop.count = pop.rewardWeight = text;
    const auto pause = pop.GetNextCreateCDTime(random);
    const auto icons = pop.GetCreateIconCount(random);
    const auto amount = pop.GetReward(random);
    if (pause) Check(*pause >= 0, "a wave's pause is not negative");
    if (icons) Check(*icons >= 0, "a wave's icon count is not negative");
    if (amount) Check(*amount >= 0.0f && std::isfinite(*amount), "an icon's amount is a number of 0 or more");
    Check(pop.Valid() == (pause && icons && amount), "the texts are valid exactly when all three draws read");
    return 0;
}
