/*
 * Sends tracking events through the forms of GameTrackUtil and compares what arrives at a
 * recording fake channel. Plain names, name and value pairs, maps and JSON text are all reduced to
 * one ordered parameter list plus an immediate flag. The return value separates caller errors from
 * the rest: wrong input gives false and a log line, while an event dropped for lack of a channel
 * still gives true. The channel is static state, so it is installed and removed around each
 * fixture test.
 */
#include "framework/util/GameTrackUtil.h"

#include "framework/ports/fakes/FakeAnalytics.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using game::FakeAnalytics;
using game::GameTrackUtil;
using game::TrackParams;
using testing_support::LogCapture;

class Tracking : public ::testing::Test {
protected:
    void SetUp() override {
        channel = std::make_shared<FakeAnalytics>();
        game::Analytics::Install(channel);
    }
    void TearDown() override { game::Analytics::Reset(); }
    std::shared_ptr<FakeAnalytics> channel;
};

// Every form reaches the channel in its delivery mode, with its parameters in the caller's order.
TEST_F(Tracking, FormsReachTheChannelInTheirMode) {
    GameTrackUtil::GameTrack("plain");
    GameTrackUtil::GameTrackImmediately("now");
    GameTrackUtil::GameTrack("pairs", "level", "3", "result", "win");
    GameTrackUtil::GameTrackImmediately("pairsNow", std::vector<std::string>{"k", "v"});
    // The map sorts by key, so the pairs arrive as a, b although they are written b, a.
    GameTrackUtil::GameTrack("map", std::map<std::string, std::string>{{"b", "2"}, {"a", "1"}});
    GameTrackUtil::GameTrackImmediately("mapNow", std::map<std::string, std::string>{{"x", "y"}});
    // JSON keeps the order of the text, and its values become strings: 5 is "5", true is "True"
    // and null is empty. The explicit string_view selects the JSON form.
    GameTrackUtil::GameTrack("json", std::string_view(R"({"z":"last","n":5,"f":true,"x":null})"));
    GameTrackUtil::GameTrack("emptyPairs", std::vector<std::string>{});

    struct Expected {
        const char* name;
        bool immediate;
        // No value means the event was sent without parameters, which differs from an empty list:
        // "plain" expects the first, "emptyPairs" the second.
        std::optional<TrackParams> params;
    };
    const Expected expected[] = {
        {"plain", false, std::nullopt},
        {"now", true, std::nullopt},
        {"pairs", false, TrackParams{{"level", "3"}, {"result", "win"}}},
        {"pairsNow", true, TrackParams{{"k", "v"}}},
        {"map", false, TrackParams{{"a", "1"}, {"b", "2"}}},
        {"mapNow", true, TrackParams{{"x", "y"}}},
        {"json", false, TrackParams{{"z", "last"}, {"n", "5"}, {"f", "True"}, {"x", ""}}},
        {"emptyPairs", false, TrackParams{}},
    };
    // Has to stop the test on a mismatch, since the loop below indexes the events by the expected
    // count.
    ASSERT_EQ(channel->events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(channel->events[i].name, expected[i].name);
        EXPECT_EQ(channel->events[i].immediate, expected[i].immediate) << expected[i].name;
        EXPECT_EQ(channel->events[i].params, expected[i].params) << expected[i].name;
    }
}

// An empty JSON text sends the event without parameters.
TEST_F(Tracking, EmptyJsonSendsWithoutParameters) {
    // A default string_view has a null data pointer, unlike the empty literal on the next line;
    // both must count as empty text.
    EXPECT_TRUE(GameTrackUtil::GameTrack("e", std::string_view()));
    EXPECT_TRUE(GameTrackUtil::GameTrack("e", std::string_view("")));
    ASSERT_EQ(channel->events.size(), 2u);
    for (const auto& e : channel->events) EXPECT_FALSE(e.params.has_value());
}

// Caller errors send nothing and say so: an odd pair list, a repeated key, a text that is not an object of
// plain values.
TEST_F(Tracking, CallerErrorsSendNothing) {
    LogCapture log;
    EXPECT_FALSE(GameTrackUtil::GameTrack("odd", std::vector<std::string>{"k"}));
    EXPECT_FALSE(GameTrackUtil::GameTrackImmediately("odd", std::vector<std::string>{"k", "v", "k2"}));
    EXPECT_FALSE(GameTrackUtil::GameTrack("repeat", "k", "1", "k", "2"));
    for (const char* bad : {"[1,2]", "{\"a\":{\"b\":1}}", "{\"a\":[1]}", "not json", "\"text\""}) {
        EXPECT_FALSE(GameTrackUtil::GameTrack("json", std::string_view(bad))) << bad;
    }
    EXPECT_TRUE(channel->events.empty());
    // One line per refused call: three pair lists and five JSON texts.
    EXPECT_EQ(log.Count("GameTrackUtil"), 8);
}

// Without a channel installed, events are dropped quietly.
TEST(TrackingWithoutChannel, EventsAreDropped) {
    game::Analytics::Reset();
    EXPECT_NO_THROW(GameTrackUtil::GameTrack("e"));
    // Well-formed input returns true even though nothing receives it.
    EXPECT_TRUE(GameTrackUtil::GameTrack("e", "k", "v"));
}

} // namespace
