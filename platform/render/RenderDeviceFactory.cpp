/*
 * Picks the device in order: an installed factory decides alone, even when it returns null;
 * otherwise OpenGL is created first, because its renderer name is known only from a live device,
 * and gives way to pixman when that name shows a software rasteriser.
 */
#include "platform/render/RenderDeviceFactory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/render/GlRenderDevice.h"
#include "platform/render/PixmanRenderDevice.h"

namespace platform {

namespace {
// Built on first use, so a factory can be installed even during static initialisation; empty means
// none is installed.
RenderDeviceFactory& Factory()
{
    static RenderDeviceFactory factory;
    return factory;
}
}  // namespace

std::unique_ptr<IRenderDevice> CreateRenderDevice(WindowHandle window, int width, int height, bool fullscreen)
{
    if (Factory())
        return Factory()(window, width, height, fullscreen);
    std::unique_ptr<IRenderDevice> gl = CreateGlRenderDevice(window, width, height);
    // A failed OpenGL device returns null here, without trying pixman.
    if (!gl || !IsSoftwareRasteriser(GetGlRenderer(gl.get())))
        return gl;
    // The driver draws on the CPU anyway: the frame is drawn there directly, and only
    // what changed is scaled and sent.
    gl->Shutdown();
    // Destruction alone frees no graphics objects, so Shutdown has to come first.
    gl.reset();
    if (std::unique_ptr<IRenderDevice> cpu = CreatePixmanRenderDevice(window, width, height))
        return cpu;
    std::fprintf(stderr, "The window surface could not be had; drawing through OpenGL\n");
    // The first OpenGL device is already gone, so a new one is made.
    return CreateGlRenderDevice(window, width, height);
}

void SetRenderDeviceFactory(RenderDeviceFactory factory)
{
    Factory() = std::move(factory);
}

bool IsSoftwareRasteriser(const std::string& renderer)
{
    std::string name = renderer;
    // tolower is undefined for negative char values, hence the unsigned char.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(software) != std::string::npos)
            return true;
    return false;
}

}  // namespace platform
