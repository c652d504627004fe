// The value service's speed targets, side by side in one run:
//  - decoding a configuration text of about 200 KB into its records, against nlohmann::json::parse alone on the
//    same decoded JSON (the target: at most 1.5 times the parse);
//  - one module fetch plus settlement, each storing what changed (atomic, durable writes).

#include "rewards/ConfigMgr.h"
#include "rewards/ServerMgr.h"
#include "rewards/Util.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Log.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace {

using OJ = nlohmann::ordered_json;

// A configuration shaped like the shipped one, grown with modules until its text is about `targetBytes` long.
OJ MakeConfig(size_t targetBytes) {
    plat::SeededSource rng(7);
    OJ segments = OJ::array();
    for (int type : {8, 0, 2}) {
        for (int i = 0; i < 40; ++i) {
            segments.push_back(OJ{{"type", type},
                                  {"average", rng.Range(1, 100000) / 1000.0},
                                  {"total", i == 39 ? -1 : rng.Range(1, 500)},
                                  {"difference", rng.Range(0, 100) / 1000.0}});
        }
    }
    OJ valueConfig = {
        {"weightConfigs",
         OJ::array({OJ{{"limit", 5}, {"weight", "60,30,10"}}, OJ{{"limit", -1}, {"weights", {20, 70, 10}}}})},
        {"countryExchanges", OJ::array({OJ{{"code", "US,en"}, {"exchangeRate", 1}, {"symbol", "$"}},
                                        OJ{{"code", "ID,IDN,id"}, {"exchangeRate", 15000}, {"symbol", "Rp"}},
                                        OJ{{"code", "BR,pt"}, {"exchangeRate", 5}, {"symbol", "R$"}}})},
        {"usdExchanges", OJ::array({OJ{{"type", 8}, {"exchangeRate", 1}}})},
        {"typeConfigs", OJ::array({OJ{{"type", 8}, {"dotDigits", 2}, {"isExchange", true}, {"min", 0.01}, {"count", 1}},
                                   OJ{{"type", 0}, {"dotDigits", 0}, {"count", 1}},
                                   OJ{{"type", 2}, {"dotDigits", 0}, {"count", 4}, {"idWeight", "25,25,25,25"}}})},
        {"segmentConfigs", segments},
    };
    OJ modules = OJ::array();
    OJ root = {{"valueConfig", valueConfig}, {"moduleConfigs", modules}};
    for (int m = 0;; ++m) {
        OJ levels = OJ::array();
        for (int i = 0; i < 40; ++i) {
            levels.push_back(OJ{{"level", i + m},
                                {"reward", rng.Range(0, 1000000) / 100.0},
                                {"tip", "level " + std::to_string(rng.Range(0, 100000)) + " bonus"},
                                {"weights", {rng.Range(0, 100), rng.Range(0, 100), rng.Range(0, 100)}}});
        }
        OJ module = {
            {"name", "module" + std::to_string(m)},
            {"total", m % 3 == 0 ? -1 : 10},
            {"lifeType", m % 2 == 0 ? 1 : 3},
            {"isWithholding", m % 2},
            {"rewardTypeStr", "8"},
            {"adConfigs", OJ::array({OJ{{"freeRate", rng.Range(0, 100)}, {"doubleRate", 50}, {"insRate", 30}}})},
            {"extraJson", OJ{{"levels", levels}}}};
        root["moduleConfigs"].push_back(module);
        if (m % 8 == 7 && plat::codec::PackText(root.dump())->size() >= targetBytes) break;
    }
    root["moduleConfigs"].push_back(
        OJ{{"name", "star"},
           {"total", -1},
           {"lifeType", 3},
           {"isWithholding", 1},
           {"rewardTypeStr", "8"},
           {"adConfigs", OJ::array({OJ{{"freeRate", 50}, {"doubleRate", 50}, {"insRate", 30}}})}});
    return root;
}

struct Fixture {
    std::string text;
    std::string json;
    Fixture() {
        text = plat::codec::PackText(MakeConfig(200 * 1024).dump()).value();
        json = Oriel::Util::Decompress(text).value();
    }
};

const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

void BM_DecodeConfigText(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto config = Oriel::ConfigMgr::Decode(data.text);
        if (!config) state.SkipWithError("the configuration does not decode");
        benchmark::DoNotOptimize(config);
    }
    state.counters["text_KB"] = static_cast<double>(data.text.size()) / 1024.0;
    state.counters["json_KB"] = static_cast<double>(data.json.size()) / 1024.0;
}
BENCHMARK(BM_DecodeConfigText)->Unit(benchmark::kMillisecond);

void BM_JsonParseDecodedJson(benchmark::State& state) {
    const auto& data = Data();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(data.json);
        benchmark::DoNotOptimize(doc);
    }
    state.counters["json_KB"] = static_cast<double>(data.json.size()) / 1024.0;
}
BENCHMARK(BM_JsonParseDecodedJson)->Unit(benchmark::kMillisecond);

void BM_ModuleFetchPlusSettle(benchmark::State& state) {
    const bench_support::BenchFolder folder("rewards");
    if (folder.Path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    plat::Paths::SetPersistentDataPath(folder.Path());
    plat::Log::SetEcho(false);
    plat::Random::Shared().Seed(1);
    Oriel::ServerMgr::Reset();
    bool ok = false;
    Oriel::ServerMgr::Init(Data().text, "2024-05-31 12:00:00", "US",
                           [&](bool success, const std::string&, const Oriel::UserInfo&) { ok = success; });
    if (!ok) state.SkipWithError("login failed");
    const Oriel::ModuleArgs fetchArgs = {std::string("rewardTypes"), std::vector<int>{8}};
    const Oriel::ModuleArgs settleArgs = {std::string("discount"), 2.0};
    for (auto _ : state) {
        bool fetched = false;
        bool settled = false;
        Oriel::ServerMgr::Fetch(
            "star", [&](const Oriel::FetchResponseBean& r) { fetched = r.success; }, fetchArgs);
        Oriel::ServerMgr::Settle(
            "star", [&](const Oriel::SettleResponseBean& r) { settled = r.success; }, settleArgs);
        if (!fetched || !settled) state.SkipWithError("fetch or settlement failed");
    }
    Oriel::ServerMgr::Reset();
    plat::Paths::Reset();
}
BENCHMARK(BM_ModuleFetchPlusSettle)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
