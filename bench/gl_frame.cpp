// CPU per present of the busiest play frame through the devices that draw real pixels,
// driver included, into a window (SDL's offscreen driver when there is no display):
// the OpenGL device (frame collected, batched, drawn into the 640 x 480 target, scaled
// into the window and swapped) and the pixman device that software GL gets (frame
// drawn on the CPU, the changed squares scaled into the window surface and sent).
// Process CPU time counts the driver's threads too, not the X server's.
//
// Each device draws the scene with everything moving (particles and launcher), with
// only the launcher turning, and still. "presents" is presents per frame, "sent_pixels"
// the window pixels a present sends, "draws" the backend draws a frame takes.
// Aim on software GL at 1920 x 1080: at most 3 ms per present in play.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/busy_scene.h"
#include "engine/core/CLog.h"
#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/PixmanRenderDevice.h"
#include "platform/render/RenderDeviceFactory.h"
#include "platform/window/WindowSystem.h"

namespace {

enum Device { kOpenGl, kPixman };
enum Motion { kEverything, kLauncherOnly, kStill };

// The window and the drawing layer on it for one benchmark.
class DeviceWindow {
public:
    DeviceWindow(Device device, int width, int height)
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        CLog::Instance()->SetEnabled(false);
        platform::SetRenderDeviceFactory(
            [device](WindowHandle w, int fw, int fh, bool) -> std::unique_ptr<platform::IRenderDevice> {
                if (device == kOpenGl)
                    return platform::CreateGlRenderDevice(w, fw, fh);
                return platform::CreatePixmanRenderDevice(w, fw, fh);
            });
        window = platform::WindowSystemService()->CreateMainWindow("bench", width, height, false, 24, 0);
        if (window && !CGfxOGL::Instance()->Create(window, 640, 480, 32, 24, 0, false)) {
            platform::WindowSystemService()->DestroyMainWindow(window);
            window = nullptr;
        }
        if (window)
            CGfxOGL::Instance()->SetClientSize(width, height);
    }
    ~DeviceWindow()
    {
        if (window) {
            CGfxOGL::Instance()->Destroy();
            platform::WindowSystemService()->DestroyMainWindow(window);
        }
        platform::SetRenderDeviceFactory({});
    }
    DeviceWindow(const DeviceWindow&) = delete;
    DeviceWindow& operator=(const DeviceWindow&) = delete;
    bool Ok() const { return window != nullptr; }

private:
    WindowHandle window = nullptr;
};

void RunFrames(benchmark::State& state, Device device, Motion motion)
{
    bench::SceneFiles files;
    DeviceWindow shown(device, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!files.Ok() || !shown.Ok()) {
        state.SkipWithError("no scratch folder or no window for the device");
        return;
    }
    platform::IRenderDevice* target = CGfxOGL::Instance()->GetDevice();
    {
        bench::BusyScene scene;
        // The first frames clear the letterbox bars of every buffer.
        for (int i = 0; i < 4; ++i)
            scene.Frame(i, static_cast<float>(i));
        platform::FinishGlDevice(target);
        platform::RenderDeviceStats before = platform::GetRenderDeviceStats(target);
        int frame = 4;
        for (auto _ : state) {
            ++frame;
            scene.Frame(motion == kEverything ? frame : 4, motion == kStill ? 4.0f : static_cast<float>(frame % 90));
            platform::FinishGlDevice(target);
        }
        platform::RenderDeviceStats after = platform::GetRenderDeviceStats(target);
        const double frames = static_cast<double>(state.iterations());
        const double presents = static_cast<double>(after.iPresents - before.iPresents);
        state.counters["draws"] = static_cast<double>(after.iDrawCalls - before.iDrawCalls) / frames;
        state.counters["presents"] = presents / frames;
        state.counters["sent_pixels"] =
            presents > 0 ? static_cast<double>(after.iPresentedPixels - before.iPresentedPixels) / presents : 0.0;
    }
}

void BM_GlBusyFrame(benchmark::State& state) { RunFrames(state, kOpenGl, kEverything); }
void BM_GlLauncherFrame(benchmark::State& state) { RunFrames(state, kOpenGl, kLauncherOnly); }
void BM_GlStillFrame(benchmark::State& state) { RunFrames(state, kOpenGl, kStill); }
void BM_PixmanBusyFrame(benchmark::State& state) { RunFrames(state, kPixman, kEverything); }
void BM_PixmanLauncherFrame(benchmark::State& state) { RunFrames(state, kPixman, kLauncherOnly); }
void BM_PixmanStillFrame(benchmark::State& state) { RunFrames(state, kPixman, kStill); }

}  // namespace

// The window of a 1080p desktop, and one of the frame's own size (no scaling).
BENCHMARK(BM_GlBusyFrame)->Args({1920, 1080})->Args({640, 480})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlLauncherFrame)->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlStillFrame)->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanBusyFrame)->Args({1920, 1080})->Args({640, 480})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanLauncherFrame)->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanStillFrame)->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
