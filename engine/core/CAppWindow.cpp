/*
 * Runs the program's main window from start to exit. Create makes the window, starts the client
 * and then loops, passing queued messages to WndProc, which turns them into client calls, and
 * letting the client draw a frame when the queue is empty. g_bAppActive decides whether an idle
 * turn draws or waits. A close request passes from WndProc through DefWindowProc to DestroyWindow,
 * which posts the quit message that ends the loop; only then are the client and the window taken
 * down, in that order.
 */
#include "engine/core/CAppWindow.h"

#include <cstring>

#include "engine/core/CEngine.h"
#include "engine/core/ShellOpen.h"
#include "engine/core/StartupLog.h"
#include "platform/window/WindowServices.h"
#include "platform/window/WindowSystem.h"

using namespace platform;

WindowHandle g_hWnd = nullptr;
bool g_bAppActive = true;
bool g_bFullscreen = true;
// Set once in Create from the requested size; a later WM_SIZE does not change it.
platform::input::CursorRect g_rcCursorClip;

namespace {

// Forwards to the engine singleton, looked up anew on each call, so it holds no state of its own.
class EngineClient final : public IAppWindowClient {
public:
    bool Create(WindowHandle window, InstanceHandle instance, int width, int height, bool fullscreen, int bpp,
                int depth, int stencil) override
    {
        return CEngine::Instance()->Create(window, instance, width, height, fullscreen, bpp, depth, stencil);
    }
    void Destroy() override { CEngine::Instance()->Destroy(); }
    void Frame() override { CEngine::Instance()->Frame(); }
    void Activate() override { CEngine::Instance()->Activate(); }
    void Deactivate() override { CEngine::Instance()->Deactivate(); }
    bool OnEscape() override { return CEngine::Instance()->OnEscape(); }
    void OnChar(int ch) override { CEngine::Instance()->OnChar(ch); }
    void OnClientResize(int width, int height) override { CEngine::Instance()->OnClientResize(width, height); }
    void SaveScreenshot() override { CEngine::Instance()->SaveScreenshot(); }
    std::string GetOpenOnExit() override { return CEngine::Instance()->GetOpenOnExit(); }
};

}  // namespace

CAppWindow* CAppWindow::Instance()
{
    static CAppWindow instance;
    return &instance;
}

// WndProc asks for the client on every message, while Create keeps the one it got at the start.
// pClient therefore has to be set before Create and left alone until it returns.
IAppWindowClient* CAppWindow::Client()
{
    static EngineClient engine;
    return pClient ? pClient : &engine;
}

// Returns only when the program is over, or early with false if the version check, the window or
// the client fails.
bool CAppWindow::Create(InstanceHandle instance, const char* title, int width, int height, bool fullscreen, int bpp,
                        int depth, int stencil)
{
    g_rcCursorClip = {0, 0, width, height};
    hInstance = instance;
    iWidth = width;
    iHeight = height;
    iBpp = bpp;
    iDepth = depth;
    iStencil = stencil;
    g_bFullscreen = fullscreen;
    std::strncpy(szTitle, title ? title : "", sizeof(szTitle) - 1);
    // strncpy writes no terminator when the title fills the space.
    szTitle[sizeof(szTitle) - 1] = 0;
    // The loop starts active with an empty queue.
    g_bAppActive = true;
    bWindowDestroyed = false;
    queue.Reset();
    queue.Translator().iClientWidth = width;
    queue.Translator().iClientHeight = height;

    if (!CheckOsVersion())
        return false;
    if (!CreateMainWindow())
        return false;
    IAppWindowClient* client = Client();
    if (!client->Create(g_hWnd, instance, width, height, fullscreen, bpp, depth, stencil)) {
        // The program ends here; the pointer must not stay confined to a window
        // that is about to vanish.
        ReleaseCursorClip();
        return false;
    }

    // No timer resolution to raise here: the engine's sleep is precise already.
    WindowMessage msg;
    uintptr_t lastWParam = 0;
    for (;;) {
        // Takes one message per turn and starts over, so the queue is empty before the next frame
        // is drawn.
        if (queue.Peek(msg)) {
            lastWParam = msg.wParam;
            if (msg.message == WM_QUIT)
                break;
            // Once the window counts as destroyed, leftover messages are dropped so that they
            // can't reach the client. WM_QUIT is tested before this and still ends the loop.
            if (!bWindowDestroyed)
                WndProc(g_hWnd, msg.message, msg.wParam, msg.lParam);
            continue;
        }
        bool stop = false;
        try {
            // An inactive program sleeps in Wait until a message comes instead of spinning. An
            // exception from Frame or Wait ends the loop but still goes through the shutdown
            // below.
            if (g_bAppActive)
                client->Frame();
            else if (!queue.Wait())
                stop = true;  // the system can deliver no more messages
        } catch (...) {
            stop = true;
        }
        if (stop)
            break;
    }

    ReleaseCursorClip();
    // The client goes before the window, because the drawing context belongs to the window.
    client->Destroy();
    WindowSystemService()->DestroyMainWindow(g_hWnd);
    g_hWnd = nullptr;
    // Asked for after Destroy, so a client must keep this string through its own shutdown.
    const std::string openOnExit = client->GetOpenOnExit();
    if (!openOnExit.empty())
        OpenWithShell(openOnExit.c_str());
    // The quit message carries the code given to PostQuit, so a normal close has 0 here and
    // returns true.
    return lastWParam == 0;
}

bool CAppWindow::CheckOsVersion()
{
    OsVersionInfo info;
    const char* failure = nullptr;
    // The order matters: info is read only if the query succeeded. Version 3 is refused, version 4
    // passes.
    if (!WindowSystemService()->QueryOsVersion(info))
        failure = "Couldn't get OS info!";
    else if (info.iMajor < 4)
        failure = "Game requires Windows version 4 or greater!";
    else if (info.bWin32s)
        failure = "Game doesn't run on Windows 3.11 (Win32s)!";
    if (failure) {
        // There is no window yet to own the box.
        ShowMessageBox(nullptr, failure, "Error!");
        return false;
    }
    return true;
}

bool CAppWindow::CreateMainWindow()
{
    CStartupStep step("window");
    g_hWnd = WindowSystemService()->CreateMainWindow(szTitle, iWidth, iHeight, g_bFullscreen, iDepth, iStencil);
    if (!g_hWnd)
        return false;
    WindowSystemService()->HideSystemCursor();
    ClipCursorToWindow();
    return true;
}

void CAppWindow::ClipCursorToWindow() { input::Cursor()->Confine(g_rcCursorClip); }

void CAppWindow::ReleaseCursorClip() { input::Cursor()->Release(); }

// Calls WndProc directly instead of queueing, so frames are stopped and the quit message is posted
// before the window is hidden. g_hWnd stays valid for the shutdown in Create.
void CAppWindow::DestroyWindow()
{
    // Off the screen now; the window itself lives on until the engine is down,
    // since the drawing layer's context belongs to it.
    WndProc(g_hWnd, WM_DESTROY, 0, 0);
    WindowSystemService()->HideWindow(g_hWnd);
    bWindowDestroyed = true;
}

// Only WM_CLOSE has a default action. The WM_DESTROY that follows from it comes back through here
// and does nothing, so the nesting ends.
intptr_t CAppWindow::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_CLOSE)
        Instance()->DestroyWindow();
    return 0;
}

// A case that breaks goes on to DefWindowProc; one that returns 0 keeps the message from it.
intptr_t CAppWindow::WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    CAppWindow* self = Instance();
    IAppWindowClient* client = self->Client();
    switch (message) {
    case WM_SETCURSOR:
        WindowSystemService()->HideSystemCursor();
        break;
    case WM_DESTROY:
        g_bAppActive = false;
        self->queue.PostQuit(0);
        break;
    case WM_SIZE:
        // The low half is the width and the high half the height: 1280 x 720 arrives as 720 *
        // 65536 + 1280.
        client->OnClientResize(LowWord(lParam), HighWord(lParam));
        return 0;
    case WM_CLOSE:
        // Stops the frames; the default handling after the switch then destroys the window.
        g_bAppActive = false;
        break;
    case WM_ACTIVATEAPP:
        // On return the window is restored before the client resumes, and the pointer is confined
        // last. On leaving, the test of g_bAppActive makes a repeated message harmless to the
        // client, and the pointer is freed before the window is minimised.
        if (wParam != 0) {
            g_bAppActive = true;
            WindowSystemService()->RestoreWindow(window);
            client->Activate();
            self->ClipCursorToWindow();
        } else if (g_bAppActive) {
            client->Deactivate();
            g_bAppActive = false;
            ReleaseCursorClip();
            WindowSystemService()->MinimiseWindow(window);
        }
        break;
    case WM_WINDOWPOSCHANGED:
        if (!g_bFullscreen) {
            self->ClipCursorToWindow();
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_ESCAPE) {
            // False means the client had no use for the key, so the program closes. The close is
            // queued and handled on a later turn of the loop.
            if (!client->OnEscape()) {
                g_bAppActive = false;
                self->queue.Post({WM_CLOSE, 0, 0});
            }
        } else if (wParam == VK_F8) {
            client->SaveScreenshot();
        }
        break;
    case WM_CHAR:
        client->OnChar(static_cast<int>(wParam));
        break;
    case WM_SYSCOMMAND: {
        // The system uses the low four bits itself, so they are masked off: 0xF142 becomes 0xF140,
        // SC_SCREENSAVE. Returning 0 keeps the screen saver and monitor power-down from starting.
        const uintptr_t command = wParam & 0xFFF0;
        if (command == SC_SCREENSAVE || command == SC_MONITORPOWER)
            return 0;
        break;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
