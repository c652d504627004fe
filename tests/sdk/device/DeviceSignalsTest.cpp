// The device side over its simulated vendors: push messages, the Android provider and its Java side, the native
// dialogs, the ad-help rules and the anti-fraud signals.

#include "StartupHarness.h"

#include "platform/engine/Time.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DeviceSensors.h"
#include "platform/vendor/AndroidSim.h"
#include "platform/vendor/PushService.h"
#include "sdk/device/AndroidPhoneInfo.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DevicePorts.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/NativeDialogs.h"

#include <cmath>
#include <mutex>
#include <thread>

using namespace startup_test;
using namespace Tarnwick;

namespace {

// Moves the wall clock without running frames (the app is away).
void AdvanceWallClock(double seconds) {
    // Works only while the harness runs on virtual time; with another time source the cast gives
    // null and the assertion stops here.
    auto* clock = dynamic_cast<plat::VirtualTimeSource*>(&plat::Clock::Source());
    ASSERT_NE(clock, nullptr);
    // No Tick follows, so code that adds up frame times sees nothing of this jump. Only code that
    // compares wall clock readings does.
    clock->Advance(seconds);
}

// Fixture for device code over simulated vendors. Their answers come from worker threads, so tests
// call Settle before checking a result that does not come back within the call itself.
class DeviceSignalsTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        BIReporter::settings().pendingPath = dir.File("tarnwick/bi_pending.dat");
        // Keeps the batch timer from coming due, so that rows stay in pendingUploads where
        // PendingEventNames can see them.
        BIReporter::settings().flushIntervalSeconds = 1e6f;
        plat::DeviceSensors::Reset();
    }
    void TearDown() override {
        // The dialogs and sensors hold their state in statics that outlive a test, so they are
        // cleared here and the next test does not start with this one's callbacks or readings.
        AndroidProgressDialog::ResetStatics();
        AndroidTouchDetectDialog::ResetStatics();
        plat::DeviceSensors::Reset();
        StartupFixture::TearDown();
    }
    // Lets the simulated vendors' threads answer and the main thread take the answers.
    void Settle(int frames = 5) {
        // Each round waits for the workers first and then runs a frame, so that answers they
        // queued are taken in that same frame. Several rounds are needed because handling one
        // answer may start the next request.
        for (int i = 0; i < frames; ++i) {
            plat::PushService::Shared().WaitForWorkers();
            plat::JavaBridge::Shared().WaitForWorkers();
            engine->Tick();
        }
    }
    // The events held for a device id, then the rows waiting for a batch.
    std::vector<std::string> PendingEventNames() {
        // Held events come first and queued rows second, so the order of the result is not always
        // the order of tracking.
        std::vector<std::string> names;
        for (const auto& e : BIReporter::Get()->waitingEvents) names.push_back(e.name);
        // The name's place in an event row, the same index as kEventNameColumn in
        // BIReporterTest.cpp.
        for (const auto& e : BIReporter::Get()->pendingUploads) names.push_back(BIWire::SplitColumns(e.logs)[14]);
        return names;
    }
};

} // namespace

TEST_F(DeviceSignalsTest, APushMessageBecomesHubEventsAndTheNextAdShowIsLoggedOnce) {
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    plat::InstallAndroidStandIns();
    plat::PushSimSettings push;
    push.token = "tok-123";
    plat::PushMessage m;
    m.notification = plat::PushMessage::Notification{"Hi", "Come back"};
    m.data = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    m.notificationOpened = true;
    push.messages.push_back(m);
    // The message is handed to the service before the adapter exists, so it is already waiting
    // when messaging starts.
    plat::PushService::Shared().Configure(push);

    std::vector<std::string> heard;
    int token = 0;
    // These handlers write to locals of this test through references, so they must be unsubscribed
    // before the function returns; the pair of this and "t" is the key for that.
    Events::onRemoteMessageReceived.Subscribe(this, "t", [&](std::string t, std::string b) { heard.push_back(t + "/" + b); });
    Events::onRemoteKVReceived.Subscribe(this, "t", [&](std::string k, std::string v) { heard.push_back(k + "=" + v); });
    Events::onFirebaseTokenReceived.Subscribe(this, "t", [&](std::string) { ++token; });

    plat::GameObject* host = plat::GameObject::Create("host");
    auto* adapter = host->AddComponent<FirebaseCloudMessagingAdapter>();
    Events::OnConversionDataFinish(PhoneInfoWrapper::conversionData()); // before the service is up: kept
    Settle(20);
    ASSERT_TRUE(FirebaseCloudMessagingAdapter::isFirebaseInitialized());
    EXPECT_EQ(token, 1);
    EXPECT_EQ(plat::Prefs::Current().GetString(FirebaseCloudMessagingAdapter::kTokenKey), "tok-123");
    // The notification is announced first, as title and body, followed by one event for each data
    // pair.
    EXPECT_EQ(heard, (std::vector<std::string>{"Hi/Come back", "a=1", "b=2", "c=3"}));
    EXPECT_TRUE(adapter->notificationOpened);
    EXPECT_EQ(PendingEventNames(), std::vector<std::string>{std::string(FirebaseCloudMessagingAdapter::kOpenedBIEvent)});
    const auto props = plat::PushService::Shared().userProperties();
    ASSERT_FALSE(props.empty());
    // The channel came from the conversion data sent before the service was ready, so its presence
    // shows that the early event was kept and applied later.
    EXPECT_EQ(props[0].first, FirebaseCloudMessagingAdapter::kChannelProperty);
    EXPECT_EQ(plat::PushService::Shared().permissionRequests(), 1);

    // Two ad events follow the opened notification, yet only one entry may be logged: the first
    // use of the opened mark has to clear it.
    Events::OnAdShow(true);
    Events::OnAdShow(false);
    EXPECT_EQ(plat::PushService::Shared().events(),
              std::vector<std::string>{std::string(FirebaseCloudMessagingAdapter::kOpenedAdEvent)});

    // A second start finds the permission asked and does not ask again.
    plat::DestroyImmediate(host);
    // The new service counts permission requests from zero, so the 0 below belongs to the second
    // start alone. That the permission was asked must be remembered outside the service and the
    // adapter's statics, as both are reset here.
    plat::PushService::ResetShared();
    FirebaseCloudMessagingAdapter::ResetStatics();
    plat::GameObject::Create("host2")->AddComponent<FirebaseCloudMessagingAdapter>();
    Settle(10);
    EXPECT_EQ(plat::PushService::Shared().permissionRequests(), 0);
    // Ends the subscriptions before heard and token, which the handlers refer to, go out of scope.
    Events::onRemoteMessageReceived.Unsubscribe(this, "t");
    Events::onRemoteKVReceived.Unsubscribe(this, "t");
    Events::onFirebaseTokenReceived.Unsubscribe(this, "t");
}

// No platform is set here, so the adapter neither starts the push service nor subscribes to
// topics, but it still listens for ad shows.
TEST_F(DeviceSignalsTest, OnTheDesktopThePushAdapterOnlySubscribes) {
    plat::GameObject::Create("host")->AddComponent<FirebaseCloudMessagingAdapter>();
    Settle(5);
    EXPECT_FALSE(FirebaseCloudMessagingAdapter::isFirebaseInitialized());
    EXPECT_TRUE(plat::PushService::Shared().topics().empty());
    EXPECT_EQ(Events::onAdShowEvent.Count(), 1u);
}

// The reminder file is read field by field: malformed entries are dropped with a log line and the start goes on; a
// reminder weeks ahead waits (its delay does not wrap), while one already due fires and leaves the file.
TEST_F(DeviceSignalsTest, StoredRemindersAreReadFieldByFieldAndOnesWeeksAheadWait) {
    const double now = plat::Clock::Source().WallSeconds();
    // 26 days are 2,246,400,000 ms, more than the 2,147,483,647 a signed 32-bit number can hold. A
    // delay kept in 32 bits would wrap, and this reminder would fire at once.
    const std::string later = std::to_string(now + 26.0 * 86400.0);
    // Six malformed entries come before two good ones. Due times are wall clock seconds, so a due
    // of 1 lies far in the past and "now" has to fire immediately.
    ASSERT_TRUE(
        plat::WriteFileAtomic(dir.File("reminders.json"),
                              R"([{"id":"no-due","message":{}},{"due":1,"message":{}},{"id":7,"due":1,"message":{}},)"
                              R"({"id":"bad-message","due":1,"message":{"from":3}},"text",{"id":"no-message","due":1},)"
                              R"({"id":"now","due":1,"message":{"notification":{"title":"Now","body":"b"}}},)"
                              R"({"id":"later","due":)" +
                                  later + R"(,"message":{"notification":{"title":"Later","body":"b"}}}])"));
    testing_support::LogCapture log;
    // The message handler runs on a worker of the service, while the checks below run on the main
    // thread, so both take this lock before touching got.
    std::mutex lock;
    std::vector<std::string> got;
    auto& service = plat::PushService::Shared();
    // The path is set before messaging starts, so that the stored reminders are known when
    // delivery begins.
    service.SetReminderPath(dir.File("reminders.json"));
    service.Configure(plat::PushSimSettings{});
    service.InitMessaging(nullptr, [&](const plat::PushMessage& msg) {
        std::lock_guard guard(lock);
        got.push_back(msg.notification ? msg.notification->title : "?");
    });
    // Bounded: the due reminder fires on a worker at once, and its removal runs on the main thread.
    for (int i = 0; i < 1000000 && service.StoredReminders() != 1; ++i) {
        // The tick runs the removal queued for the main thread and the yield gives the worker its
        // turn. The loop ends once only the later reminder is stored.
        engine->Tick();
        std::this_thread::yield();
    }
    {
        std::lock_guard guard(lock);
        EXPECT_EQ(got, std::vector<std::string>{"Now"});
    }
    // Reads the file itself and not the service's list, to show that the fired reminder and the
    // malformed entries are gone from disk too.
    const auto left = plat::ParsePushReminders(*plat::ReadFile(dir.File("reminders.json")));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, "later");
    // The entry whose id is a number has no reason listed here; it is covered by the checks above,
    // which find it neither delivered nor left in the file.
    for (const char* why : {"id: missing", "due: missing", "message: from", "not an object", "message: missing"})
        EXPECT_TRUE(log.Contains(why)) << why;
    plat::PushService::ResetShared(); // stops the long wait
}

// Reminder delays are whole milliseconds in 64 bits: weeks and years ahead stay ahead; the past and no number are now.
TEST(ReminderDelay, WeeksAndYearsAheadStayAhead) {
    struct Case {
        double seconds;
        int64_t ms;
    };
    // Fractions round up, so 50.1 ms becomes 51 and a reminder does not fire before its time. Huge
    // and infinite values stop at ten years of 366 days, 316,224,000,000 ms, because converting
    // them directly would not fit in 64 bits.
    const Case cases[] = {
        {0.0, 0},
        {-5.0, 0},
        {std::nan(""), 0},
        {0.0501, 51},
        {25.0 * 86400, 2160000000LL},
        {400.0 * 86400, 34560000000LL},
        {1e300, 10LL * 366 * 86400 * 1000},
        {INFINITY, 10LL * 366 * 86400 * 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::ReminderDelayMs(c.seconds), c.ms) << c.seconds;
}

TEST_F(DeviceSignalsTest, LocalRemindersSurviveARestart) {
    plat::PushService::Shared().SetReminderPath(dir.File("reminders.json"));
    plat::PushMessage m;
    m.notification = plat::PushMessage::Notification{"Reminder", "Your cash waits"};
    plat::PushService::Shared().ScheduleLocal("r1", 0.05, m);
    // The reminder is stored as soon as it is scheduled, not when it fires; otherwise the reset
    // below would lose it.
    EXPECT_EQ(plat::PushService::Shared().StoredReminders(), 1u);
    plat::PushService::ResetShared(); // the process ends before it fires

    std::vector<std::string> got;
    auto& service = plat::PushService::Shared();
    service.SetReminderPath(dir.File("reminders.json"));
    service.Configure(plat::PushSimSettings{});
    service.InitMessaging(nullptr, [&](const plat::PushMessage& msg) {
        // Delivery is passed on to the main thread, so got needs no lock here, unlike in the test
        // above. The message is captured by value because the task runs after the handler has
        // returned.
        plat::MainThreadQueue::Enqueue([&got, msg] { got.push_back(msg.notification->title); });
    });
    Settle(3);
    EXPECT_EQ(got, std::vector<std::string>{"Reminder"});
    // A reminder that has fired leaves the store, or it would be delivered again at each start.
    EXPECT_EQ(service.StoredReminders(), 0u);
}

TEST_F(DeviceSignalsTest, TheAndroidProviderAsksOnceAndNeverWaitsForEver) {
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    plat::AndroidSimSettings android;
    android.advertisingId = "abc";
    // The Java side sends its answer to a game object by name, so the object created below under
    // the same name has to exist before the id is requested.
    android.answerObject = TWBase::kHostObjectName;
    android.values = {{"getOperator", "T1"}, {"isRoot", true}};
    // This method throws on the Java side; the provider has to turn that into a plain false.
    android.failingMethods = {"getAppInstall"};
    plat::InstallAndroidStandIns(android);
    plat::GameObject::Create(TWBase::kHostObjectName)->AddComponent<TWBase>();

    int calls = 0;
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    // The request returns before the answer is there. The callback runs only after the worker has
    // answered and a frame has taken the answer over.
    EXPECT_EQ(calls, 0);
    Settle(3);
    EXPECT_EQ(calls, 1);
    const auto stored = ReadUniqueIDData(plat::Prefs::Current().GetString(DeviceText::kUniqueIdKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->GAID, "abc");
    EXPECT_EQ(stored->BID.size(), 36u);
    EXPECT_EQ(PhoneInfoWrapper::getOperator().value_or(""), "T1");
    EXPECT_TRUE(PhoneInfoWrapper::isRoot());
    // A method with no configured value gives an empty text, whereas oaid and idfa give no value
    // at all. Callers can tell the two apart, so both forms are checked.
    EXPECT_EQ(PhoneInfoWrapper::imei().value_or("x"), "");
    EXPECT_FALSE(PhoneInfoWrapper::oaid().has_value());
    EXPECT_FALSE(PhoneInfoWrapper::idfa().has_value());
    EXPECT_FALSE(PhoneInfoWrapper::getAppInstall("com.other")); // the Java side throws: false, logged

    // A second start: the stored id answers at once, no Java call.
    PhoneInfoWrapper::Reset();
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    // Clears the calls recorded by the first start, so that the check below sees only those of the
    // second.
    plat::JavaBridge::Shared().ClearCalls();
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    // Checked without running a frame: with a stored id the callback comes within the call itself.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(plat::JavaBridge::Shared().CallsOf(std::string(plat::AndroidNames::kRequestAdvertisingId)).empty());

    // A Java side that never answers: the wait ends and the login goes on.
    plat::Prefs::Current().DeleteKey(DeviceText::kUniqueIdKey);
    PhoneInfoWrapper::Reset();
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    android.advertisingId.reset();
    plat::InstallAndroidStandIns(android);
    PhoneInfoWrapper::GetUniqueId([&] { ++calls; });
    // Runs one second past the limit on the engine clock; the callback must have come exactly once
    // more by then.
    engine->RunFor(AndroidPhoneInfo::uniqueIdTimeoutSeconds + 1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(DeviceSignalsTest, TheMailChooserAndTheReviewPageGoThroughIntents) {
    PhoneInfoWrapper::SetPlatform(PhoneInfoWrapper::Platform::Android);
    plat::InstallAndroidStandIns();
    PhoneInfoWrapper::gaid();
    PhoneInfoWrapper::sendMail("help@example.com", "Subject", "", std::nullopt);
    auto& bridge = plat::JavaBridge::Shared();
    const auto activity = bridge.GetStatic(std::string(plat::AndroidNames::kPlayer), "currentActivity").value;
    auto* started = bridge.Object(activity);
    ASSERT_NE(started, nullptr);
    ASSERT_EQ(started->fields["started"].size(), 1u);
    auto* chooser = bridge.Object(started->fields["started"][0]);
    ASSERT_NE(chooser, nullptr);
    auto* mail = bridge.Object(chooser->fields["target"]);
    ASSERT_NE(mail, nullptr);
    const auto& extras = mail->fields["extras"];
    EXPECT_EQ(extras["android.intent.EXTRA_EMAIL"], nlohmann::json::array({"help@example.com"}));
    // No attachment was passed, so the extra must be absent altogether and not present with an
    // empty value.
    EXPECT_FALSE(extras.contains("android.intent.EXTRA_STREAM"));
    const std::string body = extras["android.intent.EXTRA_TEXT"].get<std::string>();
    EXPECT_EQ(body.substr(body.size() - 2), "\n\n"); // the content's place is empty

    EXPECT_TRUE(PhoneInfoWrapper::GetProvider().ShowAppReview());
    // The review page is started from the same activity, so its intent is the second entry in the
    // list, after the mail chooser.
    ASSERT_EQ(started->fields["started"].size(), 2u);
    auto* review = bridge.Object(started->fields["started"][1]);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(bridge.Object(review->fields["data"])->fields["text"],
              std::string(AndroidPhoneInfo::kReviewPrefix) + std::string(DeviceText::kPackageName));
}

TEST_F(DeviceSignalsTest, NativeDialogCallbacksAreOneShotAndDelayed) {
    plat::InstallAndroidStandIns();
    int neutral = 0, positive = 0, newer = 0, web = 0;
    AndroidProgressDialog::Show("t", "m", "p", "n", [&] { ++neutral; }, "ok", [&] { ++positive; }, 5, false);
    // The second Show takes over the first one's callbacks, so from here on a positive click must
    // count in newer and not in positive.
    AndroidProgressDialog::Show("t", "m", "p", "n", [&] { ++neutral; }, "ok", [&] { ++newer; }, 6, true);
    auto* dialog = AndroidProgressDialog::Dialog();
    ASSERT_NE(dialog, nullptr);
    const auto shows = plat::JavaBridge::Shared().CallsOf("show", std::string(plat::AndroidNames::kProgressDialog));
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].args.size(), 10u);
    // Two clicks in a row: the first uses up the callback, so the second finds nothing to run and
    // neutral ends at 1.
    dialog->OnNeutralClicked();
    dialog->OnNeutralClicked();
    EXPECT_EQ(neutral, 0);
    // The neutral callback is put off and needs the engine to run. The positive one below is
    // checked with no frames in between, so it comes at once.
    engine->RunFor(0.1);
    EXPECT_EQ(neutral, 1);
    dialog->OnPositiveClicked();
    EXPECT_EQ(positive, 0);
    EXPECT_EQ(newer, 1);

    AndroidTouchDetectDialog::Show([] {}, [&] { ++web; });
    // The second callback stands for a touch report while the screen has no touch, which is the
    // state in this test, so web is counted.
    AndroidTouchDetectDialog::Dialog()->OnTouched(); // no touch on the screen
    EXPECT_EQ(web, 1);
    AndroidTouchDetectDialog::Remove();
    // The dialog object still exists after Remove and passes the return to the foreground on to
    // Java, with its own object name as the argument.
    AndroidTouchDetectDialog::Dialog()->OnApplicationPause(false);
    const auto resumes = plat::JavaBridge::Shared().CallsOf("onResume");
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0].args[0], std::string(AndroidTouchDetectDialog::kObjectName));
}

TEST_F(DeviceSignalsTest, AdHelpAppliesToCashUsersByChannelNetworkAndChance) {
    StartBackend();
    Init();
    ASSERT_TRUE(RunToCompletion());
    plat::InstallAndroidStandIns();
    ConversionData record = DefaultConversionData();
    // The channel the configurations below are matched against; only their channel lists vary, not
    // the user's channel.
    record.channel = "tiktok";
    PhoneInfoWrapper::conversionData(record);
    // type chooses the delay: 0 reads insDelaySeconds and 1 reads videoDelaySeconds, which is why
    // the first two cases expect 5 and 3 from the same pair of numbers.
    struct Case {
        const char* config;
        const char* network;
        int type;
        bool cash;
        int expectedDelay; // -1: no dialog
    };
    // Channel names are split at # and compared without regard to case, so "TikTok#other" matches
    // tiktok. A blocked "bigo" also matches "BigoAds", but an empty blocked name must match
    // nothing. Only the rates 0 and 100 are used, since anything between would depend on chance.
    const Case cases[] = {
        {R"({"channels":["tiktok"],"rate":100,"insDelaySeconds":3,"videoDelaySeconds":5})", "Bigo", 1, true, 5},
        {R"({"_channelStrl":"TikTok#other","rate":100,"insDelaySeconds":3,"videoDelaySeconds":5})", "Bigo", 0, true, 3},
        {R"({"_channelStrl":"all","rate":100,"invalidNetworks":["bigo"],"insDelaySeconds":3})", "BigoAds", 0, true, -1},
        {R"({"_channelStrl":"all","rate":100,"invalidNetworks":[""],"insDelaySeconds":3})", "Max", 0, true, 3},
        {R"({"_channelStrl":"all","rate":0,"insDelaySeconds":3})", "Max", 0, true, -1},
        {R"({"_channelStrl":"organic","rate":100})", "Max", 0, true, -1},
        {R"({"rate":100})", "Max", 0, true, -1},                                  // no channel list
        {R"({"_channelStrl":"all","rate":100,"insDelaySeconds":3})", "Max", 0, false, -1}, // a coin user
        {R"({"rate":"x"})", "Max", 0, true, -1},                                  // does not read
    };
    for (const auto& c : cases) {
        TWBase::GetUserInfo()->reward(c.cash);
        // Forgets the calls of the case before, so that the counts of 1 below hold for each case
        // by itself.
        plat::JavaBridge::Shared().ClearCalls();
        AdHelpDialog::Apply(c.config);
        // The Java side is initialised once for every configuration, even one that does not read.
        EXPECT_EQ(plat::JavaBridge::Shared().CallsOf("init").size(), 1u) << c.config;
        AdHelpDialog::Show(c.network, c.type);
        const auto shows = plat::JavaBridge::Shared().CallsOf("showAdHelp");
        if (c.expectedDelay < 0) {
            EXPECT_TRUE(shows.empty()) << c.config;
        } else {
            ASSERT_EQ(shows.size(), 1u) << c.config;
            EXPECT_EQ(shows[0].args[0], c.expectedDelay) << c.config;
        }
    }
}

TEST_F(DeviceSignalsTest, AntiFraudCountsPlayTimeAdsAndTimeAwayAndReportsTheRecord) {
    // Stands in for the ad activity, so that the test can decide whether a return to the app comes
    // from an ad.
    auto ads = std::make_shared<RecordingAdActivity>();
    AdActivitySlot::Install(ads);
    plat::DeviceSensors::SetBatteryLevel(0.5f);
    plat::DeviceSensors::SetGyroscope(true, {1, 2, 3});
    // Stored before Init, which has to go on from this total instead of starting at zero.
    plat::Prefs::Current().SetFloat(AntiCheat::kPlayTimeKey, 100.0f);
    AntiCheat::Init();
    AntiCheat::Init(); // no second object; reads again
    ASSERT_NE(AntiCheat::Instance(), nullptr);
    EXPECT_EQ(AntiCheat::PlayTime, 100.0f);
    engine->RunFor(2.0);
    EXPECT_NEAR(AntiCheat::PlayTime, 102.0f, 0.05f);
    // With the time scale at 0 the engine still runs its frames, but no play time may be added.
    plat::Time::SetTimeScale(0.0f);
    engine->RunFor(1.0);
    EXPECT_NEAR(AntiCheat::PlayTime, 102.0f, 0.05f); // a paused game does not count
    plat::Time::SetTimeScale(1.0f);

    Events::OnAdShow(true);
    Events::OnAdShow(false);
    Events::OnAdShow(true);
    // Only the calls with true count as shown ads, so the three calls give 2.
    EXPECT_EQ(AntiCheat::AdCount(), 2);

    // Away in an ad's activity: added to the play time; away otherwise: recorded as offline time.
    AntiCheat* a = AntiCheat::Instance();
    const float before = AntiCheat::PlayTime;
    a->OnApplicationPause(true);
    // Pausing writes the play time to the preferences, since the system may end an app in the
    // background without another call.
    EXPECT_EQ(plat::Prefs::Current().GetFloat(AntiCheat::kPlayTimeKey), before);
    AdvanceWallClock(40.0);
    // Has to be set before the return, because the kind of absence is decided when the app
    // resumes.
    ads->backFromAd = true;
    a->OnApplicationPause(false);
    // The tolerance of just over a second leaves room for time away that is counted in whole
    // seconds.
    EXPECT_NEAR(AntiCheat::PlayTime, before + 40.0f, 1.01f);
    // The test does not clear backFromAd, yet this second absence must not count as an ad, so the
    // first return has to use the mark up.
    a->OnApplicationPause(true);
    AdvanceWallClock(25.0);
    a->OnApplicationPause(false);
    EXPECT_NEAR(AntiCheat::PlayTime, before + 40.0f, 1.01f);
    EXPECT_EQ(plat::Prefs::Current().GetString(AntiCheat::kOfflineSecondsKey), "25");

    // A fraction just below a full minute shows that seconds are cut off and not rounded: 59.9 is
    // reported as 59.
    AntiCheat::PlayTime = 59.9f;
    plat::DeviceSensors::SetGyroscope(true, {1, 2, 4});
    // The battery still has the level from Init, while the gyroscope's last value went from 3 to
    // 4. BuildRecord also moves the baseline it compares with, so the order of these calls
    // matters.
    const UserInfoBean first = a->BuildRecord(7);
    EXPECT_EQ(first.game_time, 59);
    EXPECT_EQ(first.impressions, 2);
    EXPECT_EQ(first.level, 7);
    EXPECT_FALSE(first.battery_changed);
    EXPECT_TRUE(first.gyro_changed);
    EXPECT_FALSE(a->BuildRecord(7).gyro_changed); // the baseline moved
    // Compared with the 0.5 seen so far, this counts as a change at the next record.
    plat::DeviceSensors::SetBatteryLevel(0.4f);
    EXPECT_TRUE(a->BuildRecord(7).battery_changed);

    int done = 0;
    a->DataSync(3, [&] { ++done; });
    EXPECT_EQ(done, 1); // no strategy client here: completed at once
    EXPECT_EQ(PendingEventNames(), std::vector<std::string>{std::string(AntiCheat::kSyncEvent)});
}
