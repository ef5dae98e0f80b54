// Presents paced to the display where nothing else waits for it, on the fake clock:
// the engine's loop (10 ms at least per frame, the 150 Hz step) with presents that
// return at once or that wait for the next refresh as vertical sync does.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/PresentPacer.h"
#include "platform/system/FakeClock.h"

namespace {

using platform::PresentPacer;
using platform::system::CLOCK_TICKS_PER_SECOND;
using platform::system::FakeClock;

constexpr int64_t kMs = CLOCK_TICKS_PER_SECOND / 1000;
constexpr double kStep = 1.0 / 150.0;

// The engine's frame around the pacer: steps for the time since the last frame, a
// little work, the present, then the rest of the 10 ms minimum slept.
class Loop {
public:
    Loop(int refreshHz, bool presentWaitsForDisplay, int64_t workTicks = 2 * kMs)
        : pacer(refreshHz), iRefresh(CLOCK_TICKS_PER_SECOND / (refreshHz > 0 ? refreshHz : 60)),
          bVsync(presentWaitsForDisplay), iWork(workTicks)
    {
        clock.bSleepAdvances = true;
        iLastTick = clock.Now();
    }

    // One frame; returns the steps it took.
    int Frame()
    {
        const int64_t start = clock.Now();
        fAccumulator += static_cast<double>(start - iLastTick) / CLOCK_TICKS_PER_SECOND;
        iLastTick = start;
        int steps = 0;
        while (fAccumulator >= kStep) {
            fAccumulator -= kStep;
            ++steps;
        }
        clock.Advance(iWork);
        pacer.BeforePresent();
        if (bVsync)
            clock.Advance(iRefresh - clock.Now() % iRefresh);  // to the next retrace
        else
            clock.Advance(iPresent);
        size_t sleepsBefore = clock.vSleepTicks.size();
        pacer.AfterPresent();
        iPacerSleeps += clock.vSleepTicks.size() - sleepsBefore;
        const int64_t elapsed = clock.Now() - start;
        if (elapsed < 10 * kMs)
            clock.SleepTicks(10 * kMs - elapsed);
        return steps;
    }

    FakeClock clock;
    PresentPacer pacer;
    int64_t iRefresh;
    bool bVsync;
    int64_t iWork;
    int64_t iPresent = kMs / 4;  // how long a present that does not wait takes
    int64_t iLastTick = 0;
    double fAccumulator = 0.0;
    size_t iPacerSleeps = 0;
};

TEST(PresentPacer, PacesToTheRefreshWithEvenStepsWhereNothingWaits)
{
    struct Case {
        int refreshHz;
        int fewest;  // steps a frame takes once paced
        int most;
        bool alternates;  // never two short or two long frames in a row
    };
    const Case cases[] = {{60, 2, 3, true}, {0, 2, 3, true}, {75, 2, 2, false}, {50, 3, 3, false},
                          {85, 1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        const int hz = c.refreshHz > 0 ? c.refreshHz : 60;
        Loop loop(c.refreshHz, false);
        for (int i = 0; i < 30; ++i)
            loop.Frame();
        ASSERT_TRUE(loop.pacer.IsPacing());
        std::vector<int> steps;
        int64_t first = loop.clock.Now();
        for (int i = 0; i < 60; ++i)
            steps.push_back(loop.Frame());
        double seconds = static_cast<double>(loop.clock.Now() - first) / CLOCK_TICKS_PER_SECOND;
        EXPECT_NEAR(60.0 / seconds, hz, 0.5) << "frames a second";
        int total = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_GE(steps[i], c.fewest) << i;
            EXPECT_LE(steps[i], c.most) << i;
            total += steps[i];
            if (i > 0 && c.alternates) {
                EXPECT_NE(steps[i], steps[i - 1]) << i;
            }
        }
        EXPECT_NEAR(total, 60 * 150.0 / hz, 1.0);
    }
}

TEST(PresentPacer, AddsNoWaitWhereThePresentWaitsOrTheDisplayIsFaster)
{
    struct Case {
        int refreshHz;
        bool vsync;
        int64_t work;
    };
    // Vertical sync with light and heavy frames; displays faster than the engine's
    // 100 frames a second.
    const Case cases[] = {{60, true, 1 * kMs}, {60, true, 8 * kMs}, {60, true, 15 * kMs},
                          {144, true, 2 * kMs}, {120, false, 2 * kMs}, {144, false, 2 * kMs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refreshHz);
        SCOPED_TRACE(c.work);
        Loop loop(c.refreshHz, c.vsync, c.work);
        for (int i = 0; i < 200; ++i)
            loop.Frame();
        EXPECT_FALSE(loop.pacer.IsPacing());
        EXPECT_EQ(loop.iPacerSleeps, 0u);
    }
}

TEST(PresentPacer, VerticalSyncAppearingLaterCostsNoRefreshes)
{
    Loop loop(60, false);
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    ASSERT_TRUE(loop.pacer.IsPacing());
    loop.bVsync = true;  // a compositor started to honour the swap interval
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    int64_t first = loop.clock.Now();
    for (int i = 0; i < 60; ++i)
        loop.Frame();
    EXPECT_NEAR(static_cast<double>(loop.clock.Now() - first) / CLOCK_TICKS_PER_SECOND, 1.0, 0.02)
        << "one present a refresh, not one every two";
}

TEST(PresentPacer, SlowPresentsThatDoNotWaitStayPaced)
{
    Loop loop(60, false);
    loop.iPresent = loop.iRefresh * 6 / 10;
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    EXPECT_TRUE(loop.pacer.IsPacing());
    int64_t first = loop.clock.Now();
    for (int i = 0; i < 60; ++i)
        loop.Frame();
    EXPECT_TRUE(loop.pacer.IsPacing()) << "not taken for presents that wait";
    EXPECT_NEAR(static_cast<double>(loop.clock.Now() - first) / CLOCK_TICKS_PER_SECOND, 1.0, 0.02);
}

TEST(PresentPacer, StopsPacingWhenFramesMissTheirRefresh)
{
    Loop loop(60, false);
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    ASSERT_TRUE(loop.pacer.IsPacing());
    loop.iPresent = loop.iRefresh * 12 / 10;  // a retrace missed each time, or a slow present
    for (int i = 0; i < 10; ++i)
        loop.Frame();
    EXPECT_FALSE(loop.pacer.IsPacing());
    size_t sleeps = loop.iPacerSleeps;
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    EXPECT_EQ(loop.iPacerSleeps, sleeps);
    EXPECT_FALSE(loop.pacer.IsPacing());
}

TEST(PresentPacer, PresentAfterAPauseGoesAtOnceAndLaterOnesKeepTheirDistance)
{
    Loop loop(60, false);
    for (int i = 0; i < 30; ++i)
        loop.Frame();
    ASSERT_TRUE(loop.pacer.IsPacing());
    loop.clock.AdvanceSeconds(0.5);  // frames without a present
    loop.iLastTick = loop.clock.Now();
    size_t sleeps = loop.clock.vSleepTicks.size();
    loop.pacer.BeforePresent();
    loop.pacer.AfterPresent();
    EXPECT_EQ(loop.clock.vSleepTicks.size(), sleeps) << "the first frame after the pause is not held back";
    const int64_t after = loop.clock.Now();
    loop.clock.Advance(3 * kMs);
    loop.pacer.BeforePresent();
    loop.pacer.AfterPresent();
    EXPECT_EQ(loop.clock.Now() - after, loop.iRefresh) << "the next frame starts a refresh later";
    EXPECT_TRUE(loop.pacer.IsPacing());
}

TEST(PresentPacer, UnknownRefreshRateIsTakenAsSixtyHertz)
{
    EXPECT_EQ(PresentPacer(0).RefreshTicks(), CLOCK_TICKS_PER_SECOND / 60);
    EXPECT_EQ(PresentPacer(-5).RefreshTicks(), CLOCK_TICKS_PER_SECOND / 60);
    EXPECT_EQ(PresentPacer(144).RefreshTicks(), CLOCK_TICKS_PER_SECOND / 144);
}

}  // namespace
