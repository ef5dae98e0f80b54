// Which device the game draws with: the pixman device where the OpenGL driver is a
// software rasteriser, the OpenGL device elsewhere.
#include <SDL.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/GlRenderDevice.h"
#include "platform/render/RenderDeviceFactory.h"
#include "platform/window/Window.h"

namespace {

TEST(RenderDeviceFactory, KnowsTheRasterisersThatDrawOnTheCpu)
{
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST(RenderDeviceFactory, SoftwareGlGetsThePixmanDeviceAndOtherGlTheOpenGlDevice)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    // Left open, as the other windows of the GL tests: closing the last GL window unloads
    // the driver, whose leaks could then no longer be told apart from ours.
    static platform::Window window;
    window.pSdlWindow = SDL_CreateWindow("factory test", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window.pSdlWindow)
        GTEST_SKIP() << "no GL window: " << SDL_GetError();
    std::string renderer;
    if (auto gl = platform::CreateGlRenderDevice(&window, 640, 480)) {
        renderer = platform::GetGlRenderer(gl.get());
        gl->Shutdown();
    }
    if (renderer.empty())
        GTEST_SKIP() << "no GL context on this display";
    std::unique_ptr<platform::IRenderDevice> device = platform::CreateRenderDevice(&window, 640, 480, false);
    ASSERT_NE(device, nullptr);
    if (platform::IsSoftwareRasteriser(renderer)) {
        EXPECT_TRUE(platform::GetGlRenderer(device.get()).empty()) << renderer << ": drawn on the CPU by pixman";
        EXPECT_EQ(window.pGlContext, nullptr) << "the GL context is gone";
    } else {
        EXPECT_EQ(platform::GetGlRenderer(device.get()), renderer);
    }
    device->Shutdown();
}

}  // namespace
