#include "engine/core/CTimer.h"

#include "platform/system/Clock.h"

namespace {
// The cap is the float 0.1 seen as a double, so that a full interval gives the
// same number of fixed steps as it always has.
constexpr double MAX_ELAPSED_SECONDS = static_cast<double>(0.1f);
}

CTimer* CTimer::Instance()
{
    static CTimer timer;
    return &timer;
}

CTimer::CTimer()
{
    // The monotonic clock is 64 bits wide and always there, so the millisecond
    // fallback and its wrap-around are never needed.
    iFrequency = platform::system::ClockTicksPerSecond();
    bPerformanceCounter = iFrequency > 0;
    if (!bPerformanceCounter)
        iFrequency = 1000;
    dSecondsPerTick = 1.0 / static_cast<double>(iFrequency);
    Reset();
}

void CTimer::Sample()
{
    iCurrent = GetCounter();
}

void CTimer::Mark()
{
    iPrevious = iCurrent;
}

void CTimer::Reset()
{
    Sample();
    Mark();
}

void CTimer::Tick()
{
    Mark();
    Sample();
}

int64_t CTimer::GetElapsedTicks() const
{
    return iCurrent - iPrevious;
}

double CTimer::GetElapsedSeconds() const
{
    double seconds = static_cast<double>(GetElapsedTicks()) * dSecondsPerTick;
    if (seconds > MAX_ELAPSED_SECONDS)
        return MAX_ELAPSED_SECONDS;
    // A clock that steps back must not take game time away.
    if (seconds < 0.0)
        return 0.0;
    return seconds;
}

int64_t CTimer::GetCounter() const
{
    return platform::system::ClockNow();
}

double CTimer::SecondsSince(int64_t counter) const
{
    return static_cast<double>(GetCounter() - counter) * dSecondsPerTick;
}
