/*
 * Picks the source of a render device: a factory installed beforehand is asked first, and OpenGL
 * serves when none is set.
 */
#include "platform/render/RenderDeviceFactory.h"

#include "platform/render/GlRenderDevice.h"

namespace platform {

namespace {
RenderDeviceFactory& Factory()
{
    // Built on first use, so a factory set during static initialisation is kept.
    static RenderDeviceFactory factory;
    return factory;
}
}  // namespace

std::unique_ptr<IRenderDevice> CreateRenderDevice(WindowHandle window, int width, int height, bool fullscreen)
{
    if (Factory())
        return Factory()(window, width, height, fullscreen);
    return CreateGlRenderDevice(window, width, height);
}

void SetRenderDeviceFactory(RenderDeviceFactory factory)
{
    Factory() = std::move(factory);
}

}  // namespace platform
