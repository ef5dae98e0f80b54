// CPU cost of one engine frame of its own: the fixed steps, the layer walks, the
// sleep arithmetic and the end-of-frame switch check, with two light states, the
// devices not started, the system pointer faked and the log off. Time is stepped by hand, so
// no frame really sleeps.
#include <benchmark/benchmark.h>

#include "engine/core/CEngine.h"
#include "engine/core/CEngineState.h"
#include "engine/core/CLog.h"
#include "engine/core/CStateManager.h"
#include "engine/core/CTimer.h"
#include "engine/core/Checksum.h"
#include "platform/input/FakeSystemCursor.h"
#include "platform/system/FakeClock.h"

namespace {

class CountingState : public CEngineState {
public:
    bool Enter() override { return true; }
    void Leave() override {}
    const char* GetName() override { return "CountingState"; }
    void Render() override { benchmark::DoNotOptimize(++iRenders); }
    void Update(float step) override { benchmark::DoNotOptimize(fTime += step); }

    int iRenders = 0;
    float fTime = 0.0f;
};

CEngineState* MakeCountingState(int)
{
    return new CountingState;
}

void RunFrames(benchmark::State& state, double secondsPerFrame)
{
    platform::system::FakeClock clock;
    clock.bRecordSleeps = false;
    // The pointer query of the desktop is not the frame's own work.
    platform::input::FakeSystemCursor cursor;
    // As in the game, which runs with its log switched off.
    CLog::Instance()->SetEnabled(false);
    CTimer::Instance()->Reset();
    CEngine engine;
    CStateManager::SetStateFactory(MakeCountingState);
    CStateManager::MainInstance()->ChangeState(1, true);
    CStateManager::OverlayInstance()->ChangeState(2, true);

    for (auto _ : state) {
        clock.AdvanceSeconds(secondsPerFrame);
        engine.Frame();
    }

    CStateManager::OverlayInstance()->ChangeState(STATE_NO_CHANGE, true);
    CStateManager::MainInstance()->ChangeState(STATE_NO_CHANGE, true);
    CStateManager::SetStateFactory(nullptr);
}

// About 2.5 fixed steps per frame, as at 60 frames a second.
void BM_EngineFrame60Hz(benchmark::State& state)
{
    RunFrames(state, 1.0 / 60.0);
}
BENCHMARK(BM_EngineFrame60Hz);

// A slow frame: the capped tenth, 14 or 15 fixed steps.
void BM_EngineFrameCatchUp(benchmark::State& state)
{
    RunFrames(state, 0.1);
}
BENCHMARK(BM_EngineFrameCatchUp);

// The highscore checksum over a 20-character name.
void BM_StringChecksum(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StringChecksum("Annika \xC5str\xF6m-Lindqvist", 0xFFFFFFFFu));
}
BENCHMARK(BM_StringChecksum);

}  // namespace
