#pragma once
// Shared set-up of the withdrawal tests: in-memory preferences, a headless engine on its virtual clock with the
// server time synced, a scripted random service, a level manager for the level counter, a fake cash balance and
// reminder service, and a country exchange entry.

#include "cash/WithdrawMgr.h"
#include "cash/ports/fakes/FakeWithdrawServices.h"
#include "framework/EventDispatcher.h"
#include "framework/TimeUtil.h"
#include "framework/ports/fakes/FakeCountryExchange.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Localization.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game::cashtest {

// 2026-03-10T12:00:00Z
inline constexpr double kNow = 1773144000.0;
inline constexpr int64_t S = plat::DateTime::kTicksPerSecond;

class CashTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Prefs::Install(plat::Prefs::InMemory());
        engine = std::make_unique<plat::Engine>(plat::EngineOptions::Headless());
        TimeUtil::Reset();
        TimeUtil::SetServerTime(kNow);
        plat::Random::ResetShared();
        plat::Random::Shared().UseScript({0});
        GameContext::MakeCurrent(&context);
        VelmothManager::instance = nullptr;
        manager = plat::GameObject::Create("VelmothManager")->AddComponent<VelmothManager>();
        manager->lastSelectedLevel = 2;
        services = std::make_shared<FakeWithdrawServices>();
        WithdrawServices::Install(services);
        exchange = std::make_shared<FakeCountryExchange>(CountryExchange{"US", 1.0f, "$"});
        CountryExchangeSource::Install(exchange);
        WithdrawMgr::Reset();
        plat::Localization::Reset();
    }
    void TearDown() override {
        WithdrawMgr::Reset();
        WithdrawServices::Reset();
        CountryExchangeSource::Reset();
        EventDispatcher::Reset();
        GameContext::MakeCurrent(nullptr);
        VelmothManager::instance = nullptr;
        engine.reset();
        plat::Engine::Reset();
        TimeUtil::Reset();
        plat::Clock::Reset();
        plat::Random::ResetShared();
        plat::Localization::Reset();
        plat::Prefs::Reset();
    }

    // Moves the real-time counter (and so the server clock) on without running frames.
    void Advance(double seconds) { engine->virtualClock()->Advance(seconds); }
    // Forgets the kept period list, as a new process would.
    void Restart() { WithdrawMgr::Reset(); }
    // The won level's four hooks after the counter moved on.
    void WinLevel() {
        manager->lastSelectedLevel += 1;
        WithdrawMgr::CheckWithdrawItemStatus();
        WithdrawMgr::SetAllPassLevelSubPeople();
        WithdrawMgr::AddLevel();
        WithdrawMgr::PassLevelCheckCashTodayStatus();
    }
    WithdrawConfig& config() { return context.data.withdrawConfig; }
    std::vector<CashToday>& periods() { return WithdrawMgr::GetCashDayData(); }
    int64_t NowTicks() { return WithdrawMgr::NowTicks(); }

    // This test's game data and flags, current while it runs.
    GameContext context;
    std::unique_ptr<plat::Engine> engine;
    VelmothManager* manager = nullptr;
    std::shared_ptr<FakeWithdrawServices> services;
    std::shared_ptr<FakeCountryExchange> exchange;
};

// A daily-cash tier.
inline WithdrawNextDayCfg Tier(float amount, const char* people = "100,100", const char* segments = "60,1,10|120,1,5",
                               float forward = 0.1f, const char* level = "2,2", const char* ads = "3,3") {
    WithdrawNextDayCfg c;
    c.amount = amount;
    c.level = level;
    c.adCount = ads;
    c.people = people;
    c.secondReduce = segments;
    c.forward = forward;
    return c;
}

// A per-tier row.
inline WithdrawInfo PayoutTier(float amount, int type, int way, int level, double taskTime, int people,
                               const char* segments, float forward, int unlockLevel = 1) {
    WithdrawInfo w;
    w.amount = amount;
    w.type = type;
    w.withDrawTypes = way;
    w.level = level;
    w.taskTime = taskTime;
    w.people = people;
    w.secondReduces = segments;
    w.forward = forward;
    w.unlockLevel = unlockLevel;
    return w;
}

} // namespace game::cashtest
