#pragma once
// The render device for machines whose OpenGL is a software rasteriser: the frame is
// drawn on the CPU with pixman into an image of the frame's size, the window gets it
// scaled with its aspect kept (black bars) and bilinear filtering into SDL's window
// surface (the X11 framebuffer, not a GL texture), and a present sends only the
// window rectangles whose pixels changed since the last one. It draws the pictures
// the OpenGL device draws: the same pixel centres, blending, texture filtering and
// read-back. Where the window surface does not wait for the display, presents are
// paced to it.
#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform {

// A frameWidth x frameHeight frame shown in window->pSdlWindow, which must not hold a
// GL context; null when the window surface cannot be had or its pixel format is one
// the device does not write.
std::unique_ptr<IRenderDevice> CreatePixmanRenderDevice(WindowHandle window, int frameWidth, int frameHeight);

}  // namespace platform
