/*
 * Drives the static ServerMgr service as a game would: login, fetch, settle, direct credits, day
 * checks, pause and quit. Results arrive through callbacks that run before the call returns, so
 * each test reads its captured variables straight away. Service state is held in memory and in the
 * private data folder; calling ServerMgr::Reset in the middle of a test drops only the first,
 * which makes the next login behave like a restart of the process. Time moves only when a test
 * advances the virtual clock, and the day check also needs ServerMgr::Update to be called.
 */
#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"
#include "rewards/ValueMgr.h"

#include "platform/sys/Files.h"

#include <cmath>
#include <limits>

using namespace rewards_test;
using Oriel::ServerMgr;

namespace {

class ServerMgrTest : public RewardsTest {
protected:
    // The three modules differ in what the tests need: "daily" and "forever" have no use limit and
    // pay coins, but only "daily" is cleared on a new date, while "star" has a total of 10, pays
    // cash and holds its reward back until it is settled or cancelled.
    static OJ Config(double rate = 1.0) {
        return ServerConfigJson(BaseValueConfig(rate),
                                OJ::array({Module("daily", -1, 1, 0, {0}), Module("forever", -1, 3, 0, {0}),
                                           Module("star", 10, 1, 1, {8})}));
    }
    // Stays at -1 if the callback never runs or carries no module record, so a failed fetch cannot
    // pass for a count of 0. This is a real fetch and not a plain read: on "star" it leaves 0.5
    // cash held back.
    static int Times(const std::string& module) {
        int times = -1;
        ServerMgr::Fetch(module, [&](const Oriel::FetchResponseBean& r) {
            if (r.moduleInfo) times = r.moduleInfo->currentTimes;
        });
        return times;
    }
    // Each settle also books the reward of the module, so two uses of "forever" raise the coin
    // balance by 200.
    static void Use(const std::string& module, int uses) {
        for (int i = 0; i < uses; ++i) ServerMgr::Settle(module, [](const Oriel::SettleResponseBean&) {});
    }
    // Advances the virtual clock frame by frame, as the host's tick would.
    void RunFor(double seconds, float step = 0.5f) {
        // The clock moves before Update, so a check that falls due in this frame sees the new
        // time. A step of 0.5 has an exact binary form, so 9 seconds are exactly 18 frames with no
        // rounding drift.
        for (double t = 0; t < seconds; t += step) {
            clock->Advance(step);
            ServerMgr::Update(step);
        }
    }
};

// Stands in for the engine side: it creates nothing and only notes which host name each login asks
// for.
class RecordingHost : public Oriel::ServiceHost {
public:
    void EnsureHostObject(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

} // namespace

// Before a login (and after a login with an empty text) every call fails cleanly instead of reaching an engine.
TEST_F(ServerMgrTest, CallsBeforeALoginFailCleanly) {
    // The order matters: the second pass runs without a reset, and the empty login leaves the
    // service initialised, so the first pass has to be the one that finds it untouched.
    for (bool afterEmptyText : {false, true}) {
        if (afterEmptyText) {
            bool called = false;
            ServerMgr::Init("", "", "US", [&](bool, const std::string&, const Oriel::UserInfo&) { called = true; });
            // An empty text drops the callback instead of reporting a failure, yet the service
            // counts as initialised from then on.
            EXPECT_FALSE(called);
            EXPECT_TRUE(ServerMgr::IsInitialized());
            EXPECT_TRUE(log.Contains("empty"));
        } else {
            EXPECT_FALSE(ServerMgr::IsInitialized());
        }
        // Empty optionals tell "never called" from "called with a failure": an empty one does not
        // equal false, so the checks below also prove that each callback ran.
        std::optional<bool> fetched, settled, increased;
        ServerMgr::Fetch("star", [&](const Oriel::FetchResponseBean& r) { fetched = r.success; });
        ServerMgr::Settle("star", [&](const Oriel::SettleResponseBean& r) { settled = r.success; });
        ServerMgr::Increase(8, 0, 5, [&](const Oriel::SettleResponseBean& r) { increased = r.success; });
        ServerMgr::CleanWithholding("star", std::nullopt);
        EXPECT_EQ(fetched, false);
        EXPECT_EQ(settled, false);
        EXPECT_EQ(increased, false);
        EXPECT_TRUE(ServerMgr::FetchBalance().empty());
        EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 0);
        EXPECT_EQ(ServerMgr::GetExtraJson("star"), "");
        EXPECT_EQ(ServerMgr::GetCountryExchange().exchangeRate, 1.0f);
        EXPECT_EQ(ServerMgr::GetValueMgr(), nullptr);
        // The refused credit must not leave a balance file behind, or a later login would load it.
        EXPECT_FALSE(plat::FileExists(
            Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>())));
    }
}

// Two logins in one run: the first reports no balances, the second reports what was credited in
// between.
TEST_F(ServerMgrTest, LoginCallsBackBeforeReturningWithBalancesAndLanguage) {
    testing_support::ScopedEnv lang("LANG", "pt_BR.UTF-8");
    auto host = std::make_shared<RecordingHost>();
    ServerMgr::SetHost(host);
    Oriel::UserInfo user;
    int calls = 0;
    ServerMgr::Init(Pack(Config()), "2024-05-31 12:00:00", "US",
                    [&](bool success, const std::string& error, const Oriel::UserInfo& u) {
                        EXPECT_TRUE(success);
                        EXPECT_EQ(error, "");
                        user = u;
                        ++calls;
                    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(user.languageCode, "pt"); // off Android the system language, which names no region
    EXPECT_TRUE(user.balanceInfos.empty());
    // A missing callback does not cancel a credit, unlike Fetch and Settle, which do nothing
    // without one.
    ServerMgr::Increase(8, 0, 2, nullptr);
    ServerMgr::Init(Pack(Config()), "2024-05-31 12:00:00", "US",
                    [&](bool, const std::string&, const Oriel::UserInfo& u) { user = u; });
    ASSERT_EQ(user.balanceInfos.size(), 1u);
    EXPECT_EQ(user.balanceInfos[0].amount, 2);
    // Every login asks for the host again under the same name, so a host has to cope with being
    // asked repeatedly.
    EXPECT_EQ(host->names, (std::vector<std::string>{"OrielServerMgr", "OrielServerMgr"}));
}

// Covers both a request callback and the login callback; the exception is logged rather than
// passed on to the caller.
TEST_F(ServerMgrTest, ACallbackThatThrowsDoesNotEscape) {
    ASSERT_TRUE(Login(Config()));
    EXPECT_NO_THROW(ServerMgr::Fetch("star", [](const Oriel::FetchResponseBean&) { throw std::runtime_error("x"); }));
    EXPECT_NO_THROW(ServerMgr::Init(Pack(Config()), "", "US", [](bool, const std::string&, const Oriel::UserInfo&) {
        throw std::runtime_error("y");
    }));
    EXPECT_TRUE(log.Contains("callback failed"));
}

TEST_F(ServerMgrTest, FetchAndSettleWithoutACallbackDoNothing) {
    ASSERT_TRUE(Login(Config()));
    // The count is compared before Times is called, because that helper performs a fetch of its
    // own.
    const size_t draws = Draws();
    ServerMgr::Fetch("star", nullptr, {std::string("moveNext"), true});
    ServerMgr::Settle("star", nullptr);
    EXPECT_EQ(Draws(), draws);
    EXPECT_EQ(Times("star"), 0);
    EXPECT_EQ(ServerMgr::GetValueMgr()->GetWithheld(8, 0), 0.5); // only the Times() fetch above held a reward
}

TEST_F(ServerMgrTest, IncreaseCreditsAndDebitsInDisplayUnits) {
    // At a rate of 15000 the 1.5 shown to the player is 1.5 / 15000 = 0.0001 in base units. The
    // response speaks in display units, the stored balance in base units.
    ASSERT_TRUE(Login(Config(15000)));
    Oriel::SettleResponseBean result;
    ServerMgr::Increase(8, 0, 1.5, [&](const Oriel::SettleResponseBean& r) { result = r; });
    EXPECT_TRUE(result.success);
    EXPECT_FALSE(result.moduleInfo.has_value());
    ASSERT_EQ(result.rewardInfos.size(), 1u);
    EXPECT_DOUBLE_EQ(result.rewardInfos[0]->amount, 1.5);
    EXPECT_EQ(result.rewardInfos[0]->currencySymbol, "$");
    EXPECT_EQ(ServerMgr::GetValueMgr()->GetBalanceInfo(8, 0, false).amount, 0.0001);

    // The data folder is kept, so the 0.0001 from the first half is loaded again. At rate 1 the
    // sum is 0.0001 + 10 - 5 = 5.0001, both in memory and on disk.
    ServerMgr::Reset();
    ASSERT_TRUE(Login(Config(1)));
    ServerMgr::Increase(8, 0, 10, nullptr);
    ServerMgr::Increase(8, 0, -5.0, nullptr);
    EXPECT_DOUBLE_EQ(ServerMgr::GetBalance(8, 0).amount, 5.0001);
    EXPECT_DOUBLE_EQ(Oriel::PersistentStorage::Load<Oriel::BalanceList>()[0].amount, 5.0001);
}

TEST_F(ServerMgrTest, BalancesAndCountsSurviveARestart) {
    ASSERT_TRUE(Login(Config()));
    ServerMgr::Increase(8, 0, 1.25, nullptr);
    Use("forever", 2);
    ServerMgr::Reset(); // the process ends without a pause or quit notice

    ASSERT_TRUE(Login(Config()));
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 1.25);
    // Two settles of 100 coins each, which were stored as they happened and not at shutdown.
    EXPECT_EQ(ServerMgr::GetBalance(0, 0).amount, 200);
    EXPECT_EQ(Times("forever"), 2);
    const auto all = ServerMgr::FetchBalance();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].currencySymbol, "$");
    // Coins are configured with isExchange false, so they carry no currency symbol.
    EXPECT_EQ(all[1].currencySymbol, "");
}

TEST_F(ServerMgrTest, ACorruptStateFileStartsFromZeroAndIsKept) {
    const std::string path = Oriel::PersistentStorage::FilePath(Oriel::PersistentStorage::KeyOf<Oriel::BalanceList>());
    // The JSON breaks off in the middle of an amount. It is written before the login, so the
    // service meets the damaged file when it first needs the balances.
    ASSERT_TRUE(plat::WriteFileAtomic(path, "{\"kind\":\"BalanceInfoList\",\"value\":[{\"amount\":"));
    ASSERT_TRUE(Login(Config()));
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 0);
    EXPECT_TRUE(log.Contains("using the default"));
    // The damaged file is set aside under a new name, which leaves the normal path free for the
    // credit below to be stored and read back after a restart.
    EXPECT_TRUE(plat::FileExists(path + ".bad.1"));
    ServerMgr::Increase(8, 0, 3, nullptr);
    ServerMgr::Reset();
    ASSERT_TRUE(Login(Config()));
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 3);
}

TEST_F(ServerMgrTest, ServesExtraJsonAndTheLoginsExchangeRow) {
    OJ config = Config();
    // Replaces the single default row with two, so the country given at login decides the result.
    config["valueConfig"]["countryExchanges"] = OJ::parse(R"([{"code":"US","exchangeRate":1,"symbol":"$"},
        {"code":"ID","exchangeRate":15000,"symbol":"Rp"}])");
    ASSERT_TRUE(Login(config, "", "ID"));
    EXPECT_EQ(ServerMgr::GetCountryExchange().symbol, "Rp");
    EXPECT_EQ(ServerMgr::GetCountryExchange().symbol, "Rp");
    EXPECT_EQ(OJ::parse(ServerMgr::GetExtraJson("daily"))["module"], "daily");
    // No module has this name, so the answer is an empty string and the log names the module asked
    // for.
    EXPECT_EQ(ServerMgr::GetExtraJson("gameCommon"), "");
    EXPECT_TRUE(log.Contains("gameCommon"));
    // There is no reset in between: a new login has to replace the exchange row chosen by the
    // previous one.
    ASSERT_TRUE(Login(config, "", "US"));
    EXPECT_EQ(ServerMgr::GetCountryExchange().symbol, "$");
}

TEST_F(ServerMgrTest, TheServerClockRunsFromTheLoginTime) {
    struct Case {
        const char* text;
        const char* expected; // yyyy-MM-dd HH:mm:ss
    };
    // Three separators and a bare date are accepted. 2024-02-29 exists but 2023-02-29 does not, so
    // the latter is treated like unreadable text and not moved to 1 March.
    const Case cases[] = {
        {"2024-05-31 23:59:50", "2024-05-31 23:59:50"}, {"2024-05-31T23:59:50", "2024-05-31 23:59:50"},
        {"05/31/2024 23:59:50", "2024-05-31 23:59:50"}, {"2024/02/29 01:02:03", "2024-02-29 01:02:03"},
        {"2024-03-01", "2024-03-01 00:00:00"},          {"", "2026-01-01 00:00:00"}, // the device's local time (TZ=UTC)
        {"not a date", "2026-01-01 00:00:00"}, // logged, then the device's local time
        {"2023-02-29 00:00:00", "2026-01-01 00:00:00"},
    };
    testing_support::ScopedEnv tz("TZ", "UTC");
    for (const auto& c : cases) {
        ServerMgr::Reset();
        // Each case needs its own clock. With a shared one the five earlier advances of 0.9 would
        // add up to 4.5 seconds by the first case that falls back to device time, and its expected
        // midnight would be wrong.
        clock = std::make_shared<plat::VirtualTimeSource>();
        plat::Clock::SetSource(clock);
        ASSERT_TRUE(Login(Config(), c.text));
        // The fraction is cut off, not rounded: 23:59:50 plus 0.9 seconds still reads 23:59:50.
        clock->Advance(0.9); // whole seconds only
        const plat::DateTime now = ServerMgr::GetRealDateTime();
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(), now.Day(),
                      now.Hour(), now.Minute(), now.Second());
        EXPECT_EQ(std::string(text), c.expected) << c.text;
    }
}

// A login time in seconds that has no date (not a number, or beyond years 1 to 9999) is logged and the clock
// starts from the device's local time instead of wrapping the day keys and ticks made from it.
TEST_F(ServerMgrTest, ALoginTimeWithoutADateFallsBackToTheDeviceClock) {
    // The two finite values near the limits lie one second outside them: the first second of year
    // 10000 and the last second before year 1.
    const double cases[] = {std::nan(""),   1e300,          -1e300,
                            253402300800.0, -62135596801.0, std::numeric_limits<double>::infinity()};
    testing_support::ScopedEnv tz("TZ", "UTC");
    for (const double seconds : cases) {
        ServerMgr::Reset();
        // Cleared in each pass so that the count below belongs to this login alone and shows one
        // message, not several.
        log.Clear();
        bool ok = false;
        ServerMgr::Init(Pack(Config()), seconds, "US",
                        [&](bool success, const std::string&, const Oriel::UserInfo&) { ok = success; });
        ASSERT_TRUE(ok) << seconds;
        const plat::DateTime now = ServerMgr::GetRealDateTime();
        EXPECT_EQ(now.Year(), 2026) << seconds;
        EXPECT_EQ(log.Count("outside years 1 to 9999"), 1) << seconds;
        // The login itself records the fallback date, so the first day check finds nothing new.
        EXPECT_FALSE(ServerMgr::IsNextDay()) << seconds;
        EXPECT_EQ(Oriel::PersistentStorage::Load<int>(Oriel::kStoredDayKey), 20260101) << seconds;
    }
}

// 2024-05-31 23:59:50 and 20 seconds of frames: the first 10-second check after midnight resets the daily
// modules and stores the new date, so the next login on the same date resets nothing.
TEST_F(ServerMgrTest, TheDailyResetCrossesTheMonthBoundaryOnce) {
    ASSERT_TRUE(Login(Config(), "2024-05-31 23:59:50"));
    Use("daily", 3);
    Use("forever", 3);
    EXPECT_EQ(Oriel::PersistentStorage::Load<int>(Oriel::kStoredDayKey), 20240531);

    // This stops at 23:59:59, before midnight and before the first 10-second check is due.
    RunFor(9);
    EXPECT_EQ(Times("daily"), 3); // no check has seen the new day yet
    RunFor(11);
    EXPECT_EQ(Times("daily"), 0);
    EXPECT_EQ(Times("forever"), 3);
    EXPECT_EQ(Oriel::PersistentStorage::Load<int>(Oriel::kStoredDayKey), 20240601);
    // The cleared count is on disk as well, without a pause or quit, so a crash after midnight
    // cannot bring back the old uses.
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("daily").currentTimes, 0);

    Use("daily", 2);
    ServerMgr::Reset();
    ASSERT_TRUE(Login(Config(), "2024-06-01 08:00:00"));
    EXPECT_EQ(Times("daily"), 2); // same date as stored: no second reset

    ServerMgr::Reset();
    // The stored key goes from 20240601 to 20240701. Comparing only the day number would see 1
    // both times and miss the change.
    ASSERT_TRUE(Login(Config(), "2024-07-01 08:00:00")); // same day of the month, another month
    EXPECT_EQ(Times("daily"), 0);
    EXPECT_EQ(Times("forever"), 3);
}

TEST_F(ServerMgrTest, TheDayCheckStaysQuietUntilTheClockIsSet) {
    // Eleven seconds is longer than the check interval, so a check is due although no login has
    // set a date to compare with.
    ServerMgr::Update(11);
    EXPECT_FALSE(ServerMgr::IsNextDay());
    ASSERT_TRUE(Login(Config(), "2024-05-31 12:00:00"));
    EXPECT_FALSE(ServerMgr::IsNextDay());
    // Noon plus 12 hours lands exactly on the next midnight.
    clock->Advance(12 * 3600);
    // Asking has a side effect: a true answer takes the new date as seen, so a second caller on
    // the same day gets false.
    EXPECT_TRUE(ServerMgr::IsNextDay());
    EXPECT_FALSE(ServerMgr::IsNextDay()); // once per change
}

TEST_F(ServerMgrTest, PauseAndQuitStoreTheModules) {
    ASSERT_TRUE(Login(Config()));
    ServerMgr::Fetch("star", [](const Oriel::FetchResponseBean&) {}); // a roll, no count: not stored yet
    // A total of 0 is the default of a record that was never stored, while a stored "star" carries
    // its configured 10, so this value shows whether a write took place.
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").totalTimes, 0);
    ServerMgr::OnApplicationPause(false);
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").totalTimes, 0);
    ServerMgr::OnApplicationPause(true);
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").totalTimes, 10);
    // Removing the file proves that quitting writes the module itself and does not merely leave
    // the copy from the pause in place.
    std::filesystem::remove(Oriel::PersistentStorage::FilePath("star"));
    ServerMgr::OnApplicationQuit();
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::ModuleInfo>("star").totalTimes, 10);
}

// The game's calls as the screens make them: fetch shows the first pre-drawn amount, settle books it times the
// star multiple, and cancelling on hide releases it.
TEST_F(ServerMgrTest, TheScreensFetchSettleAndCancelFlow) {
    ASSERT_TRUE(Login(Config()));
    double shown = 0;
    ServerMgr::Fetch("star",
                     [&](const Oriel::FetchResponseBean& r) {
                         ASSERT_TRUE(r.success);
                         shown = r.moduleInfo->preReward->at(0)->amount;
                     },
                     {std::string("rewardTypes"), std::vector<int>{8}});
    EXPECT_EQ(shown, 0.5);
    bool settled = false;
    ServerMgr::Settle("star", [&](const Oriel::SettleResponseBean& r) { settled = r.success; },
                      {std::string("discount"), static_cast<double>(3.0f)});
    EXPECT_TRUE(settled);
    // The held 0.5 times the discount of 3 is 1.5, booked as a single credit.
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 1.5);

    ServerMgr::Fetch("star", [](const Oriel::FetchResponseBean&) {}, {std::string("rewardTypes"), std::vector<int>{8}});
    // Exactly one hold of 0.5: settling released the first one, otherwise 1.0 would be held here.
    EXPECT_EQ(ServerMgr::GetValueMgr()->GetWithheld(8, 0), 0.5);
    ServerMgr::CleanWithholding("star", std::nullopt);
    EXPECT_EQ(ServerMgr::GetValueMgr()->GetWithheld(8, 0), 0);
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 1.5);
}

// A credit that is refused or cannot be stored is reported as a failure and leaves the balance as stored.
TEST_F(ServerMgrTest, ACreditThatCannotBeBookedIsReportedAndNotKept) {
    ASSERT_TRUE(Login(Config()));
    ServerMgr::Increase(8, 0, 2, nullptr);
    std::optional<bool> success;
    const auto record = [&](const Oriel::SettleResponseBean& r) { success = r.success; };

    ServerMgr::Increase(8, 0, std::numeric_limits<double>::infinity(), record);
    EXPECT_EQ(success, false);
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 2);

    // An ordinary file takes the place of a parent folder, so the data folder below it cannot be
    // created and the store fails.
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("blocker"), "a file where the data folder should be"));
    plat::Paths::SetPersistentDataPath(dir.File("blocker") + "/data");
    // Cleared so that the false checked below comes from this call and not from the refused
    // infinity.
    success.reset();
    ServerMgr::Increase(8, 0, 3, record);
    EXPECT_EQ(success, false);
    EXPECT_EQ(ServerMgr::GetBalance(8, 0).amount, 2);

    plat::Paths::SetPersistentDataPath(dir.Path());
    ServerMgr::Increase(8, 0, 3, record);
    EXPECT_EQ(success, true);
    // 2 + 3 = 5. Had the failed credit stayed in memory, this would read 8.
    EXPECT_EQ(Oriel::PersistentStorage::Load<Oriel::BalanceList>()[0].amount, 5);
}
