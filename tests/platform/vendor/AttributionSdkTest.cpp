// The simulated attribution SDK: its settings file, and answers handed from a worker thread to the main thread,
// by name, to a receiver component.

#include "platform/vendor/AttributionSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Random.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using plat::AttributionSdk;
using plat::AttributionSimSettings;

namespace {

// Follows answers of the simulated attribution SDK from a request to the component that receives
// them. A request names a game object; a worker prepares the answer, and a later engine frame
// hands it over on the main thread. Receiver writes each call down as one line together with the
// thread it came on, and the fixture's Deliver waits for the workers and runs that frame. Requests
// need initSDK first, and tests check the receiver after Deliver, since nothing arrives inside the
// request itself.
class Receiver final : public plat::AttributionReceiver {
public:
    void onConversionDataSuccess(const std::string& json) override { Note("success " + json); }
    void onConversionDataFail(const std::string& error) override { Note("fail " + error); }
    void onInviteLinkGenerated(const std::string& link) override { Note("link " + link); }
    void onInviteLinkGeneratedFailure(const std::string& error) override { Note("link-fail " + error); }
    // Entry i of calls and entry i of threads describe the same call as long as neither list is
    // cleared alone.
    void Note(std::string line) {
        calls.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

// Gives each test a new SDK, a new engine and one Receiver in the scene.
class AttributionSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Log::SetEcho(false);
        plat::Random::Shared().Seed(5);
        AttributionSdk::ResetShared();
        engine = std::make_unique<plat::Engine>();
        // The game object's name matters: tests pass "Receiver" to the SDK, which looks the
        // component up by that text.
        receiver = plat::GameObject::Create("Receiver")->AddComponent<Receiver>();
    }
    void TearDown() override {
        AttributionSdk::ResetShared();
        plat::MainThreadQueue::Clear();
        plat::Engine::Reset();
        engine.reset();
        plat::Random::ResetShared();
        plat::Log::Reset();
    }
    // Waits for the workers, then runs the frame that delivers their answers.
    void Deliver() {
        // The wait has to come before the tick. A tick that ran first could find nothing queued
        // yet, and the answer would then miss the one frame this helper runs.
        AttributionSdk::Shared().WaitForWorkers();
        engine->Tick();
    }
    std::unique_ptr<plat::Engine> engine;
    // A plain pointer to the component in the scene; the fixture does not delete it, and it must
    // not be used after the engine is gone.
    Receiver* receiver = nullptr;
};

} // namespace

TEST(AttributionSimSettingsTest, ReadsASettingsFileAndRefusesBadMembers) {
    // The conversion member is an object in the file but is kept as JSON text, ready to be passed
    // on to the receiver as it is.
    const auto full = AttributionSimSettings::FromJson(
        R"({"outcome":"failure","error":"e1","delayMs":25,"conversion":{"media_source":"fb"},"inviteLinksFail":true})");
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->outcome, AttributionSimSettings::Outcome::Failure);
    EXPECT_EQ(full->errorText, "e1");
    EXPECT_EQ(full->delayMs, 25);
    EXPECT_EQ(full->conversionJson, R"({"media_source":"fb"})");
    EXPECT_TRUE(full->inviteLinksFail);
    // Without a conversion member the organic answer stands in, which later tests also expect from
    // an SDK they have not configured.
    EXPECT_EQ(AttributionSimSettings::FromJson("{}")->conversionJson, AttributionSimSettings::kOrganicConversion);

    // The delay must be a whole number of at least 0, so both -1 and 1.5 are refused; the
    // conversion must be an object, so 3 is refused. Each refusal has to leave a message.
    for (const char* bad : {"[]", "nope", R"({"outcome":"maybe"})", R"({"delayMs":-1})", R"({"delayMs":1.5})",
                            R"({"conversion":3})", R"({"inviteLinksFail":"yes"})"}) {
        std::string error;
        EXPECT_FALSE(AttributionSimSettings::FromJson(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(AttributionSdkTest, AnAnswerComesInALaterFrameOnTheMainThread) {
    auto& sdk = AttributionSdk::Shared();
    sdk.initSDK("dev", "app");
    sdk.startSDK();
    sdk.getConversionData("Receiver");
    EXPECT_TRUE(receiver->calls.empty()); // never inside the call
    Deliver();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0], "success " + std::string(AttributionSimSettings::kOrganicConversion));
    // The tick runs on the test's own thread, so an equal id shows that the worker did not call
    // the receiver directly.
    EXPECT_EQ(receiver->threads[0], std::this_thread::get_id());
    EXPECT_TRUE(sdk.started());
}

TEST_F(AttributionSdkTest, EachOutcomeAnswersAsConfigured) {
    struct Case {
        AttributionSimSettings::Outcome outcome;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AttributionSimSettings::Outcome::Conversion, {"success {\"pid\":\"x\"}"}},
        {AttributionSimSettings::Outcome::Failure, {"fail down"}},
        {AttributionSimSettings::Outcome::Silent, {}},
    };
    for (const auto& c : cases) {
        // Each outcome starts from a new SDK. The reference has to be fetched again after the
        // reset, which is why sdk is declared further down inside the loop.
        AttributionSdk::ResetShared();
        receiver->calls.clear();
        AttributionSimSettings settings;
        settings.outcome = c.outcome;
        settings.conversionJson = R"({"pid":"x"})";
        settings.errorText = "down";
        auto& sdk = AttributionSdk::Shared();
        sdk.Configure(settings);
        sdk.initSDK("dev", "app");
        // startSDK is not called in this test, and the answers still come: initSDK is enough for a
        // conversion request.
        sdk.getConversionData("Receiver");
        Deliver();
        // For the silent outcome the empty list means something because Deliver has already waited
        // for the workers and run a frame.
        EXPECT_EQ(receiver->calls, c.expected);
    }
}

TEST_F(AttributionSdkTest, ADelayedAnswerHoldsFastForwardOffUntilItHasRun) {
    AttributionSimSettings settings;
    // The delay keeps the answer outstanding while the pending count is read right after the
    // request.
    settings.delayMs = 20;
    auto& sdk = AttributionSdk::Shared();
    sdk.Configure(settings);
    sdk.initSDK("dev", "app");
    sdk.getConversionData("Receiver");
    EXPECT_GT(plat::ExternalWork::Pending(), 0);
    Deliver();
    EXPECT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(plat::ExternalWork::Pending(), 0);
}

TEST_F(AttributionSdkTest, RequestsBeforeInitAndAnswersWithoutReceiverAreDroppedWithALogLine) {
    // Made before the first request, so that the line about the missing init is caught too.
    testing_support::LogCapture log;
    auto& sdk = AttributionSdk::Shared();
    sdk.getConversionData("Receiver");
    // A request refused for want of initSDK is not counted either.
    EXPECT_EQ(sdk.conversionRequests(), 0);
    EXPECT_TRUE(log.Contains("before init"));
    sdk.initSDK("dev", "app");
    // The SDK is initialised by now, so this request goes through and what fails is finding the
    // receiver. The log is checked after Deliver for that reason.
    sdk.getConversionData("Nobody");
    Deliver();
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(log.Contains("no receiver named Nobody"));
}

TEST_F(AttributionSdkTest, TheInstallIdIsMadeOnceAndInviteLinksCarryTheirParameters) {
    auto& sdk = AttributionSdk::Shared();
    EXPECT_TRUE(sdk.getAppsFlyerId().empty());
    sdk.initSDK("dev", "app");
    const std::string id = sdk.getAppsFlyerId();
    EXPECT_NE(id.find('-'), std::string::npos);
    // A second init must keep the id made by the first.
    sdk.initSDK("dev", "app");
    EXPECT_EQ(sdk.getAppsFlyerId(), id);

    sdk.setAppInviteOneLinkID("ab12");
    // The space in the value has to be percent-encoded in the link, so "Q 7" becomes "Q%207".
    sdk.generateInviteLink({{"invite_code", "Q 7"}}, "Receiver");
    Deliver();
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"link https://tapblast.onelink.me/ab12?invite_code=Q%207"});

    AttributionSimSettings failing;
    failing.inviteLinksFail = true;
    // New settings take effect on the running SDK without another init. The successful link stays
    // in the list as entry 0, so the failure is looked for at entry 1.
    sdk.Configure(failing);
    sdk.generateInviteLink({}, "Receiver");
    Deliver();
    ASSERT_EQ(receiver->calls.size(), 2u);
    EXPECT_TRUE(receiver->calls[1].starts_with("link-fail"));
}
