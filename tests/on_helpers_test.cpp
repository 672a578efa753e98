// Work spread over helpers: every item done once, whatever the count, a stop heard, and a task
// that fails told after the others are done.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "on_helpers.h"

namespace {

// These tests run counting tasks through OnHelpers, for a known number of items, and
// HelpersAsWorkComes, for tasks handed over one by one. Atomic counters show how often each task
// ran, since tasks may run at the same time.
TEST(OnHelpers, EveryItemIsDoneOnce) {
    for (const std::size_t count : {0u, 1u, 199u, 200u, 5000u, 100003u}) {
        std::vector<std::atomic<int>> done(count);
        EXPECT_TRUE(OnHelpers(count, [&](std::size_t i) { ++done[i]; })) << count;
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(done[i], 1) << i << " of " << count;
    }
}

TEST(OnHelpers, AStopIsHeardBeforeTheEnd) {
    constexpr std::size_t count = 2000;
    std::atomic<std::size_t> begun{0};
    // The last argument answers whether to go on; it says no from its first call, so the result
    // must be false.
    const bool whole = OnHelpers(
        count,
        [&](std::size_t) {
            ++begun;
            // At 2 ms each, 2000 items are 4 seconds of work, which leaves time for the stop.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        },
        [](std::size_t) { return false; });
    EXPECT_FALSE(whole);
    EXPECT_LT(begun, count) << "no more work is begun once stopped";
}

TEST(HelpersAsWorkComes, EveryTaskIsDoneOnceAndAFailureIsToldAtTheEnd) {
    constexpr int tasks = 1000;
    std::vector<std::atomic<int>> done(tasks);
    HelpersAsWorkComes helpers;
    // Captures i by value, because the loop moves on before a task may run.
    for (int i = 0; i < tasks; ++i)
        helpers.HandOn([&, i] {
            ++done[i];
            if (i == 10) throw std::runtime_error("task 10");
        });
    EXPECT_THROW(helpers.Finish(), std::runtime_error);
    for (int i = 0; i < tasks; ++i) ASSERT_EQ(done[i], 1) << i;
    EXPECT_NO_THROW(helpers.Finish()) << "told once";
}

}  // namespace
