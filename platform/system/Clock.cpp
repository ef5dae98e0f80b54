/*
 * Reads time and sleeps through one replaceable clock. The free functions forward to g_pClock,
 * which points at the system clock until SetClock swaps it. The pointer does not own its clock, so
 * an installed one must be replaced before it is destroyed.
 */
#include "platform/system/Clock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace platform::system {
namespace {

class CMonotonicClock final : public IClock {
public:
    int64_t Now() override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * CLOCK_TICKS_PER_SECOND + ts.tv_nsec;
    }

    void Sleep(int ms) override
    {
        if (ms <= 0) {
            sched_yield();
            return;
        }
        // 1500 ms becomes 1 s and 500000000 ns, as nanosleep rejects a nanosecond part of a whole
        // second or more.
        timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
        // Signals may cut the sleep short; sleep the remainder.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }

    void SleepTicks(int64_t ticks) override
    {
        if (ticks <= 0) {
            sched_yield();
            return;
        }
        // To a deadline, so that signals cutting the sleep short add no drift.
        timespec until{};
        clock_gettime(CLOCK_MONOTONIC, &until);
        // The sum can pass a second, so the excess is carried: 900000000 ns plus 300000000 ticks
        // adds 1 s and leaves 200000000 ns.
        int64_t ns = static_cast<int64_t>(until.tv_nsec) + ticks;
        until.tv_sec += static_cast<time_t>(ns / CLOCK_TICKS_PER_SECOND);
        until.tv_nsec = static_cast<long>(ns % CLOCK_TICKS_PER_SECOND);
        // clock_nanosleep returns its error and leaves errno alone, unlike nanosleep above.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }

    int64_t WallSeconds() override { return static_cast<int64_t>(std::time(nullptr)); }
};

CMonotonicClock g_systemClock;
IClock* g_pClock = &g_systemClock;

}  // namespace

int64_t ClockNow()
{
    return g_pClock->Now();
}

int64_t ClockTicksPerSecond()
{
    return CLOCK_TICKS_PER_SECOND;
}

void SleepMilliseconds(int ms)
{
    g_pClock->Sleep(ms);
}

void SleepTicks(int64_t ticks)
{
    g_pClock->SleepTicks(ticks);
}

int64_t WallClockSeconds()
{
    return g_pClock->WallSeconds();
}

void SetClock(IClock* clock)
{
    g_pClock = clock ? clock : &g_systemClock;
}

}  // namespace platform::system
