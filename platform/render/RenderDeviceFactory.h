#pragma once
// Where the drawing layer gets its device. The game uses OpenGL on the window, or,
// where the OpenGL driver is a software rasteriser, the pixman device that draws on
// the CPU itself and sends only what changed; tests install a factory of their own
// (for example a recording device).
#include <functional>
#include <memory>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform {

using RenderDeviceFactory =
    std::function<std::unique_ptr<IRenderDevice>(WindowHandle window, int width, int height, bool fullscreen)>;

// A device for the window with a width x height frame; null when it cannot be made.
std::unique_ptr<IRenderDevice> CreateRenderDevice(WindowHandle window, int width, int height, bool fullscreen);

// Replaces the factory CreateRenderDevice uses; an empty function restores the game's.
void SetRenderDeviceFactory(RenderDeviceFactory factory);

// Whether an OpenGL renderer name is one of the rasterisers that draw on the CPU
// (Mesa's llvmpipe, softpipe and swrast).
bool IsSoftwareRasteriser(const std::string& renderer);

}  // namespace platform
