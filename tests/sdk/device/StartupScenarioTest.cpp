// The SDK start-up end to end against the real local backend on loopback: device id, attribution, account login
// with its retries, strategy fields, value service, and the one completion.

#include "StartupHarness.h"

#include "sdk/backend/AccountToken.h"
#include "sdk/backend/ProtocolConstants.h"

#include <algorithm>
#include <filesystem>

using namespace startup_test;
using Tarnwick::PhoneInfoWrapper;
using Tarnwick::SDK;
using Tarnwick::TWBase;
namespace P = Tarnwick::Protocol;

namespace {

const std::string kLogin(P::kPathLogin);
const std::string kStrategy(P::kPathStrategy);
const std::string kGameConfig(P::kPathGameConfig);

bool Contains(const Tarnwick::CallJournal& journal, const std::string& line) {
    // Compares whole lines, not parts of them: "SendBaseEvent " with its trailing space matches
    // only a call whose argument was empty.
    return std::find(journal.begin(), journal.end(), line) != journal.end();
}

class StartupScenario : public StartupFixture {
protected:
    // A new process on the same device: the preferences and the backend stay, everything else starts afresh.
    void Relaunch() {
        // The old engine is released only after the SDK's state is cleared, in the same order as
        // in TearDown, and the ports are installed last.
        ResetSdkProcess();
        engine.reset();
        engine = std::make_unique<plat::Engine>();
        InstallPorts();
        // Without this, RunToCompletion would see the completion of the previous launch and return
        // at once.
        completions = 0;
        record = {};
    }
};

} // namespace

TEST_F(StartupScenario, AFirstLaunchMakesAnAccountOnceTheAttributionArrivesAfterTheDeviceId) {
    StartBackend();
    plat::AttributionSimSettings sim;
    // The delay keeps the attribution answer from arriving during Init, so the state before the
    // login can be examined.
    sim.delayMs = 30;
    sim.conversionJson = R"({"media_source":"tiktok_int","af_status":"Non-organic","af_siteid":"s-9"})";
    plat::AttributionSdk::Shared().Configure(sim);

    Init();
    // The desktop device id is made at once; the login waits for the attribution answer.
    ASSERT_NE(TWBase::GetUserInfo(), nullptr);
    // No frame has run since Init, so whatever holds here was done inside that call.
    EXPECT_EQ(backend->Requests(kLogin), 0);
    EXPECT_TRUE(Contains(*journal, "AntiCheat::Init"));
    EXPECT_TRUE(Contains(*journal, "Ad::Init"));

    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(backend->Requests(kLogin), 1);
    EXPECT_EQ(backend->Requests(kStrategy), 1);
    EXPECT_EQ(backend->Requests(kGameConfig), 0); // the strategy carried the value configuration
    EXPECT_FALSE(record.uk.value_or("").empty());
    EXPECT_FALSE(record.loginError.has_value());
    EXPECT_TRUE(record.reward());
    EXPECT_EQ(record.country.value_or(""), "US");
    EXPECT_EQ(record.activeDays, 1);
    EXPECT_EQ(record.registerDays, 1);
    // 1.7e9 seconds after 1970 falls in November 2023. A real server clock passes, while the 0.0
    // of an unsynced one fails.
    EXPECT_GT(record.serverTimeStamp(), 1.7e9);
    EXPECT_FALSE(record.inviteCode.value_or("").empty());
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "tiktok_int");
    EXPECT_EQ(PhoneInfoWrapper::conversionData().siteID.value_or(""), "s-9");
    // The strategy field is a text, "[0.5, 1.25]", and has been parsed into numbers here; the
    // throttle below is handed on as text.
    EXPECT_EQ(TWBase::GetLTVThresholds(), (std::vector<double>{0.5, 1.25}));
    EXPECT_EQ(TWBase::GetADThrottle().value_or(""), R"({"interval":30})");
    EXPECT_NE(Oriel::ServerMgr::GetValueMgr(), nullptr);
    EXPECT_TRUE(SDK::initCompleted);
    EXPECT_TRUE(Contains(*journal, "Ad::StartThrottle {\"interval\":30}"));
    EXPECT_TRUE(Contains(*journal, "AdHelpDialog::Init"));
    EXPECT_TRUE(Contains(*journal, "Push::AddTo TarnwickSDK"));
    EXPECT_EQ(analytics->Of("TrackImmediately", TWBase::kCashUserEvent).size(), 1u);
    EXPECT_EQ(analytics->Of("UpdateStrategyID").size(), 1u);
    EXPECT_EQ(analytics->Of("AFTrack", "af_register_day_1").size(), 1u);
    // The attribution answer came before the first exchange (the login) was reported.
    const auto& rows = analytics->rows;
    // Both searches run over the same list in recording order, so comparing the two positions
    // compares the times of the calls.
    const auto answer = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.form == "TrackJson"; });
    const auto firstReport = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.form == "Track"; });
    ASSERT_NE(answer, rows.end());
    ASSERT_NE(firstReport, rows.end());
    EXPECT_LT(answer, firstReport);
}

// The quality rows are queued for the statistics service (and may sit in the pending file): the login's token and
// the request's device ids are masked, while every row keeps its entries.
// The value service's state and the preferences of a test start go to the test's own folder: nothing lands in
// the data folder of the person running the tests.
TEST_F(StartupScenario, AStartWritesNothingIntoTheRealDataFolder) {
    testing_support::TempDir home;
    // With the two other variables unset, a data path taken from the environment would fall back
    // to the home folder, which is an empty one here. A stray write would then show up under
    // ".local".
    testing_support::ScopedEnv homeEnv("HOME", home.Path());
    testing_support::ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    testing_support::ScopedEnv named("TAPBLAST_DATA_DIR", std::nullopt);
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "/.local")) << "written under the home folder";
    // Shows that something was stored during this start, so the empty home folder above does not
    // merely mean that nothing was written.
    EXPECT_FALSE(std::filesystem::is_empty(data.Path())) << "the value service stores its modules";
}

TEST_F(StartupScenario, TheQueuedQualityRowsHoldNeitherTheSessionTokenNorTheDeviceIds) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    const std::string token = Tarnwick::AccountToken::Get();
    const std::string deviceId = PhoneInfoWrapper::gaid().value_or("");
    // An empty text is found at position 0 of any string, so with an empty token or id the
    // searches below would fail for the wrong reason.
    ASSERT_FALSE(token.empty());
    ASSERT_FALSE(deviceId.empty());
    const auto rows = analytics->Of("Track", TWBase::kQualityEventName);
    ASSERT_FALSE(rows.empty());
    // The mask itself has to be seen once. Otherwise the token's absence could simply mean that
    // the login reply was never recorded.
    bool sawLoginReply = false;
    for (const auto& row : rows) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : row.info) {
            keys.push_back(key);
            EXPECT_EQ(value.find(token), std::string::npos) << key;
            EXPECT_EQ(value.find(deviceId), std::string::npos) << key;
            if (key == "responseJson" && value.find("\"access_token\":\"***\"") != std::string::npos)
                sawLoginReply = true;
        }
        EXPECT_NE(std::find(keys.begin(), keys.end(), "url_adress"), keys.end());
        // Matched by its ending, because the address begins with a host and port that differ from
        // run to run.
        const bool login = std::any_of(row.info.begin(), row.info.end(), [](const auto& entry) {
            return entry.first == "url_adress" && entry.second.ends_with(kLogin);
        });
        if (login) {
            for (const char* key : {"requestJson", "responseJson", "response_code", "status_result"})
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        }
    }
    EXPECT_TRUE(sawLoginReply);
}

TEST_F(StartupScenario, ASecondLaunchUsesTheStoredRecordsAndLogsInToTheSameAccount) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    const std::string firstUk = record.uk.value_or("");
    const std::string firstId = PhoneInfoWrapper::gaid().value_or("");
    ASSERT_FALSE(firstUk.empty());

    Relaunch();
    // The attribution SDK stays silent and the wait is long: only the stored records can move the chain on.
    TWBase::settings().attributionWaitSeconds = 1e6;
    plat::AttributionSimSettings sim;
    sim.outcome = plat::AttributionSimSettings::Outcome::Silent;
    // Configured after Relaunch, which resets the shared attribution SDK and would discard this
    // behaviour.
    plat::AttributionSdk::Shared().Configure(sim);
    Init();
    EXPECT_TRUE(Contains(*journal, "SendBaseEvent ")); // the stored record was raised at once
    ASSERT_TRUE(RunToCompletion());
    // The backend survives the relaunch, so its count covers both launches, one login each. The
    // completion count was set back and covers only the second.
    EXPECT_EQ(backend->Requests(kLogin), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(record.uk.value_or(""), firstUk);
    EXPECT_EQ(PhoneInfoWrapper::gaid().value_or(""), firstId);
    // The channel was stored by the first launch, since the attribution SDK says nothing in this
    // one.
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "Organic");
}

TEST_F(StartupScenario, AFreshAttributionAnswerChangesNothingOnceARecordIsKnown) {
    Tarnwick::ConversionData known;
    known.channel = "Organic";
    // Written before Init, so the start-up finds it as the record of an earlier launch.
    PhoneInfoWrapper::conversionData(known);
    StartBackend();
    plat::AttributionSimSettings sim;
    sim.conversionJson = R"({"media_source":"other_network"})";
    plat::AttributionSdk::Shared().Configure(sim);
    Init();
    ASSERT_TRUE(RunToCompletion());
    // The answer comes from a worker and crosses to the main thread through the queue. Both have
    // to be drained, or the channel could look unchanged only because the answer had not arrived.
    plat::AttributionSdk::Shared().WaitForWorkers();
    Pump([] { return plat::MainThreadQueue::Pending() == 0; }, 100);
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "Organic");
    // One raw event proves that the answer did arrive and was then not applied.
    EXPECT_EQ(analytics->Of("TrackJson", "af_conversion_data").size(), 1u); // the raw event only
    EXPECT_EQ(completions, 1);
}

TEST_F(StartupScenario, ABackendThatIsDownGetsFourLoginsAndFourFetchesThenAFailureCompletion) {
    StartBackend();
    // The configured address stays as it was; only the listener is gone.
    backend->Stop(); // the port now refuses connections
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(record.loginError.has_value());
    EXPECT_FALSE(record.uk.has_value());
    EXPECT_FALSE(record.reward());
    // No server time: the game's clock stays unsynced (the device clock is never used).
    EXPECT_EQ(record.serverTimeStamp(), 0.0);
    EXPECT_TRUE(SDK::initCompleted);
    // The backend's counter cannot see refused connections, so the attempts are counted from the
    // quality rows, where each try leaves its address.
    int logins = 0, fetches = 0;
    for (const auto& row : analytics->Of("Track", TWBase::kQualityEventName))
        for (const auto& [key, value] : row.info)
            if (key == "url_adress") {
                logins += value.ends_with(kLogin) ? 1 : 0;
                fetches += value.ends_with(kStrategy) ? 1 : 0;
            }
    // One first try and three retries. The strategy is fetched although the login failed, again
    // with four tries.
    EXPECT_EQ(logins, 4);
    EXPECT_EQ(fetches, 4);
}

TEST_F(StartupScenario, ALoginThatFailsTwiceIsRetriedAndTheThirdAnswerCompletesTheChain) {
    StartBackend();
    backend->FailNext(kLogin, 2);
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(backend->Requests(kLogin), 3);
    EXPECT_FALSE(record.loginError.has_value());
    EXPECT_FALSE(record.uk.value_or("").empty());
    // Three retries are granted; two failures used two of them, which leaves 1.
    EXPECT_EQ(Tarnwick::PYXNet::Instance()->retriesLeft, 1);
}

TEST_F(StartupScenario, AStrategyReplyWithoutAValueConfigurationStartsTheValueServiceFromTheGameService) {
    StartBackend(kNoValueConfigContent);
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(record.reward());
    EXPECT_FALSE(TWBase::GetLocalValueConfig().has_value());
    // One request: the strategy brought no value configuration, so the start-up asked the game
    // service. In the first-launch test, where the strategy carries one, this count is 0.
    EXPECT_EQ(backend->Requests(kGameConfig), 1);
    EXPECT_NE(Oriel::ServerMgr::GetValueMgr(), nullptr);
    // The strategy's `reward_user` is "0" here, which selects this event; with "1" the cash-user
    // event is sent instead.
    EXPECT_EQ(analytics->Of("TrackImmediately", TWBase::kCoinUserEvent).size(), 1u);
}

TEST_F(StartupScenario, WithNoValueConfigurationAnywhereTheChainStillCompletesWithTheServiceUnstarted) {
    StartBackend(kNoValueConfigContent, false);
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    // A missing value service is no start-up failure: callers must be ready for null here even
    // after the completion.
    EXPECT_EQ(Oriel::ServerMgr::GetValueMgr(), nullptr);
    EXPECT_TRUE(SDK::initCompleted);
}

TEST_F(StartupScenario, AnUnreachableNetworkCompletesInsideInitBeforeTheAdsStart) {
    StartBackend();
    // A known attribution record and a stored id make the whole chain synchronous without a network.
    Tarnwick::ConversionData known;
    known.channel = "Organic";
    PhoneInfoWrapper::conversionData(known);
    plat::Reachability::SetNetworkAvailable(false);
    Init();
    // No frame has been pumped: the retries of login and strategy have all been used up inside
    // Init. Code that calls Init must be ready for its callback to run before the call returns.
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(record.loginError.has_value());
    EXPECT_EQ(*record.loginError, std::string(P::kMsgNotReachable));
    EXPECT_EQ(backend->Requests(kLogin), 0);
    // Below zero, so the strategy fetch has no retry left.
    EXPECT_EQ(Tarnwick::StrategyNet::Instance()->retriesLeft, -1);
    // Completion (and the ad throttle) come before the anti-fraud and ad start-up of the same Init.
    const auto throttle = std::find(journal->begin(), journal->end(), "Ad::StartThrottle <none>");
    const auto adsInit = std::find(journal->begin(), journal->end(), "Ad::Init");
    ASSERT_NE(throttle, journal->end());
    ASSERT_NE(adsInit, journal->end());
    EXPECT_LT(throttle, adsInit);
}

TEST_F(StartupScenario, AnAttributionThatNeverAnswersIsWaitedForOnlyAsLongAsTheSetting) {
    StartBackend();
    TWBase::settings().attributionWaitSeconds = 2.0;
    plat::AttributionSimSettings sim;
    sim.outcome = plat::AttributionSimSettings::Outcome::Silent;
    plat::AttributionSdk::Shared().Configure(sim);
    Init();
    // Engine time, not real time: 1.5 of the 2 seconds have passed, so the chain must still be
    // waiting.
    engine->RunFor(1.5);
    EXPECT_EQ(backend->Requests(kLogin), 0);
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(record.uk.value_or("").empty());
    // The login went ahead without an attribution, and the channel keeps its default.
    EXPECT_EQ(PhoneInfoWrapper::conversionData().channel, "unknown");
}

TEST_F(StartupScenario, TheCompletionRunsOnceWhateverLaterAttributionNoticesArrive) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    // Raised directly, once with the known record and once with a default one, as late notices
    // would be.
    Tarnwick::Events::OnConversionDataFinish(PhoneInfoWrapper::conversionData());
    Tarnwick::Events::OnConversionDataFinish(Tarnwick::ConversionData{});
    // The condition never holds, so this runs exactly 100 frames and gives an unwanted second
    // login or completion time to appear.
    Pump([] { return false; }, 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(backend->Requests(kLogin), 1);
}

TEST_F(StartupScenario, AnAttributionFailureOnAFirstLaunchStillLogsInAndStoresNothing) {
    StartBackend();
    plat::AttributionSimSettings sim;
    sim.outcome = plat::AttributionSimSettings::Outcome::Failure;
    plat::AttributionSdk::Shared().Configure(sim);
    Init();
    ASSERT_TRUE(RunToCompletion());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(record.uk.value_or("").empty());
    // A failure must leave no record behind, or a later launch could take it for a known
    // attribution.
    EXPECT_FALSE(plat::Prefs::Current().HasKey("tw_conversion_data"));
}

TEST_F(StartupScenario, ASecondInitInOneProcessCreatesNothingAndNeverCompletes) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    // Taken after the first start has finished, so any login beyond this number would belong to
    // the second Init.
    const int logins = backend->Requests(kLogin);
    int second = 0;
    // The state of the first start is still in place, so this callback is dropped without a call.
    // Starting again in one process takes a reset first, as Relaunch does.
    SDK::Init([&](Tarnwick::UserInfo&) { ++second; });
    Pump([] { return false; }, 200);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(backend->Requests(kLogin), logins);
}

// The start-up sets the engine log's filter from printLog: everything, or errors and exceptions only.
TEST_F(StartupScenario, PrintLogDecidesWhatTheEngineLogKeeps) {
    StartBackend();
    for (bool printLog : {false, true}) {
        SCOPED_TRACE(printLog ? "printLog on" : "printLog off");
        // Needed for each pass, because a second Init without a reset would do nothing and leave
        // the filter of the first.
        Relaunch();
        config->printLog = printLog;
        Init();
        ASSERT_TRUE(RunToCompletion());
        EXPECT_EQ(plat::Log::filter(), printLog ? plat::LogType::Log : plat::LogType::Error);
        // Capturing begins after the start-up, so only the two lines written below are examined.
        testing_support::LogCapture log;
        plat::Log::Warning("a warning after the start-up");
        plat::Log::Error("an error after the start-up");
        EXPECT_EQ(log.Contains("a warning after the start-up"), printLog);
        EXPECT_TRUE(log.Contains("an error after the start-up"));
    }
}

TEST_F(StartupScenario, AnAttributionOnlyConfigurationCompletesAtOnceWithAnEmptyRecord) {
    // An empty key together with the disabled value service leaves only attribution to start. No
    // backend is needed, and the completion runs inside Init.
    config->appKey.clear();
    config->enableLocalValue = false;
    Init();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(record.uk.has_value());
    EXPECT_EQ(TWBase::GetUserInfo(), nullptr);
    EXPECT_EQ(plat::GameObject::Find(TWBase::kHostObjectName), nullptr);
    // Attribution runs even though no host object and no user record exist.
    EXPECT_TRUE(plat::AttributionSdk::Shared().started());
}

TEST_F(StartupScenario, PauseAndResumeEndAndStartSessionsOnlyOnceInitialised) {
    // Sets the resume time as loading the game would, before Init. The first session is counted
    // from this moment.
    TWBase::AutoInit();
    const std::string loaded = TWBase::resumeTimeMs();
    EXPECT_FALSE(loaded.empty());
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    // The start-up may have reported a session start already, so the resume is checked against
    // this number.
    const size_t starts = analytics->Of("TrackSessionStart").size();
    engine->NotifyPause(true);
    engine->NotifyPause(false);
    ASSERT_EQ(analytics->Of("TrackSessionEnd").size(), 1u);
    // The session's end carries the time at which it began. Nothing was resumed before this pause,
    // so that is still the load time.
    EXPECT_EQ(analytics->Of("TrackSessionEnd")[0].text, loaded);
    EXPECT_EQ(analytics->Of("TrackSessionStart").size(), starts + 1);
}

TEST_F(StartupScenario, BadLoginEntriesAreDefaultedAndLoggedWithoutBreakingTheChain) {
    struct Case {
        const char* name;
        std::function<void(Tarnwick::Json&)> edit;
        int activeDays;
        double createTime; // < 0: the backend's own value
        bool unsynced;     // a server time that does not read is a failed sync
    };
    // Traced through: "12" is read as 12, while "twelve", the fraction 3.5 and 1e12, which no
    // 32-bit integer holds, all give 0. The fraction is not cut down to 3. Without `extensions`,
    // both the active days and the creation time are 0.
    const Case cases[] = {
        {"days as text", [](Tarnwick::Json& d) { d["extensions"]["active_days"] = "12"; }, 12, -1, false},
        {"days not a number", [](Tarnwick::Json& d) { d["extensions"]["active_days"] = "twelve"; }, 0, -1, false},
        {"days with a fraction", [](Tarnwick::Json& d) { d["extensions"]["active_days"] = 3.5; }, 0, -1, false},
        {"days too large", [](Tarnwick::Json& d) { d["extensions"]["active_days"] = 1e12; }, 0, -1, false},
        {"no extensions", [](Tarnwick::Json& d) { d.erase("extensions"); }, 0, 0, false},
        {"creation time as text", [](Tarnwick::Json& d) { d["extensions"]["create_time"] = "1767225600.5"; }, 1,
         1767225600.5, false},
        {"bad server time", [](Tarnwick::Json& d) { d["now"] = "yesterday"; }, 1, -1, true},
        {"no server time", [](Tarnwick::Json& d) { d.erase("now"); }, 1, -1, true},
    };
    StartBackend();
    for (const auto& c : cases) {
        // The backend and the stored device id stay, so all the rows log in to the same account.
        // Its active days remain 1 wherever the edit leaves them alone, because repeated logins on
        // one day do not add up.
        Relaunch();
        // Replaces the edit of the row before, which would otherwise still apply to this login.
        backend->RewriteLogin(c.edit);
        testing_support::LogCapture log;
        Init();
        ASSERT_TRUE(RunToCompletion()) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FALSE(record.uk.value_or("").empty()) << c.name;
        EXPECT_FALSE(record.loginError.has_value()) << c.name;
        EXPECT_EQ(record.activeDays, c.activeDays) << c.name;
        // A negative value means that the row leaves the creation time to the backend, so there is
        // nothing fixed to compare.
        if (c.createTime >= 0) {
            EXPECT_DOUBLE_EQ(record.createTimeStamp(), c.createTime) << c.name;
        }
        if (c.unsynced) {
            EXPECT_EQ(record.serverTimeStamp(), 0.0) << c.name; // the clock stays unsynced, never the device's
            EXPECT_TRUE(log.Contains("server time does not read")) << c.name;
        } else {
            EXPECT_GT(record.serverTimeStamp(), 1.7e9) << c.name;
        }
        // A defaulted count must name its field in the log, so that a 0 from a bad reply can be
        // told from a real one.
        if (c.activeDays == 0) {
            EXPECT_TRUE(log.Contains("active_days")) << c.name;
        }
    }
}

namespace {
// Kept outside the object, because it has to be read after the object is gone.
bool g_sentinelGone = false;
// Its destructor reports the moment when the last shared owner, in the test below the completion's
// captured copy, is released.
struct Sentinel {
    ~Sentinel() { g_sentinelGone = true; }
};
} // namespace

// A completion may reset the SDK (a login run again in one process does): the completion itself must stay alive
// until it returns, or whatever it captured is read after it was freed.
TEST_F(StartupScenario, ACompletionThatResetsTheSdkKeepsWhatItCapturedUntilItReturns) {
    // The start-up takes a different course with and without the value service, and the completion
    // has to survive the reset in both.
    for (const bool valueService : {false, true}) {
        SCOPED_TRACE(valueService ? "with the value service" : "without the value service");
        ResetSdkProcess();
        engine = std::make_unique<plat::Engine>();
        InstallPorts();
        config->enableLocalValue = valueService;
        Tarnwick::TWConfig::SetInstance(config);
        // Only the first pass starts the backend; the second reuses it, along with the address
        // already in `config`.
        if (!backend) StartBackend();
        g_sentinelGone = false;
        bool calledBack = false;
        bool aliveAfterReset = false;
        // Plain pointers captured by value live in the completion's own storage. Using `alive`
        // after the reset therefore reads that storage, just as a real completion would read its
        // captures.
        bool* called = &calledBack;
        bool* alive = &aliveAfterReset;
        auto sentinel = std::make_shared<Sentinel>();
        SDK::Init([sentinel, called, alive](Tarnwick::UserInfo&) {
            *called = true;
            // Clears the SDK's state while the completion is still running. If the SDK held the
            // only copy of the completion, its captures would be destroyed at this point.
            TWBase::Reset();
            *alive = !g_sentinelGone;
        });
        // Gives up the test's own share. If it were kept, the sentinel would outlive the
        // completion and the check could not fail.
        sentinel.reset();
        // Open requests are waited for as well, so that none of them reaches into the next pass
        // after its reset.
        ASSERT_TRUE(Pump([&] { return calledBack && plat::HttpClient::InFlight() == 0; }));
        EXPECT_TRUE(aliveAfterReset);
    }
}
