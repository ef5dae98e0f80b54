#pragma once
// A hand-stepped clock for tests: installs itself while it lives. Time moves only
// through Advance (and, when asked, by the sleeps it is given).
#include <cstdint>
#include <vector>

#include "platform/system/Clock.h"

namespace platform::system {

class FakeClock final : public IClock {
public:
    FakeClock();
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t Now() override { return iNow; }
    void Sleep(int ms) override;
    void SleepTicks(int64_t ticks) override;
    int64_t WallSeconds() override { return iWallSeconds; }

    void Advance(int64_t ticks) { iNow += ticks; }
    void AdvanceMicroseconds(int64_t us) { iNow += us * 1000; }
    void AdvanceSeconds(double seconds);

    // Every Sleep request in order, while bRecordSleeps is set.
    std::vector<int> vSleeps;
    // Every SleepTicks request in order, while bRecordSleeps is set.
    std::vector<int64_t> vSleepTicks;
    bool bRecordSleeps = true;
    // When set, a sleep also moves the clock on by its length.
    bool bSleepAdvances = false;
    // What the calendar clock reads; fixed, so seeds taken from the time repeat.
    int64_t iWallSeconds = 1000000000;

private:
    int64_t iNow = 1000 * CLOCK_TICKS_PER_SECOND;
};

}  // namespace platform::system
