// The level scene's settings: what the packaged settings text may change, what it may not, and that a scene waits
// what its settings say.

#include "SceneHarness.h"

#include "match3/scene/SceneSettings.h"
#include "platform/sys/Files.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// Restores the defaults however the test ends.
struct SettingsGuard {
    ~SettingsGuard() { SceneSettings::Reset(); }
};

// A refused value does not fail the parse: the result still holds settings, the bad member keeps
// its default, and the error names its key. Zero is accepted for waits such as `endPopup` but
// refused for `blockWidth`, `colorBombLineSpeed` and `countdownStep`.
TEST(SceneSettings, TheTextChangesOnlyWellFormedValuesInRange) {
    struct Case {
        const char* name;
        const char* text;
        // A pointer to member lets one table check a different field in each row.
        float SceneSettings::*member;
        float expected;
        const char* errorNames; // "" when no error is expected
    };
    // Expected values for the refused rows come from a default object, so retuning a default does
    // not break this table.
    const SceneSettings d;
    const Case cases[] = {
        {"a wait", R"({"scene": {"settleAfterGravity": 1.25}})", &SceneSettings::settleAfterGravity, 1.25f, ""},
        {"a zero wait", R"({"scene": {"endPopup": 0}})", &SceneSettings::endPopup, 0.0f, ""},
        {"no scene member", R"({"appVersion": "2"})", &SceneSettings::blockFallSpeed, d.blockFallSpeed, ""},
        {"a negative wait", R"({"scene": {"awardStart": -1}})", &SceneSettings::awardStart, d.awardStart, "awardStart"},
        {"an endless wait", R"({"scene": {"awardBanner": 1e9}})", &SceneSettings::awardBanner, d.awardBanner,
         "awardBanner"},
        {"a text", R"({"scene": {"blockFallSpeed": "fast"}})", &SceneSettings::blockFallSpeed, d.blockFallSpeed,
         "blockFallSpeed"},
        {"a flag", R"({"scene": {"overlayFadeIn": true}})", &SceneSettings::overlayFadeIn, d.overlayFadeIn,
         "overlayFadeIn"},
        {"a zero size", R"({"scene": {"blockWidth": 0}})", &SceneSettings::blockWidth, d.blockWidth, "blockWidth"},
        {"a zero line speed", R"({"scene": {"colorBombLineSpeed": 0}})", &SceneSettings::colorBombLineSpeed,
         d.colorBombLineSpeed, "colorBombLineSpeed"},
        {"a zero countdown step", R"({"scene": {"countdownStep": 0}})", &SceneSettings::countdownStep, d.countdownStep,
         "countdownStep"},
        {"unknown keys are ignored", R"({"scene": {"warp": 3, "basketDrop": 4}})", &SceneSettings::basketDrop, 4.0f,
         ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto s = SceneSettings::FromJson(c.text, &error);
        ASSERT_TRUE(s) << c.name;
        EXPECT_FLOAT_EQ((*s).*c.member, c.expected) << c.name;
        if (*c.errorNames == '\0')
            EXPECT_EQ(error, "") << c.name;
        else
            EXPECT_NE(error.find(c.errorNames), std::string::npos) << c.name << ": " << error;
    }
}

// Two levels are covered: a document that is not a complete JSON object, and a valid object whose
// `scene` member is a number or an array.
TEST(SceneSettings, ATextThatIsNoObjectIsRefusedWithAReason) {
    for (const char* text : {"", "[1]", "{", R"({"scene": 3})", R"({"scene": [1]})"}) {
        std::string error;
        EXPECT_FALSE(SceneSettings::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SceneSettings, TheShippedSettingsAreTheDefaults) {
    const auto text = plat::ReadFile(std::string(TAPBLAST_SOURCE_DIR) + "/assets/backend/GameSettings.json", 1u << 20);
    ASSERT_TRUE(text);
    std::string error;
    const auto s = SceneSettings::FromJson(*text, &error);
    ASSERT_TRUE(s) << error;
    // This must be checked as well as equality: a refused value falls back to its default, so the
    // comparison below would pass even though the file held a bad number.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(*s == SceneSettings{}) << "the game ships with the waits its tests were written for";
}

// A scene made after the settings change waits the new values: the score of a pair after its destruction wait,
// that of a five-piece group after the merge wait too.
TEST(SceneSettings, ASceneWaitsWhatItsSettingsSay) {
    struct Case {
        const char* board;
        float SceneSettings::*member;
        float value;
        int score;
        double delay; // seconds from the tap to the score
    };
    // A piece scores 10, so the pair gives 20 and the group of five gives 50. In the second row
    // only the merge wait is raised to 1.0; the added 0.2 is the destruction wait left at its
    // default.
    const Case cases[] = {
        {"112/323/232", &SceneSettings::afterGroupDestroyed, 1.0f, 20, 1.0},
        {"11111/23232/32323", &SceneSettings::createBoosterMerge, 1.0f, 50, 1.0 + 0.2},
    };
    for (const auto& c : cases) {
        // Declared before the harness, the guard is destroyed after it, so the defaults return
        // only once the scene is gone, and each row starts from them.
        SettingsGuard guard;
        SceneSettings changed;
        changed.*c.member = c.value;
        SceneSettings::Set(changed);
        SceneHarness h({c.board});
        h.Tap(0);
        // The two runs bracket the expected moment by 0.05 s on each side: for a delay of 1.0 the
        // score must still be 0 at 0.95 and be complete at 1.05.
        h.engine().RunFor(c.delay - 0.05);
        EXPECT_EQ(h.core().GetGameState().score, 0) << c.board;
        h.engine().RunFor(0.1);
        EXPECT_EQ(h.core().GetGameState().score, c.score) << c.board;
    }
}

} // namespace
} // namespace game::test
