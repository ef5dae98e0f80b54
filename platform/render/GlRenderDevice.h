#pragma once
// The OpenGL render device: a context on the window, the frame drawn into an
// off-screen target of the frame's size, and Present scaling that frame into the
// window with its aspect kept (black bars) before the swap. Pixel centres follow
// the convention the drawing layer's callers rely on (corners half a pixel up and
// left of the grid give texel-exact quads).
#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform {

// Creates the GL context on window->pSdlWindow (stored in window->pGlContext) and a
// frameWidth x frameHeight target; null when the context or the target cannot be made.
std::unique_ptr<IRenderDevice> CreateGlRenderDevice(WindowHandle window, int frameWidth, int frameHeight);

}  // namespace platform
