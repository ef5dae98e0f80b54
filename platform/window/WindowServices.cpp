/*
 * Forwards to the window system in use, looked up anew at each call so that an installed
 * replacement takes effect at once.
 */
#include "platform/window/WindowServices.h"

#include "platform/window/WindowSystem.h"

namespace platform {

void ShowMessageBox(WindowHandle owner, const char* text, const char* caption)
{
    WindowSystemService()->ShowMessageBox(owner, text, caption);
}

void PostCloseRequest(WindowHandle window) { WindowSystemService()->PostClose(window); }

}  // namespace platform
