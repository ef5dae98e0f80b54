/*
 * Checks reading the time and sleeping, first on the system clock and then on FakeClock, which
 * replaces it from construction to destruction. Real sleeps are tested only against a lower bound,
 * because the scheduler may wake a thread late. On the fake, time moves by exact amounts, so
 * equality is required.
 */
#include <gtest/gtest.h>

#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"

using namespace platform::system;

TEST(Clock, SystemClockIsMonotonicAndSleepsAtLeastTheRequest)
{
    int64_t before = ClockNow();
    SleepMilliseconds(0);
    SleepMilliseconds(3);
    int64_t after = ClockNow();
    EXPECT_GE(after - before, 3 * CLOCK_TICKS_PER_SECOND / 1000);

    // Below a millisecond the request is not rounded away.
    SleepTicks(0);
    before = ClockNow();
    SleepTicks(1500000);
    EXPECT_GE(ClockNow() - before, 1500000);
}

TEST(Clock, FakeClockReplacesTheSystemClockWhileItLives)
{
    int64_t fakeNow = 0;
    {
        // The inner block ends the fake's life before the last checks.
        FakeClock fake;
        fakeNow = ClockNow();
        fake.Advance(5);
        EXPECT_EQ(ClockNow(), fakeNow + 5);
        fake.AdvanceSeconds(0.25);
        EXPECT_EQ(ClockNow(), fakeNow + 5 + CLOCK_TICKS_PER_SECOND / 4);

        SleepMilliseconds(7);
        EXPECT_EQ(ClockNow(), fakeNow + 5 + CLOCK_TICKS_PER_SECOND / 4) << "sleeping does not move time unless asked";
        fake.bSleepAdvances = true;
        SleepMilliseconds(2);
        EXPECT_EQ(ClockNow(), fakeNow + 5 + CLOCK_TICKS_PER_SECOND / 4 + 2 * CLOCK_TICKS_PER_SECOND / 1000);
        // Sleeps are recorded in order whether or not they move time; tick sleeps go into a list
        // of their own.
        EXPECT_EQ(fake.vSleeps, (std::vector<int>{7, 2}));
        SleepTicks(1500);
        EXPECT_EQ(ClockNow(), fakeNow + 5 + CLOCK_TICKS_PER_SECOND / 4 + 2 * CLOCK_TICKS_PER_SECOND / 1000 + 1500);
        EXPECT_EQ(fake.vSleepTicks, (std::vector<int64_t>{1500}));
    }
    // Back on the system clock, whose readings are unrelated to the fake's.
    int64_t a = ClockNow();
    SleepMilliseconds(1);
    EXPECT_GT(ClockNow(), a);
}
