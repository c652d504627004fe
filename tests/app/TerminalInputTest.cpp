// The terminal's mouse reports: what reads as a click and what does not, whatever numbers a terminal (or anything
// writing to it) sends.

#include "app/terminal/TerminalPlay.h"
#include "app/terminal/UiTerminal.h"
#include "platform/sys/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(TerminalInput, AMouseReportIsThreeNumbersWithinInt) {
    struct Case {
        const char* body;
        std::optional<game::MouseReport> report;
    };
    const Case cases[] = {
        {"0;12;5", game::MouseReport{0, 12, 5}},
        {"65;1;2", game::MouseReport{65, 1, 2}},
        {"0;2147483647;1", game::MouseReport{0, 2147483647, 1}},
        {"0;2147483648;1", std::nullopt}, // past int: no wrapped number
        {"0;1;99999999999", std::nullopt},
        {"0;12", std::nullopt},
        {"0;;5", std::nullopt},
        {";1;2", std::nullopt},
        {"0;1;2;3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = game::ParseMouseReport(c.body);
        ASSERT_EQ(got.has_value(), c.report.has_value());
        if (got) {
            EXPECT_EQ(got->button, c.report->button);
            EXPECT_EQ(got->column, c.report->column);
            EXPECT_EQ(got->row, c.report->row);
        }
    }
}

// A click report at the edge of int (or at 0) is no click, and the keys after it are read as keys.
TEST(TerminalInput, TheGameViewTakesOutOfRangeClicksAsNoClick) {
    plat::Log::SetEcho(false);
    game::UiTerminalView view(80, 24, false);
    for (const char* report : {"\x1b[<0;2147483648;2147483648M", "\x1b[<0;0;0M", "\x1b[<0;1;99999999999M"}) {
        SCOPED_TRACE(report + 1);
        EXPECT_TRUE(view.Feed(report));
    }
    EXPECT_FALSE(view.Feed("q")); // read as the quit key: nothing of a report was left pending
    plat::Log::Reset();
}

} // namespace
