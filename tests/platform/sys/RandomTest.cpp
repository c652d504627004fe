/*
 * Holds seeded and scripted random sources to exact answers, then checks the shared service that
 * hands out named streams of either kind. Seeded draws are compared with pinned numbers, with a
 * second source on the same seed, and with the counts an even spread would give. Scripted draws
 * are worked out by arithmetic from the listed value and the range. The service tests change a
 * process-wide Random, and one also changes the clock, so their fixture resets both after each
 * test.
 */
#include "platform/sys/Random.h"

#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

using plat::Random;
using plat::ScriptedSource;
using plat::SeededSource;

namespace {

// Advances the caller's source by n draws, so a second call continues the sequence instead of
// repeating it. The wide default range makes it practically impossible for two unrelated lists to
// match by chance.
std::vector<int> Draw(plat::RandomSource& source, int n, int lo = 0, int hi = 1000000) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(source.Range(lo, hi));
    return out;
}

// Pinned outputs (computed by an independent implementation of xoshiro256** seeded through splitmix64): a change
// here breaks every recorded seed, so it must be deliberate.
TEST(SeededSource, GivesThePinnedSequence) {
    SeededSource a(42);
    EXPECT_EQ(a.Next(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(a.Next(), 0x6104d9866d113a7eull);
    EXPECT_EQ(a.Next(), 0xae17533239e499a1ull);
    // Seed 0 matters because an all-zero xoshiro state would yield zeros for ever; splitmix64
    // spreads the seed into a usable state first.
    SeededSource b(0);
    EXPECT_EQ(b.Next(), 0x99ec5f36cb75f2b4ull);
    SeededSource c(7);
    // Pins the mapping from raw output to a range as well, which the Next() checks above do not
    // touch.
    EXPECT_EQ(Draw(c, 5, 0, 100), (std::vector<int>{70, 27, 83, 98, 99}));
}

TEST(SeededSource, TheSameSeedRepeatsAndAnotherDiffers) {
    SeededSource a(1234), b(1234), c(1235);
    const auto first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(c, 50));
    SeededSource f1(99), f2(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f1.Range(-3.0f, 3.0f), f2.Range(-3.0f, 3.0f));
}

TEST(SeededSource, IntegerRangesAreHalfOpenAndCoverEveryValue) {
    SeededSource rng(5);
    struct Case {
        int lo, hi;
    };
    // Spans of 1, 6, 6, 2 and 2 values. The last two sit at the ends of int, where computing a
    // bound or an offset carelessly would overflow.
    const Case cases[] = {{0, 1}, {0, 6}, {-3, 3}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}};
    for (const auto& c : cases) {
        std::map<int, int> seen;
        // With at most six values per case, 2000 draws leave practically no chance of missing one,
        // and the fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++seen[v];
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<long long>(c.hi) - c.lo)) << c.lo << ".." << c.hi;
    }
    for (int i = 0; i < 1000; ++i) {
        const int v = rng.Range(INT_MIN, INT_MAX); // the widest span, 2^32 - 1
        ASSERT_LT(v, INT_MAX);
    }
    // Empty and reversed integer ranges both answer lo, so 9 comes back for (9, 2). Reversed float
    // ranges behave differently, as the real-number test shows.
    EXPECT_EQ(rng.Range(4, 4), 4);
    EXPECT_EQ(rng.Range(9, 2), 9);
}

// Reducing a 32-bit draw by modulo would put about 56% of the draws into the lower half of a span of 3/8 of 2^32
// (its low quarter of 2^32 is hit three times, the rest twice); the multiply-and-reject method must not.
TEST(SeededSource, IntegerRangesAreUnbiased) {
    SeededSource rng(2024);
    const int span = 1 << 30 | 1 << 29; // about 0.375 * 2^32
    int low = 0;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        if (rng.Range(0, span) < span / 2) ++low;
    }
    // The standard deviation of this share is about 0.002, so 0.02 leaves ample room for chance
    // yet still catches the 0.06 shift a modulo would cause.
    EXPECT_NEAR(static_cast<double>(low) / n, 0.5, 0.02);
    std::vector<int> counts(3);
    for (int i = 0; i < 30000; ++i) ++counts[static_cast<size_t>(rng.Range(0, 3))];
    for (int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(SeededSource, RealRangesAreClosedAndStayInside) {
    SeededSource rng(77);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        // Neither bound is exact in binary, so scaling and adding could round just past 0.3f; the
        // result has to stay inside even then.
        const float w = rng.Range(0.1f, 0.3f);
        ASSERT_GE(w, 0.1f);
        ASSERT_LE(w, 0.3f);
        const float r = rng.Range(5.0f, -5.0f); // reversed bounds still answer inside them
        ASSERT_GE(r, -5.0f);
        ASSERT_LE(r, 5.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

TEST(ScriptedSource, MapsEachValueOntoTheRange) {
    struct IntCase {
        int v, lo, hi, expected;
    };
    // The answer is lo plus the non-negative remainder of v by the span. For -1 in [10, 13) the
    // remainder by 3 is 2, giving 12; INT_MIN by 7 leaves 5, and it cannot be negated on the way
    // without overflow.
    const IntCase ints[] = {
        {7, 0, 5, 2},      {-3, 0, 5, 2},  {10001, 0, 5, 1},   {0, 10, 13, 10}, {-1, 10, 13, 12},
        {-10002, 0, 5, 3}, {5, -2, 2, -1}, {INT_MIN, 0, 7, 5}, {9, 3, 3, 3}, // empty range: lo
    };
    for (const auto& c : ints) {
        ScriptedSource s({c.v});
        EXPECT_EQ(s.Range(c.lo, c.hi), c.expected) << c.v << " in [" << c.lo << ", " << c.hi << ")";
    }
    struct RealCase {
        int v;
        float a, b, expected;
    };
    // The value is reduced modulo 10001 and divided by 10000, so both ends can be reached: -1
    // becomes 10000, or 1.0, and 10001 wraps to 0. The result runs from a towards b, so 2500 over
    // 4 to 2 gives 4 - 0.25 * 2 = 3.5.
    const RealCase reals[] = {
        {0, 0.0f, 1.0f, 0.0f},     {5000, 0.0f, 1.0f, 0.5f}, {10000, 0.0f, 1.0f, 1.0f},
        {10001, 0.0f, 1.0f, 0.0f}, {-1, 0.0f, 1.0f, 1.0f},   {-5001, 0.0f, 1.0f, 0.5f},
        {2500, 2.0f, 4.0f, 2.5f},  {2500, 4.0f, 2.0f, 3.5f}, {30003, -1.0f, 1.0f, -1.0f},
    };
    for (const auto& c : reals) {
        ScriptedSource s({c.v});
        EXPECT_FLOAT_EQ(s.Range(c.a, c.b), c.expected) << c.v << " in [" << c.a << ", " << c.b << "]";
    }
}

TEST(ScriptedSource, CyclesThroughItsListOneValuePerCall) {
    ScriptedSource s({1, 2, 3});
    EXPECT_EQ(s.Range(0, 100), 1);
    EXPECT_EQ(s.Range(5, 5), 5); // an empty range still takes its value, so the script stays in step
    EXPECT_FLOAT_EQ(s.Range(0.0f, 10000.0f), 3.0f);
    EXPECT_EQ(s.Range(0, 100), 1);
    EXPECT_EQ(s.Draws(), 4u);
    // With no values to cycle through, a script answers the lower bound.
    ScriptedSource empty({});
    EXPECT_EQ(empty.Range(3, 8), 3);
    EXPECT_FLOAT_EQ(empty.Range(1.0f, 2.0f), 1.0f);
}

class RandomService : public ::testing::Test {
protected:
    void TearDown() override {
        Random::ResetShared();
        plat::Clock::Reset();
    }
};

TEST_F(RandomService, SeededStreamsRepeatAndDifferByName) {
    Random& r = Random::Shared();
    r.Seed(31337);
    const auto board = Draw(r.Stream("board"), 20);
    const auto rewards = Draw(r.Stream("rewards"), 20);
    EXPECT_NE(board, rewards);
    r.Seed(31337);
    EXPECT_EQ(Draw(r.Stream("rewards"), 20), rewards); // order of first use does not matter
    EXPECT_EQ(Draw(r.Stream("board"), 20), board);
    r.Seed(31338);
    EXPECT_NE(Draw(r.Stream("board"), 20), board);
}

TEST_F(RandomService, DrawsInOneStreamDoNotShiftAnother) {
    Random& r = Random::Shared();
    r.Seed(8);
    const auto alone = Draw(r.Stream("rewards"), 10);
    // Seeding again with the same number rewinds the streams, so both runs start from the same
    // point.
    r.Seed(8);
    std::vector<int> interleaved;
    for (int i = 0; i < 10; ++i) {
        Draw(r.Stream("board"), 3);
        interleaved.push_back(r.Stream("rewards").Range(0, 1000000));
        r.Range(0, 5); // the default stream too
    }
    EXPECT_EQ(interleaved, alone);
}

TEST_F(RandomService, AScriptAnswersEveryStreamInCallOrder) {
    Random& r = Random::Shared();
    // One list serves all streams and the default one, so the fifth draw wraps to 4 whichever
    // stream asks. Value() reads 9000 as 9000 / 10000.
    r.UseScript({4, 1, 3, 9000});
    EXPECT_EQ(r.Stream("board").Range(0, 10), 4);
    EXPECT_EQ(r.Stream("rewards").Range(0, 10), 1);
    EXPECT_EQ(r.Range(0, 10), 3);
    EXPECT_FLOAT_EQ(r.Stream("ads").Value(), 0.9f);
    EXPECT_EQ(r.Stream("board").Range(0, 10), 4);
    r.Seed(1); // back to seeded streams
    EXPECT_NE(Draw(r.Stream("board"), 5), (std::vector<int>{9000, 4, 1, 3, 9000}));
}

TEST_F(RandomService, AnUnseededServiceSeedsFromTheClock) {
    auto clock = std::make_shared<plat::VirtualTimeSource>(1767225600.0);
    // The clock must be replaced before the service is rebuilt, because an unseeded service takes
    // its seed from it. Virtual time stands still until Advance.
    plat::Clock::SetSource(clock);
    Random::ResetShared();
    const auto first = Draw(Random::Shared().Default(), 10);
    Random::ResetShared();
    EXPECT_EQ(Draw(Random::Shared().Default(), 10), first); // same clock reading, same draws
    // A quarter of a second must change the seed, so whole seconds alone would not do.
    clock->Advance(0.25);
    Random::ResetShared();
    EXPECT_NE(Draw(Random::Shared().Default(), 10), first);
}

} // namespace
