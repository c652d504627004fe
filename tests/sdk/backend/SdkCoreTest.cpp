// The SDK's event hub, timers, server clock and packaged settings.

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Files.h"
#include "sdk/backend/Events.h"
#include "sdk/backend/TWConfig.h"
#include "sdk/backend/TimeUtil.h"
#include "sdk/backend/Timer.h"
#include "server/BackendSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Tarnwick;

namespace {

struct Listener {
    void OnToken(std::string token) { tokens.push_back(token); }
    void OnShow(bool shown) {
        shows.push_back(shown);
        if (leaveOnFirst) Events::onAdShowEvent.Unsubscribe(this, &Listener::OnShow);
    }
    std::vector<std::string> tokens;
    std::vector<bool> shows;
    bool leaveOnFirst = false;
};

class SdkCoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        Events::Reset();
        TimerManager::Reset();
        TimeUtil::Reset();
        TWConfig::Reset();
        plat::Clock::Reset();
    }
};

} // namespace

TEST_F(SdkCoreTest, EventsKeepOneOfEqualHandlersAndToleratePointlessRemoval) {
    Listener a, b;
    Events::onFirebaseTokenReceived.Subscribe(&a, &Listener::OnToken);
    Events::onFirebaseTokenReceived.Subscribe(&a, &Listener::OnToken);
    Events::onFirebaseTokenReceived.Subscribe(&b, &Listener::OnToken);
    Events::OnFirebaseTokenReceived("t1");
    EXPECT_EQ(a.tokens, std::vector<std::string>{"t1"});
    EXPECT_EQ(b.tokens, std::vector<std::string>{"t1"});

    Events::onFirebaseTokenReceived.Unsubscribe(&b, &Listener::OnToken);
    Events::onFirebaseTokenReceived.Unsubscribe(&b, &Listener::OnToken); // not there any more
    Events::onAdShowEvent.Unsubscribe(&b, &Listener::OnShow);            // never there
    Events::OnFirebaseTokenReceived("t2");
    EXPECT_EQ(a.tokens.size(), 2u);
    EXPECT_EQ(b.tokens.size(), 1u);

    Events::OnLoginCompleted(); // no handlers: nothing happens
    Events::OnRevenuePaid(0.5);
}

TEST_F(SdkCoreTest, AThrowingHandlerEndsTheRaiseWithALogLineNotAnException) {
    std::vector<int> calls;
    Events::onLoginCompleted.Subscribe(&calls, "first", [&] {
        calls.push_back(1);
        throw std::runtime_error("boom");
    });
    Events::onLoginCompleted.Subscribe(&calls, "second", [&] { calls.push_back(2); });
    testing_support::LogCapture log;
    EXPECT_NO_THROW(Events::OnLoginCompleted());
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(SdkCoreTest, AHandlerThatLeavesDuringARaiseIsStillCalledByThatRaise) {
    Listener self, other;
    self.leaveOnFirst = true;
    Events::onAdShowEvent.Subscribe(&self, &Listener::OnShow);
    Events::onAdShowEvent.Subscribe(&other, &Listener::OnShow);
    Events::OnAdShow(true);
    Events::OnAdShow(false);
    EXPECT_EQ(self.shows, std::vector<bool>{true});
    EXPECT_EQ(other.shows, (std::vector<bool>{true, false}));
}

TEST_F(SdkCoreTest, TimersFireOncePerDuePointAndStopAfterTheirRepeats) {
    struct Case {
        const char* name;
        float duration;
        int repeat;
        std::vector<float> frames;
        std::vector<int> firesAfterEachFrame;
        bool runningAtEnd;
    };
    const Case cases[] = {
        // 0.25 s frames, duration 1, repeat 2: firings at 1.0 and 2.0; stops at 3.0 without a third.
        {"repeat 2", 1.0f, 2, std::vector<float>(12, 0.25f), {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}, false},
        // One long frame, then short ones: the excess carries over, one firing per frame.
        {"long frame", 1.0f, -1, {3.5f, 0.1f, 0.1f, 0.1f, 0.4f}, {1, 2, 3, 3, 4}, true},
        {"repeat 0 never fires", 1.0f, 0, {1.0f, 1.0f}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fires = 0;
        auto timer = Timer::Create(
            c.duration, c.repeat, [&] { ++fires; }, true);
        timer->Start();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            TimerManager::Instance().Tick(c.frames[i], 0.0f);
            EXPECT_EQ(fires, c.firesAfterEachFrame[i]) << "frame " << i;
        }
        EXPECT_EQ(timer->IsRunning(), c.runningAtEnd);
        timer->Destroy();
    }
    EXPECT_EQ(TimerManager::Instance().Count(), 0u);
}

TEST_F(SdkCoreTest, TimerStartStopAndTheTimeSourceSwitch) {
    int fires = 0;
    auto realTime = Timer::Create(
        1.0f, -1, [&] { ++fires; }, false); // clear: the unscaled time
    realTime->Start();
    TimerManager::Instance().Tick(5.0f, 0.5f);
    realTime->Start(); // already running: nothing restarts
    TimerManager::Instance().Tick(5.0f, 0.5f);
    EXPECT_EQ(fires, 1);
    realTime->Stop();
    realTime->Start(); // from zero again
    TimerManager::Instance().Tick(0.0f, 0.9f);
    EXPECT_EQ(fires, 1);
    TimerManager::Instance().Tick(0.0f, 0.1f);
    EXPECT_EQ(fires, 2);
}

TEST_F(SdkCoreTest, ATimerDestroyedByAnEarlierOneMissesThatPassAndResetInsideAnActionIsSafe) {
    int secondFires = 0;
    std::shared_ptr<Timer> second;
    auto first = Timer::Create(
        1.0f, -1, [&] { second->Destroy(); }, true);
    second = Timer::Create(
        1.0f, -1, [&] { ++secondFires; }, true);
    first->Start();
    second->Start();
    TimerManager::Instance().Tick(1.0f, 1.0f);
    EXPECT_EQ(secondFires, 0);
    EXPECT_EQ(TimerManager::Instance().Count(), 1u);

    int resets = 0;
    std::shared_ptr<Timer> self;
    self = Timer::Create(
        1.0f, -1,
        [&] {
            ++resets;
            self->Reset(
                2.0f, 1, [&] { ++resets; }, true); // replaces the running action
        },
        true);
    self->Start();
    TimerManager::Instance().Tick(1.0f, 1.0f);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(self->IsRunning());
}

TEST_F(SdkCoreTest, TheEngineDrivesTimersThroughTheManagersOwnObject) {
    plat::Engine engine;
    int fires = 0;
    auto timer = Timer::Create(
        0.5f, 3, [&] { ++fires; }, true);
    ASSERT_NE(plat::GameObject::Find(TimerManager::kObjectName), nullptr);
    engine.RunFor(1.0); // nothing runs yet: the timer is not started
    EXPECT_EQ(fires, 0);
    timer->Start();
    engine.RunFor(5.0);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer->IsRunning());
    timer->Destroy();
    plat::Engine::Reset();
}

TEST_F(SdkCoreTest, TheSdkClockFollowsTheLoginTimeOnTheRealTimeSource) {
    auto source = std::make_shared<plat::VirtualTimeSource>();
    plat::Clock::SetSource(source);
    source->Advance(2.5);
    EXPECT_EQ(TimeUtil::GetRealTimeStamp(), 0.0);
    EXPECT_EQ(TimeUtil::GetRealDateTime().ticks, plat::DateTime::kUnixEpochTicks + 2 * plat::DateTime::kTicksPerSecond);

    testing_support::LogCapture log;
    EXPECT_FALSE(TimeUtil::SetServerTime("2026-01-02T03:04:05"));
    EXPECT_TRUE(log.Contains("TimeUtil"));
    EXPECT_EQ(TimeUtil::GetRealTimeStamp(), 0.0); // unparseable: still unsynced

    ASSERT_TRUE(TimeUtil::SetServerTime("2026-01-02 03:04:05"));
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), 1767323045.0);
    source->Advance(1.75);
    EXPECT_DOUBLE_EQ(TimeUtil::GetRealTimeStamp(), 1767323046.75);
    // Whole seconds only in the date-time.
    EXPECT_EQ(TimeUtil::GetRealDateTime().ticks,
              plat::DateTime::kUnixEpochTicks + 1767323046LL * plat::DateTime::kTicksPerSecond);
}

TEST_F(SdkCoreTest, SettingsComeFromTheAssetWithDefaultsForTheRest) {
    testing_support::TempDir dir;
    const std::string path = dir.File("TWConfig.json");
    ASSERT_TRUE(plat::WriteFileAtomic(path, R"({"serverUrl":"http://127.0.0.1:1","appKey":"k","debug":"yes"})"));
    TWConfig::SetAssetPath(path);
    testing_support::LogCapture log;
    TWConfig& first = TWConfig::Instance();
    EXPECT_EQ(first.serverUrl, "http://127.0.0.1:1");
    EXPECT_EQ(first.appKey, "k");
    EXPECT_TRUE(first.debug); // a bad value is logged and keeps the default
    EXPECT_TRUE(log.Contains("debug"));
    EXPECT_TRUE(first.printLog);
    EXPECT_EQ(first.calendarsUsageDescription, "For calendar events creation");

    ASSERT_TRUE(plat::WriteFileAtomic(path, R"({"serverUrl":"http://127.0.0.1:2"})"));
    EXPECT_EQ(&TWConfig::Instance(), &first); // held: not read again
    EXPECT_EQ(TWConfig::Instance().serverUrl, "http://127.0.0.1:1");
    EXPECT_EQ(TWConfig::Reload().serverUrl, "http://127.0.0.1:2");

    TWConfig::SetAssetPath(dir.File("missing.json"));
    log.Clear();
    EXPECT_EQ(TWConfig::Reload().serverUrl, ""); // no asset: the defaults, one error line
    EXPECT_EQ(log.Count("TWConfig"), 1);
}

TEST_F(SdkCoreTest, ThePackagedSettingsMatchTheLocalBackendsCredentials) {
    TWConfig::SetAssetPath(std::string(TAPBLAST_SOURCE_DIR) + "/assets/backend/TWConfig.json");
    const TWConfig& config = TWConfig::Instance();
    EXPECT_EQ(config.appKey, tapblast::server::kDefaultAppKey);
    EXPECT_EQ(config.appSecret, tapblast::server::kDefaultAppSecret);
    EXPECT_FALSE(config.printLog);
    EXPECT_FALSE(config.debug);
}
