// The simulated Facebook login: its settings file, answers that come in a later frame from another thread, and the
// access token that outlives the process in the preferences.

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/sys/Prefs.h"
#include "platform/vendor/FacebookSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Covers the simulated Facebook login in two parts: settings read from JSON, and a login followed
// from the request to the stored token. The login test ticks the engine until the callback has
// run, then compares the result with what the SDK reports about itself. The token lives in the
// preferences, so it is still there after the SDK object has been reset, and the test uses such a
// reset in place of a restart.
TEST(FacebookSimSettings, ReadsItsMembersAndRefusesBadOnes) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    };
    // A member that is not known is accepted and ignored, while a known one with a bad value
    // refuses the file. The errors are compared whole, so a reworded message needs a change here.
    const Case cases[] = {
        {R"({"outcome": "cancel", "delayMs": 5, "userId": "42", "initFails": true})", true, ""},
        {R"({"unknown": 1})", true, ""},
        {R"({"outcome": "maybe"})", false, "\"outcome\" is not success, cancel or failure"},
        {R"({"delayMs": -1})", false, "\"delayMs\" is not a whole number of milliseconds up to 60000"},
        {R"({"delayMs": 1.5})", false, "\"delayMs\" is not a whole number of milliseconds up to 60000"},
        {R"({"userId": 7})", false, "\"userId\" is not a text"},
        {R"([1, 2])", false, "not a JSON object"},
        {"{", false, "not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto s = plat::FacebookSimSettings::FromJson(c.text, &error);
        EXPECT_EQ(s.has_value(), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
    // Reads the first row again for its values, so that row has to stay first and keep all four
    // members.
    const auto s = plat::FacebookSimSettings::FromJson(cases[0].text);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->outcome, plat::FacebookSimSettings::Outcome::Cancel);
    EXPECT_EQ(s->delayMs, 5);
    EXPECT_EQ(s->userId, "42");
    EXPECT_TRUE(s->initFails);
}

TEST(FacebookSdk, ALoginIsAnsweredInALaterFrameAndItsTokenIsKept) {
    // The preferences in memory keep the test's token out of any stored ones. They must be in
    // place before the SDK first looks for a token.
    plat::Prefs::Install(plat::Prefs::InMemory());
    plat::Engine engine;
    struct Case {
        plat::FacebookSimSettings::Outcome outcome;
        bool loggedIn;
    };
    // Success has to come last. Its token stays in the preferences through ResetShared, so a
    // failure or cancel tested after it would still find a login, and the checks below the loop
    // need that token.
    for (const auto& c : {Case{plat::FacebookSimSettings::Outcome::Failure, false},
                          Case{plat::FacebookSimSettings::Outcome::Cancel, false},
                          Case{plat::FacebookSimSettings::Outcome::Success, true}}) {
        plat::FacebookSdk::ResetShared();
        plat::FacebookSimSettings settings;
        settings.outcome = c.outcome;
        plat::FacebookSdk::Shared().Configure(settings);
        int answers = 0;
        plat::FacebookLoginResult got;
        plat::FacebookSdk::Shared().LogInWithReadPermissions({"public_profile", "email"},
                                                            [&](const plat::FacebookLoginResult& r) {
                                                                ++answers;
                                                                got = r;
                                                            });
        EXPECT_EQ(answers, 0); // never inside the call
        // The answer comes from another thread in real time, so ticks alone could be used up
        // before it is ready. With the sleep the loop waits at least 2 seconds before giving up.
        for (int i = 0; i < 2000 && answers == 0; ++i) {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A count of 0 here means the wait ran out; more than 1 means one tick delivered the
        // answer twice.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(got.accessToken.has_value(), c.loggedIn);
        EXPECT_EQ(plat::FacebookSdk::Shared().IsLoggedIn(), c.loggedIn);
    }
    // A new "process" finds the stored token; a log-out forgets it; an unreadable one counts as logged out.
    plat::FacebookSdk::ResetShared();
    ASSERT_TRUE(plat::FacebookSdk::Shared().CurrentAccessToken());
    EXPECT_EQ(plat::FacebookSdk::Shared().CurrentAccessToken()->userId, "10000000000001");
    plat::FacebookSdk::Shared().LogOut();
    EXPECT_FALSE(plat::FacebookSdk::Shared().IsLoggedIn());
    // Written past the SDK straight under its key, to stand for a stored value that cannot be
    // parsed.
    plat::Prefs::Current().SetString(plat::FacebookSdk::kTokenKey, "{broken");
    EXPECT_FALSE(plat::FacebookSdk::Shared().IsLoggedIn());
    // There is no fixture here, so the test itself drops the SDK, the queued calls and the
    // installed preferences.
    plat::FacebookSdk::ResetShared();
    plat::MainThreadQueue::Clear();
    plat::Prefs::Reset();
}
