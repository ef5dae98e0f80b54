#pragma once
// The monotonic clock behind the engine timer, and sleeping. Tests replace both
// with a clock of their own (FakeClock) so that frame timing can be stepped exactly
// and every seed taken from the time is known.
#include <cstdint>

namespace platform::system {

// Clock readings are in nanoseconds.
constexpr int64_t CLOCK_TICKS_PER_SECOND = 1000000000;

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t Now() = 0;
    // Sleeps at least ms milliseconds; 0 only yields the processor.
    virtual void Sleep(int ms) = 0;
    // Sleeps at least this many clock ticks, to the clock's precision; 0 or less only
    // yields the processor.
    virtual void SleepTicks(int64_t ticks) = 0;
    // The calendar time in whole seconds, which seeds the random generator.
    virtual int64_t WallSeconds() = 0;
};

// Reading of the installed clock (the system's monotonic clock unless replaced).
int64_t ClockNow();
int64_t ClockTicksPerSecond();
void SleepMilliseconds(int ms);
void SleepTicks(int64_t ticks);
int64_t WallClockSeconds();

// Replaces the clock; null restores the system clock.
void SetClock(IClock* clock);

}  // namespace platform::system
