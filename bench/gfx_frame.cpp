// CPU cost of one busy frame through the drawing layer into the recording device:
// 130 balls, 500 particles and 300 glyphs of text.
#include <benchmark/benchmark.h>

#include "bench/busy_scene.h"
#include "engine/core/CLog.h"
#include "platform/render/RecordingRenderDevice.h"

namespace {

void BM_BusyFrame(benchmark::State& state)
{
    CLog::Instance()->SetEnabled(false);
    bench::SceneFiles files;
    if (!files.Ok()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    platform::ScopedRecordingDevice recorder;
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->Create(nullptr, 640, 480, 32, 32, 0, true);
    platform::RecordingRenderDevice* device = recorder.Last();
    device->bRecordCalls = false;
    device->bRecordVertices = false;
    device->pJournal = nullptr;  // the scope's journal would otherwise grow with every frame
    {
        bench::BusyScene scene;
        int draws = 0;
        int frame = 0;
        for (auto _ : state) {
            device->vDraws.clear();
            scene.Frame(++frame);
            draws = static_cast<int>(device->vDraws.size());
            benchmark::DoNotOptimize(device->vDraws.data());
        }
        state.counters["draw_calls"] = draws;
        state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    gfx->Destroy();
}

}  // namespace

BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);
