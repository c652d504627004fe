#pragma once
// Shared set-up of the value service tests: a private data folder, a scripted random source, a virtual clock,
// and value configurations built as JSON.

#include "rewards/ConfigMgr.h"
#include "rewards/Languages.h"
#include "rewards/ServerMgr.h"

#include "platform/codec/Codec.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Random.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace rewards_test {

using OJ = nlohmann::ordered_json;

// Cash (type 8: money, 2 decimals, min 0.01) with the segments 0.5 for 10, 0.2 for 20, then 0.05 for ever, and
// coins (type 0, whole numbers) at 100 for ever; one exchange row "US" at `rate` with symbol "$".
inline OJ BaseValueConfig(double rate = 1.0) {
    return OJ{
        {"weightConfigs", OJ::array({OJ{{"limit", -1}, {"weights", {1, 0}}}})},
        {"countryExchanges", OJ::array({OJ{{"code", "US,en"}, {"exchangeRate", rate}, {"symbol", "$"}}})},
        {"typeConfigs",
         OJ::array(
             {OJ{{"type", 8}, {"dotDigits", 2}, {"isExchange", true}, {"min", 0.01}, {"count", 1}, {"name", "cash"}},
              OJ{{"type", 0}, {"dotDigits", 0}, {"isExchange", false}, {"count", 1}, {"name", "coin"}}})},
        {"segmentConfigs", OJ::array({OJ{{"type", 8}, {"average", 0.5}, {"total", 10}, {"difference", 0}},
                                      OJ{{"type", 8}, {"average", 0.2}, {"total", 20}, {"difference", 0}},
                                      OJ{{"type", 8}, {"average", 0.05}, {"total", -1}, {"difference", 0}},
                                      OJ{{"type", 0}, {"average", 100}, {"total", -1}, {"difference", 0}}})},
    };
}

inline OJ Module(const std::string& name, int total, int lifeType, int isWithholding, std::vector<int> types) {
    return OJ{{"name", name},         {"total", total},
              {"lifeType", lifeType}, {"isWithholding", isWithholding},
              {"rewardTypes", types}, {"extraJson", OJ{{"module", name}}}};
}

inline OJ ServerConfigJson(OJ valueConfig, OJ modules = OJ::array()) {
    return OJ{{"valueConfig", std::move(valueConfig)}, {"moduleConfigs", std::move(modules)}};
}

inline std::string Pack(const OJ& json) {
    return plat::codec::PackText(json.dump()).value_or("");
}

inline Oriel::ServerConfig Parse(const OJ& json) {
    std::string error;
    auto config = Oriel::ConfigMgr::Read(json, &error);
    EXPECT_TRUE(config.has_value()) << error;
    return config.value_or(Oriel::ServerConfig{});
}

// Every test starts from an empty data folder, a scripted source answering `script`, a virtual clock and a fresh
// value service; all of it is put back afterwards.
class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Paths::SetPersistentDataPath(dir.Path());
        clock = std::make_shared<plat::VirtualTimeSource>();
        plat::Clock::SetSource(clock);
        Script({0});
        Oriel::ServerMgr::Reset();
        Oriel::Languages::Reset();
    }
    void TearDown() override {
        Oriel::ServerMgr::Reset();
        Oriel::Languages::Reset();
        plat::Random::ResetShared();
        plat::Clock::Reset();
        plat::Paths::Reset();
    }
    static void Script(std::vector<int> values) { plat::Random::Shared().UseScript(std::move(values)); }
    static size_t Draws() {
        return dynamic_cast<plat::ScriptedSource&>(plat::Random::Shared().Stream("oriel")).Draws();
    }
    // Logs in and answers whether the callback reported success.
    static bool Login(const OJ& config, const std::string& time = "2024-05-31 12:00:00",
                      const std::string& country = "US") {
        bool ok = false;
        Oriel::ServerMgr::Init(Pack(config), time, country,
                               [&](bool success, const std::string&, const Oriel::UserInfo&) { ok = success; });
        return ok;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    testing_support::ScopedEnv lcAll{"LC_ALL", std::nullopt};
    testing_support::ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    std::shared_ptr<plat::VirtualTimeSource> clock;
};

} // namespace rewards_test
