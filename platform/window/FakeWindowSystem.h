#pragma once
// A window system for tests: a scripted list of events, a window that is only a
// record, and a log of what the game asked of the system. Installed for as long
// as it lives. WaitEvent with nothing scripted ends the wait with false (and counts
// it), so a loop that should block shows up instead of hanging.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace platform {

class FakeWindowSystem final : public WindowSystem {
public:
    FakeWindowSystem() { InstallWindowSystem(this); }
    ~FakeWindowSystem() override;
    FakeWindowSystem(const FakeWindowSystem&) = delete;
    FakeWindowSystem& operator=(const FakeWindowSystem&) = delete;

    bool QueryOsVersion(OsVersionInfo& info) override;
    WindowHandle CreateMainWindow(const char* title, int width, int height, bool fullscreen, int depthBits,
                                  int stencilBits) override;
    void HideWindow(WindowHandle window) override;
    void DestroyMainWindow(WindowHandle window) override;
    void RestoreWindow(WindowHandle window) override;
    void MinimiseWindow(WindowHandle window) override;
    void HideSystemCursor() override { ++iCursorHides; }
    bool PollEvent(WindowEvent& event) override;
    bool WaitEvent(WindowEvent& event) override;
    void PostClose(WindowHandle window) override;
    void ShowMessageBox(WindowHandle owner, const char* text, const char* caption) override;

    // Queues an event for the next poll.
    void Push(WindowEventType type, int scanCode = 0, bool repeat = false);
    void PushText(const char* utf8);

    // Script.
    std::deque<WindowEvent> qEvents;
    bool bOsQueryFails = false;
    OsVersionInfo osVersion{5, 1, false};
    bool bCreateFails = false;
    // Runs when a wait finds no event (a test can push events or count here).
    std::function<void()> onWait;

    // Record.
    std::vector<std::string> vCalls;  // "create", "restore", "minimise", "hide", "destroy", "close"
    std::vector<std::string> vMessageBoxes;  // "caption|text"
    std::string sTitle;
    int iWidth = 0;
    int iHeight = 0;
    bool bFullscreen = false;
    int iDepthBits = 0;
    int iStencilBits = 0;
    int iWaits = 0;
    int iEmptyWaits = 0;
    int iCursorHides = 0;
    Window* pWindow = nullptr;  // the live window, if any
};

}  // namespace platform
