// CPU cost of the busiest play frame through the real OpenGL device, driver included,
// into a window (SDL's offscreen driver when there is no display): the
// frame collected, batched, drawn into the 640 x 480 target, scaled into the window
// and swapped. Process CPU time counts the driver's threads too. "gl_draws" is the
// number of driver draw calls a frame takes. A repeated still frame is measured too.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/busy_scene.h"
#include "engine/core/CLog.h"
#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/window/WindowSystem.h"

namespace {

// The window and the drawing layer on it for one benchmark.
class GlWindow {
public:
    GlWindow(int width, int height)
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        CLog::Instance()->SetEnabled(false);
        window = platform::WindowSystemService()->CreateMainWindow("bench", width, height, false, 24, 0);
        if (window && !CGfxOGL::Instance()->Create(window, 640, 480, 32, 24, 0, false)) {
            platform::WindowSystemService()->DestroyMainWindow(window);
            window = nullptr;
        }
        if (window)
            CGfxOGL::Instance()->SetClientSize(width, height);
    }
    ~GlWindow()
    {
        if (!window)
            return;
        CGfxOGL::Instance()->Destroy();
        platform::WindowSystemService()->DestroyMainWindow(window);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;
    bool Ok() const { return window != nullptr; }

private:
    WindowHandle window = nullptr;
};

void RunFrames(benchmark::State& state, bool moving)
{
    bench::SceneFiles files;
    GlWindow gl(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!files.Ok() || !gl.Ok()) {
        state.SkipWithError("no scratch folder or no GL window");
        return;
    }
    platform::IRenderDevice* device = CGfxOGL::Instance()->GetDevice();
    {
        bench::BusyScene scene;
        // The first frames clear the letterbox bars of every buffer.
        for (int i = 0; i < 4; ++i)
            scene.Frame(i);
        platform::FinishGlDevice(device);
        platform::RenderDeviceStats before = platform::GetRenderDeviceStats(device);
        int frame = 4;
        for (auto _ : state) {
            scene.Frame(moving ? ++frame : frame);
            platform::FinishGlDevice(device);
        }
        platform::RenderDeviceStats after = platform::GetRenderDeviceStats(device);
        double frames = static_cast<double>(state.iterations());
        state.counters["gl_draws"] = static_cast<double>(after.iDrawCalls - before.iDrawCalls) / frames;
        state.counters["presents"] = static_cast<double>(after.iPresents - before.iPresents) / frames;
    }
}

void BM_GlBusyFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_GlStillFrame(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

// The window of a 1080p desktop, and one of the frame's own size (no scaling).
BENCHMARK(BM_GlBusyFrame)->Args({1920, 1080})->Args({640, 480})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlStillFrame)->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
