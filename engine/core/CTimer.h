#pragma once
#include <cstdint>

// The clock of the frame loop: two samples of a monotonic 64-bit counter.
class CTimer {
public:
    static CTimer* Instance();

    void Sample();
    void Mark();
    void Reset();
    void Tick();
    int64_t GetElapsedTicks() const;
    // Seconds between the last two samples, at most 0.1 s (the single-precision
    // 0.1 widened); never negative.
    double GetElapsedSeconds() const;
    int64_t GetCounter() const;
    double SecondsSince(int64_t counter) const;

    CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

private:
    bool bPerformanceCounter = false;
    double dSecondsPerTick = 0.0;
    int64_t iFrequency = 0;
    int64_t iCurrent = 0;
    int64_t iPrevious = 0;
};
