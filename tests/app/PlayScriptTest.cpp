// Reading play scripts: every step kind, the headers, and the refusals with the line they name.

#include "app/PlayScript.h"

#include <gtest/gtest.h>

TEST(PlayScript, ReadsEveryStepAndTheHeaders) {
    std::string error;
    const auto script = game::ParsePlayScript(
        "# a comment\n\nseed 7\nrandom 0, 1 2\nboot\npress MainView/playBtn\ntap c4\nwait 2.5\nwaitfor Level 2\n"
        "expect  Level 2 \nreject Settings\ndump\nboard\nrestart\nports\ntype Chooser/AccountInputField $cash tag\n"
        "tap b2 0.25",
        error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->seed, 7u);
    // A comma, a space or both may separate the numbers.
    EXPECT_EQ(script->random, (std::vector<int>{0, 1, 2}));
    using K = game::PlayStep::Kind;
    const std::vector<K> kinds = {K::Boot,   K::Press,  K::Tap,  K::Wait,  K::WaitFor,  K::Expect,
                                  K::Reject, K::Dump,   K::Board, K::Restart, K::Ports, K::Type, K::Tap};
    // The two headers add no steps, so boot is step 0. The size is asserted because the lines
    // below index up to 12.
    ASSERT_EQ(script->steps.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(script->steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(script->steps[1].text, "MainView/playBtn");
    EXPECT_EQ(script->steps[3].seconds, 2.5);
    // The spaces around the argument are dropped, the one inside it stays.
    EXPECT_EQ(script->steps[5].text, "Level 2");
    EXPECT_EQ(script->steps[1].line, 6);
    EXPECT_EQ(script->steps[11].text, "Chooser/AccountInputField");
    // Only the first space after the path splits the argument; the typed text keeps its own.
    EXPECT_EQ(script->steps[11].typed, "$cash tag");
    // A tap lets the board come to rest, or with seconds lets only that much time pass.
    EXPECT_EQ(script->steps[2].text, "c4");
    // -1 marks a tap without seconds; it can't clash with a given time, which starts at 0.
    EXPECT_EQ(script->steps[2].seconds, -1.0);
    EXPECT_EQ(script->steps[12].text, "b2");
    EXPECT_EQ(script->steps[12].seconds, 0.25);
}

TEST(PlayScript, RefusesBadScriptsNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The message is compared whole, line number included. The nan case matters because ordered
    // comparisons with NaN are false, so testing only for below 0 or above 86400 would let it
    // through.
    const Case cases[] = {
        {"jump 3", "line 1: unknown step \"jump\""},
        {"boot\nwait soon", "line 2: wait needs seconds from 0 to 86400"},
        {"wait -1", "line 1: wait needs seconds from 0 to 86400"},
        {"wait 1e9", "line 1: wait needs seconds from 0 to 86400"},
        {"wait nan", "line 1: wait needs seconds from 0 to 86400"},
        {"press", "line 1: press needs an argument"},
        {"type Chooser/AccountInputField", "line 1: type needs a path and a text"},
        {"type", "line 1: type needs an argument"},
        {"dump now", "line 1: dump takes no argument"},
        {"tap c4 soon", "line 1: tap takes a cell and, after it, seconds from 0 to 86400"},
        {"boot\nseed 3", "line 2: seed must come before the first step"},
        {"seed x", "line 1: seed needs a whole number"},
        {"random 1,x", "line 1: random needs a list of whole numbers"},
        {"random", "line 1: random needs a list of whole numbers"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message can't carry over from the one before.
        std::string error;
        EXPECT_FALSE(game::ParsePlayScript(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // One byte over the limit, and all of it a single comment line, so no bad step or header is
    // there to cause the refusal.
    EXPECT_FALSE(game::ParsePlayScript(std::string(game::kMaxScriptBytes + 1, '#'), error).has_value());
}
