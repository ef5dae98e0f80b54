#pragma once
// Sizes of the game window for the drawing layer's letterboxed present, and the pace of its display.
#include "platform/PlatformTypes.h"

namespace platform {

// The window's drawable size in pixels (the GL back buffer); 0 x 0 without a window.
void GetDrawableSize(WindowHandle window, int& width, int& height);

// The window's size in window coordinates (those of mouse positions); 0 x 0 without a window.
void GetWindowSize(WindowHandle window, int& width, int& height);

// The refresh rate of the display the window is on, in Hz; 0 when it is not known.
int GetRefreshRate(WindowHandle window);

}  // namespace platform
