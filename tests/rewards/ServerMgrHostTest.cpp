#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"
#include "rewards/ServerMgrHost.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace rewards_test;
using Oriel::ServerMgr;

namespace {

class ServerMgrHostTest : public RewardsTest {
protected:
    static int Times(const std::string& module) {
        int times = -1;
        ServerMgr::Fetch(module, [&](const Oriel::FetchResponseBean& r) { times = r.moduleInfo->currentTimes; });
        return times;
    }
};

OJ DailyConfig() {
    return ServerConfigJson(BaseValueConfig(), OJ::array({Module("daily", -1, 1, 0, {0})}));
}

} // namespace

// On a running engine the login creates one persistent host object whose routine checks the day every
// 10 seconds of game time; the headless engine still skips the idle frames in between.
TEST_F(ServerMgrHostTest, TheHostObjectChecksTheDayOnTheEngine) {
    plat::Engine engine;
    ASSERT_TRUE(Login(DailyConfig(), "2024-05-31 23:59:52"));
    ASSERT_TRUE(Login(DailyConfig(), "2024-05-31 23:59:52"));
    plat::GameObject* host = plat::GameObject::Find(ServerMgr::kHostObjectName);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->IsDontDestroyOnLoad());
    EXPECT_EQ(host->GetComponents<Oriel::ServerMgrComponent>().size(), 1u);

    for (int i = 0; i < 4; ++i) ServerMgr::Settle("daily", [](const Oriel::SettleResponseBean&) {});
    engine.RunFor(5);
    EXPECT_EQ(Times("daily"), 4); // midnight passed, but no check yet
    engine.RunFor(6);
    EXPECT_EQ(Times("daily"), 0);
    EXPECT_EQ(Oriel::PersistentStorage::Load<int>(Oriel::kStoredDayKey), 20240601);

    ServerMgr::Fetch("daily", [](const Oriel::FetchResponseBean&) {});
    engine.NotifyPause(true);
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("daily").totalTimes, -1);
}

TEST_F(ServerMgrHostTest, WithoutAnEngineNoHostIsCreated) {
    ASSERT_TRUE(Login(DailyConfig()));
    EXPECT_EQ(plat::Engine::CurrentOrNull(), nullptr);
    EXPECT_TRUE(ServerMgr::IsInitialized());
}
