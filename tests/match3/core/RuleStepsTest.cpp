// The clock of the rule steps: flows wait, resume in time order, end and are dropped, and each keeps its own state
// while others of every size begin and end around it (their frames are reused).

#include "match3/core/RuleSteps.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

using namespace game;

namespace {

// A flow with `N` ints of its own across its waits: it fills them from its id, waits, and reports what it still
// holds after each wait.
template <size_t N> StepFlow Holder(int id, double wait, std::vector<long>& sums) {
    std::array<int, N> own{};
    std::iota(own.begin(), own.end(), id * 1000);
    co_await StepWait(wait);
    sums[static_cast<size_t>(id)] = std::accumulate(own.begin(), own.end(), 0L);
    own.fill(id);
    co_await StepWait(wait);
    sums[static_cast<size_t>(id)] += std::accumulate(own.begin(), own.end(), 0L);
}

template <size_t N> long Expected(int id) {
    std::array<int, N> own{};
    std::iota(own.begin(), own.end(), id * 1000);
    return std::accumulate(own.begin(), own.end(), 0L) + static_cast<long>(N) * id;
}

StepFlow Child(std::vector<int>& order, int mark) {
    order.push_back(mark);
    co_await StepWait(0.5);
    order.push_back(mark + 1);
}

StepFlow Parent(std::vector<int>& order) {
    order.push_back(1);
    co_await Child(order, 10);
    order.push_back(2);
    co_await Child(order, 20);
    order.push_back(3);
}

// Marks `order` after each of its waits (none: it ends at once).
StepFlow Waiter(std::vector<int>& order, int mark, std::vector<double> waits) {
    for (const double wait : waits) {
        co_await StepWait(wait);
        order.push_back(mark);
    }
    if (waits.empty()) order.push_back(mark);
}

} // namespace

// Waits end in time order; equal times in the order they began, also when one began while another resumed, and
// a wait of 0 or less ends after the waits already due now.
TEST(StepClock, WaitsEndInTimeOrderAndEqualTimesInTheOrderTheyBegan) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> flows; // flow i marks i after each of its waits
        std::vector<int> order;
        double end;
    };
    const std::vector<Case> cases = {
        {"later first", {{0.3}, {0.2}, {0.1}}, {2, 1, 0}, 0.3},
        {"equal times", {{0.2}, {0.2}, {0.2}}, {0, 1, 2}, 0.2},
        {"between", {{0.1}, {0.3}, {0.2}, {0.2}}, {0, 2, 3, 1}, 0.3},
        {"begun while another resumed", {{0.1, 0.1}, {0.2}}, {0, 1, 0}, 0.2},
        {"zero and less", {{0.0}, {-1.0}, {0.0, 0.0}}, {0, 1, 2, 2}, 0.0},
        {"ends at once", {{}, {0.1}, {}}, {0, 2, 1}, 0.1},
    };
    for (const Case& c : cases) {
        StepClock clock;
        std::vector<int> order;
        for (size_t i = 0; i < c.flows.size(); ++i) clock.Start(Waiter(order, static_cast<int>(i), c.flows[i]));
        clock.RunAll();
        EXPECT_EQ(order, c.order) << c.name;
        EXPECT_DOUBLE_EQ(clock.Now(), c.end) << c.name;
        EXPECT_TRUE(clock.Idle()) << c.name;
        EXPECT_EQ(clock.OtherFlows(), 0) << c.name;
    }
}

// Running up to a time runs what is due by then, the next due time is the earliest wait, and the clock does not
// move past a wait still due.
TEST(StepClock, RunUntilStopsAtItsTimeAndNextDueIsTheEarliestWait) {
    StepClock clock;
    std::vector<int> order;
    clock.Start(Waiter(order, 0, {0.4}));
    clock.Start(Waiter(order, 1, {0.1, 0.5}));
    clock.Start(Waiter(order, 2, {0.2}));
    ASSERT_TRUE(clock.NextDue().has_value());
    EXPECT_DOUBLE_EQ(*clock.NextDue(), 0.1);
    clock.AdvanceTo(0.3);
    EXPECT_DOUBLE_EQ(clock.Now(), 0.0) << "a wait is due before 0.3";
    clock.RunUntil(0.3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(clock.Now(), 0.3);
    EXPECT_DOUBLE_EQ(*clock.NextDue(), 0.4);
    EXPECT_EQ(clock.OtherFlows(), 2);
    clock.RunUntil(0.6);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_FALSE(clock.NextDue().has_value());
    EXPECT_EQ(clock.OtherFlows(), 0);
}

TEST(StepClock, FlowsOfEverySizeKeepTheirOwnStateWhileOthersEndAroundThem) {
    StepClock clock;
    constexpr int kFlows = 60;
    std::vector<long> sums(kFlows, 0);
    std::vector<long> expected(kFlows, 0);
    // Three rounds, so the later ones run in frames the earlier ones gave back; waits make the flows end in
    // another order than they began.
    for (int round = 0; round < 3; ++round) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int id = 0; id < kFlows; ++id) {
            const double wait = static_cast<double>((id * 7 + round * 3) % 11) * 0.1;
            switch (id % 3) {
            case 0:
                clock.Start(Holder<2>(id, wait, sums));
                expected[static_cast<size_t>(id)] = Expected<2>(id);
                break;
            case 1:
                clock.Start(Holder<40>(id, wait, sums));
                expected[static_cast<size_t>(id)] = Expected<40>(id);
                break;
            default:
                clock.Start(Holder<700>(id, wait, sums)); // larger than any cached frame
                expected[static_cast<size_t>(id)] = Expected<700>(id);
                break;
            }
        }
        EXPECT_EQ(clock.OtherFlows(), kFlows) << "round " << round;
        clock.RunAll();
        EXPECT_TRUE(clock.Idle());
        EXPECT_EQ(clock.OtherFlows(), 0) << "ended flows are dropped, round " << round;
        EXPECT_EQ(sums, expected) << "round " << round;
    }
}

TEST(StepClock, AnAwaitedFlowRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    StepClock clock;
    std::vector<int> order;
    clock.Start(Parent(order));
    EXPECT_EQ(order, (std::vector<int>{1, 10}));
    EXPECT_EQ(clock.OtherFlows(), 1);
    clock.RunUntil(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 2, 20}));
    clock.RunAll();
    EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 2, 20, 21, 3}));
    EXPECT_EQ(clock.OtherFlows(), 0);
    EXPECT_DOUBLE_EQ(clock.Now(), 1.0);
}

TEST(StepClock, ClearDropsWaitingFlowsWithTheFlowsTheyAwait) {
    std::vector<int> order;
    {
        StepClock clock;
        clock.Start(Parent(order));
        clock.Start(Parent(order));
        clock.Clear();
        EXPECT_TRUE(clock.Idle());
        EXPECT_EQ(clock.OtherFlows(), 0);
        // A flow started after the clear runs as usual in the frames the dropped ones gave back.
        order.clear();
        clock.Start(Parent(order));
        clock.RunAll();
        EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 2, 20, 21, 3}));
    }
}
