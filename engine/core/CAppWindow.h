#pragma once
// The program's only window and its message loop. Create checks the system, opens
// the window, starts the engine, runs the loop until the quit message, shuts down
// in order and only then returns. The window procedure turns the few messages that
// matter into calls of the engine.
#include <cstdint>
#include <string>

#include "platform/PlatformTypes.h"
#include "platform/input/SystemCursor.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"

// What the window drives: the engine in the game; tests hand in their own.
class IAppWindowClient {
public:
    virtual ~IAppWindowClient() = default;
    virtual bool Create(WindowHandle window, InstanceHandle instance, int width, int height, bool fullscreen,
                        int bpp, int depth, int stencil) = 0;
    virtual void Destroy() = 0;
    virtual void Frame() = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool OnEscape() = 0;
    virtual void OnChar(int ch) = 0;
    virtual void OnClientResize(int width, int height) = 0;
    virtual void SaveScreenshot() = 0;
    virtual std::string GetOpenOnExit() = 0;
};

class CAppWindow {
public:
    static CAppWindow* Instance();

    // True when the loop ended with a quit message whose exit code is 0.
    bool Create(InstanceHandle instance, const char* title, int width, int height, bool fullscreen, int bpp,
                int depth, int stencil);
    bool CheckOsVersion();
    bool CreateMainWindow();
    // Confines the system cursor to g_rcCursorClip.
    void ClipCursorToWindow();
    static intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Null restores the engine.
    void SetClient(IAppWindowClient* client) { pClient = client; }
    platform::MessageQueue& GetQueue() { return queue; }

    CAppWindow() = default;
    CAppWindow(const CAppWindow&) = delete;
    CAppWindow& operator=(const CAppWindow&) = delete;

    InstanceHandle hInstance = nullptr;
    int iWidth = 0;
    int iHeight = 0;
    char szTitle[256] = {};

private:
    IAppWindowClient* Client();
    // What the system does with a message the window procedure passes on.
    static intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static void ReleaseCursorClip();
    void DestroyWindow();

    int iBpp = 0;
    int iDepth = 0;
    int iStencil = 0;
    bool bWindowDestroyed = false;
    IAppWindowClient* pClient = nullptr;
    platform::MessageQueue queue;
};

// The main window; the cursor and the engine reach the window through it.
extern WindowHandle g_hWnd;
// The loop runs frames only while this is set.
extern bool g_bAppActive;
// The fullscreen argument of CAppWindow::Create.
extern bool g_bFullscreen;
// Where the system cursor is confined, in game pixels (left, top, right, bottom).
extern platform::input::CursorRect g_rcCursorClip;
