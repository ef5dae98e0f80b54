#pragma once
// Where the drawing layer gets its device. The game uses OpenGL on the window;
// tests install a factory of their own (for example a recording device).
#include <functional>
#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform {

using RenderDeviceFactory =
    std::function<std::unique_ptr<IRenderDevice>(WindowHandle window, int width, int height, bool fullscreen)>;

// A device for the window with a width x height frame; null when it cannot be made.
std::unique_ptr<IRenderDevice> CreateRenderDevice(WindowHandle window, int width, int height, bool fullscreen);

// Replaces the factory CreateRenderDevice uses; an empty function restores OpenGL.
void SetRenderDeviceFactory(RenderDeviceFactory factory);

}  // namespace platform
