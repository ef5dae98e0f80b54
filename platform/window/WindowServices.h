#pragma once
// Window-system services the engine calls outside the window code itself.
#include "platform/PlatformTypes.h"

namespace platform {

// A modal message box with one OK button, owned by the window when one is given.
// Without a display it writes the caption and text to standard error instead.
void ShowMessageBox(WindowHandle owner, const char* text, const char* caption);

// Queues a close request for the window, handled by the message loop like a
// window-manager close.
void PostCloseRequest(WindowHandle window);

}  // namespace platform
