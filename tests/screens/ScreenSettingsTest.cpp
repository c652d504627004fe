// The packaged screen settings: members read by kind, a wrong kind keeping its default and named, a text that is
// no object refused.

#include "screens/ScreenSettings.h"

#include <gtest/gtest.h>

TEST(ScreenSettings, ReadsItsMembersKeepsDefaultsForWrongKindsAndRefusesNonObjects) {
    std::string error;
    auto s = game::ScreenSettings::FromJson(
        R"({"conversionBaseUrl": "https://conv.example", "loginAdWaitSeconds": 3, "termsUrl": 5, "other": true})",
        &error);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->conversionBaseUrl, "https://conv.example");
    EXPECT_EQ(s->loginAdWaitSeconds, 3.0);
    EXPECT_EQ(s->termsUrl, game::ScreenSettings{}.termsUrl);
    EXPECT_EQ(error, "members of the wrong kind kept their defaults: termsUrl");
    s = game::ScreenSettings::FromJson(R"({"loginAdWaitSeconds": -2})", &error);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->loginAdWaitSeconds, game::ScreenSettings{}.loginAdWaitSeconds);
    for (const char* bad : {"", "[]", "\"text\"", "{"}) {
        EXPECT_FALSE(game::ScreenSettings::FromJson(bad, &error)) << bad;
        EXPECT_EQ(error, "not a JSON object");
    }
}
