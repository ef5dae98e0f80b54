/*
 * Drives CTimer from a FakeClock, so the length of each interval is set by the test and not by
 * real time. The clock is built before the timer and moved by hand; Tick then takes a sample, and
 * the getters describe the interval between the last two samples. Ticks keep their sign, while the
 * seconds are held between zero and the float 0.1.
 */
#include <gtest/gtest.h>

#include "engine/core/CTimer.h"
#include "platform/system/FakeClock.h"

using platform::system::CLOCK_TICKS_PER_SECOND;
using platform::system::FakeClock;

TEST(CTimer, ResetLeavesNoElapsedTime)
{
    FakeClock clock;
    CTimer timer;
    clock.AdvanceSeconds(1.0);
    timer.Tick();
    timer.Reset();
    EXPECT_EQ(timer.GetElapsedTicks(), 0);
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0);
}

TEST(CTimer, ElapsedSecondsIsCappedAtTheFloatTenth)
{
    struct Case {
        double interval;
        double expected;
    };
    const Case cases[] = {
        {0.005, 0.005},
        {0.05, 0.05},
        {0.1, 0.1},  // below the cap: the float 0.1 is slightly larger
        {2.0, static_cast<double>(0.1f)},
        {3600.0, static_cast<double>(0.1f)},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        CTimer timer;
        clock.AdvanceSeconds(c.interval);
        timer.Tick();
        // The cap is a float widened to double, 0.10000000149011612, so 2.0 and 3600.0 both give
        // that value.
        EXPECT_DOUBLE_EQ(timer.GetElapsedSeconds(), c.expected) << c.interval;
    }
    EXPECT_DOUBLE_EQ(static_cast<double>(0.1f), 0.10000000149011612);
}

TEST(CTimer, OnlyTheLastIntervalCounts)
{
    FakeClock clock;
    CTimer timer;
    clock.AdvanceSeconds(1.0);
    timer.Tick();
    clock.AdvanceSeconds(0.005);
    timer.Tick();
    EXPECT_NEAR(timer.GetElapsedSeconds(), 0.005, 1e-12);
    // 0.005 s is 1/200 of a second; had the first interval been added, this would be 201/200.
    EXPECT_EQ(timer.GetElapsedTicks(), CLOCK_TICKS_PER_SECOND / 200);
}

TEST(CTimer, ClockGoingBackGivesNoTime)
{
    FakeClock clock;
    CTimer timer;
    clock.Advance(-CLOCK_TICKS_PER_SECOND);
    timer.Tick();
    EXPECT_LT(timer.GetElapsedTicks(), 0);
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0);
}

TEST(CTimer, CounterAndSecondsSinceLeaveTheSamplesAlone)
{
    FakeClock clock;
    CTimer timer;
    int64_t start = timer.GetCounter();
    clock.AdvanceSeconds(2.5);
    EXPECT_DOUBLE_EQ(timer.SecondsSince(start), 2.5) << "not capped";
    EXPECT_EQ(timer.GetElapsedTicks(), 0);
}
