#pragma once
// The OpenGL render device: a context on the window, the frame drawn into an
// off-screen target of the frame's size, and Present scaling that frame into the
// window with its aspect kept (black bars) before the swap. Pixel centres follow
// the convention the drawing layer's callers rely on (corners half a pixel up and
// left of the grid give texel-exact quads).
//
// A frame's calls are collected and go to GL at the end of its scene: draws made in
// the same state become one GL draw, and a frame that repeats the last one exactly
// is neither drawn nor presented again (the target and the window already hold it).
// Where the swap does not wait for the display, presents are paced to it.
#include <memory>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform {

// Creates the GL context on window->pSdlWindow (stored in window->pGlContext) and a
// frameWidth x frameHeight target; null when the context or the target cannot be made.
std::unique_ptr<IRenderDevice> CreateGlRenderDevice(WindowHandle window, int frameWidth, int frameHeight);

// The GL renderer's name as the driver gives it; empty for a device that is not an
// OpenGL one.
std::string GetGlRenderer(const IRenderDevice* device);
// Waits until the driver has finished everything sent to it (for measuring).
void FinishGlDevice(IRenderDevice* device);

}  // namespace platform
