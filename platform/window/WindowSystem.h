#pragma once
// The window system under the game's single window: creating and showing it,
// its events, close requests and message boxes. The SDL backend is the real one;
// tests install a fake.
#include "platform/PlatformTypes.h"
#include "platform/window/WindowEvent.h"

namespace platform {

// What the system says about itself, in the terms of the game's start-up check.
struct OsVersionInfo {
    int iMajor = 0;
    int iMinor = 0;
    bool bWin32s = false;  // the old 16-bit hosted platform the game refuses
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual bool QueryOsVersion(OsVersionInfo& info) = 0;

    // Opens the game window, shown, with an OpenGL-capable surface: full screen as
    // a desktop-sized window, else a captioned window whose client area is
    // width x height. depthBits and stencilBits are asked of the GL surface.
    // The system cursor is hidden over it and the screen saver held off.
    // Null when it cannot be made.
    virtual WindowHandle CreateMainWindow(const char* title, int width, int height, bool fullscreen, int depthBits,
                                          int stencilBits) = 0;
    // Takes the window off the screen; it stays valid until DestroyMainWindow.
    virtual void HideWindow(WindowHandle window) = 0;
    virtual void DestroyMainWindow(WindowHandle window) = 0;
    virtual void RestoreWindow(WindowHandle window) = 0;
    virtual void MinimiseWindow(WindowHandle window) = 0;
    virtual void HideSystemCursor() = 0;

    // The next pending event without waiting; false when none waits.
    virtual bool PollEvent(WindowEvent& event) = 0;
    // Blocks until an event arrives and returns it; false when waiting failed.
    virtual bool WaitEvent(WindowEvent& event) = 0;
    // Queues a Close event, as if the window's close button had been used.
    virtual void PostClose(WindowHandle window) = 0;

    virtual void ShowMessageBox(WindowHandle owner, const char* text, const char* caption) = 0;
};

// The window system in use: SDL unless a test installed another.
WindowSystem* WindowSystemService();
// Installs a replacement (a fake in tests); null restores SDL.
void InstallWindowSystem(WindowSystem* system);

}  // namespace platform
