/*
 * Keeps time by hand, standing in as the installed clock from construction until its destructor
 * puts the system clock back.
 */
#include "platform/system/FakeClock.h"

#include <cmath>

namespace platform::system {

FakeClock::FakeClock()
{
    SetClock(this);
}

FakeClock::~FakeClock()
{
    SetClock(nullptr);
}

void FakeClock::Sleep(int ms)
{
    if (bRecordSleeps)
        vSleeps.push_back(ms);
    // Requests of zero or less are recorded but move nothing; 5 ms adds 5000000 ticks.
    if (bSleepAdvances && ms > 0)
        iNow += static_cast<int64_t>(ms) * (CLOCK_TICKS_PER_SECOND / 1000);
}

void FakeClock::SleepTicks(int64_t ticks)
{
    if (bRecordSleeps)
        vSleepTicks.push_back(ticks);
    if (bSleepAdvances && ticks > 0)
        iNow += ticks;
}

void FakeClock::AdvanceSeconds(double seconds)
{
    iNow += std::llround(seconds * static_cast<double>(CLOCK_TICKS_PER_SECOND));
}

}  // namespace platform::system
