// The application window: start-up checks, the message loop's modes and the
// window procedure, over a fake window system, a fake system cursor and a fake
// engine.
#include "engine/core/CAppWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/FakeSystemCursor.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/FakeWindowSystem.h"
#include "platform/window/WindowServices.h"

namespace {

using namespace platform;
using platform::input::kKeyEscape;
using platform::input::kKeyF8;

// Stands in for the engine and writes the calls it gets from the window to vCalls as short texts,
// such as "create 640x480 fs 32 32 0". A test can therefore compare the complete sequence with one
// list, which also proves that no unexpected call came in between. The two result flags choose how
// Create and OnEscape answer, and onFrame lets a test act from inside the running loop.
class FakeEngine final : public IAppWindowClient {
public:
    bool Create(WindowHandle window, InstanceHandle, int width, int height, bool fullscreen, int bpp, int depth,
                int stencil) override
    {
        hCreatedWith = window;
        vCalls.push_back("create " + std::to_string(width) + "x" + std::to_string(height) + " " +
                         (fullscreen ? "fs " : "win ") + std::to_string(bpp) + " " + std::to_string(depth) + " " +
                         std::to_string(stencil));
        return bCreateResult;
    }
    void Destroy() override { vCalls.push_back("destroy"); }
    void Frame() override
    {
        // Counted before the hook runs, so the first frame is number 1. The call is logged before
        // the hook too, which keeps a frame in the list even when its hook throws.
        ++iFrames;
        vCalls.push_back("frame");
        if (onFrame)
            onFrame(iFrames);
    }
    void Activate() override { vCalls.push_back("activate"); }
    void Deactivate() override { vCalls.push_back("deactivate"); }
    bool OnEscape() override
    {
        vCalls.push_back("escape");
        return bEscapeHandled;
    }
    void OnChar(int ch) override { vCalls.push_back("char " + std::to_string(ch)); }
    void OnClientResize(int width, int height) override
    {
        vCalls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SaveScreenshot() override { vCalls.push_back("screenshot"); }
    std::string GetOpenOnExit() override { return ""; }

    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : vCalls)
            n += c == call;
        return n;
    }

    // False makes the start fail after the call has been logged.
    bool bCreateResult = true;
    // True tells the window that the game used the key, so the program goes on.
    bool bEscapeHandled = false;
    int iFrames = 0;
    // May stay empty only where the engine never starts; in the other tests the hook is what
    // brings the loop to its end.
    std::function<void(int frame)> onFrame;
    std::vector<std::string> vCalls;
    WindowHandle hCreatedWith = nullptr;
};

// Joins the one CAppWindow instance to fresh fakes for each test. Tests script events through the
// fake window system, mostly from a frame hook, call Run, and compare the logs afterwards.
class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override { app()->SetClient(&engine); }
    // The application instance outlives the fixture, so it must not keep a pointer to the engine
    // member.
    void TearDown() override { app()->SetClient(nullptr); }

    static CAppWindow* app() { return CAppWindow::Instance(); }
    // Returns only when start-up has failed or the loop has ended, so expectations placed after it
    // see the finished logs.
    bool Run(bool fullscreen = true) { return app()->Create(nullptr, "Zorlith", 640, 480, fullscreen, 32, 32, 0); }
    // A frame that ends the program the way CEngine::Quit does.
    static void Quit() { PostCloseRequest(g_hWnd); }

    FakeWindowSystem windows;
    input::FakeSystemCursor cursor;
    FakeEngine engine;
};

// Spoils one system property per case and expects its message, written as "title|text", with
// neither a window nor an engine call after it.
TEST_F(AppWindowTest, SystemCheckFailuresShowTheirMessageAndStop)
{
    struct Case {
        void (*arrange)(FakeWindowSystem&);
        const char* box;
    };
    const Case cases[] = {
        {[](FakeWindowSystem& w) { w.bOsQueryFails = true; }, "Error!|Couldn't get OS info!"},
        {[](FakeWindowSystem& w) { w.osVersion.iMajor = 3; }, "Error!|Game requires Windows version 4 or greater!"},
        {[](FakeWindowSystem& w) { w.osVersion.bWin32s = true; }, "Error!|Game doesn't run on Windows 3.11 (Win32s)!"},
    };
    for (const Case& c : cases) {
        // A new fake per case keeps one case's fault and message box out of the next.
        FakeWindowSystem fresh;
        c.arrange(fresh);
        FakeEngine freshEngine;
        app()->SetClient(&freshEngine);
        EXPECT_FALSE(Run());
        // Comparing the whole list also shows that the first failed check ends the start: a second
        // box would break the match.
        EXPECT_EQ(fresh.vMessageBoxes, std::vector<std::string>{c.box});
        EXPECT_TRUE(fresh.vCalls.empty());  // no window
        EXPECT_TRUE(freshEngine.vCalls.empty());
    }
}

// A window that cannot be created ends the start silently: no message box, and the engine is not
// asked to start.
TEST_F(AppWindowTest, WindowFailureStopsWithoutStartingTheEngine)
{
    windows.bCreateFails = true;
    EXPECT_FALSE(Run());
    EXPECT_TRUE(engine.vCalls.empty());
    EXPECT_TRUE(windows.vMessageBoxes.empty());
}

// The engine refuses to start once the window exists. Its log ends with the create call, because
// an engine that never started gets no destroy.
TEST_F(AppWindowTest, EngineFailureReleasesTheCursorClipAndRunsNoShutdown)
{
    engine.bCreateResult = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(engine.vCalls, std::vector<std::string>{"create 640x480 fs 32 32 0"});
    // One confinement, and none in force at the end, shows that the clip was set during start-up
    // and then taken back.
    EXPECT_EQ(cursor.iConfines, 1);
    EXPECT_FALSE(cursor.bConfined);
    EXPECT_EQ(engine.iFrames, 0);
}

// A plain windowed run of three frames. It checks the arguments handed to the window and the
// engine, the cursor clip during frames, and the state left behind after shutdown.
TEST_F(AppWindowTest, StartsTheEngineOnTheWindowAndShutsDownInOrder)
{
    engine.onFrame = [this](int frame) {
        EXPECT_TRUE(cursor.bConfined);
        // The clip covers the client area, whose size is the one passed to Run.
        EXPECT_EQ(cursor.rcConfine, (input::CursorRect{0, 0, 640, 480}));
        if (frame == 3)
            Quit();
    };
    EXPECT_TRUE(Run(false));
    EXPECT_EQ(windows.sTitle, "Zorlith");
    EXPECT_EQ(windows.iWidth, 640);
    EXPECT_EQ(windows.iHeight, 480);
    EXPECT_FALSE(windows.bFullscreen);
    EXPECT_EQ(windows.iDepthBits, 32);
    EXPECT_EQ(windows.iStencilBits, 0);
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 win 32 32 0", "frame", "frame", "frame",
                                                       "destroy"}));
    // A normal end closes and hides the window before destroying it; the list differs when a frame
    // throws.
    EXPECT_EQ(windows.vCalls, (std::vector<std::string>{"create", "close", "hide", "destroy"}));
    EXPECT_FALSE(cursor.bConfined);
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_FALSE(g_bAppActive);
}

// Queues a whole Escape press in frame 1. Both key downs arrive as character 27, and the release
// asks the engine, which does not handle it, so the window closes. Neither the text queued behind
// it nor a second frame shows up in the log.
TEST_F(AppWindowTest, UnhandledEscapeClosesOnReleaseAndStopsFramesAtOnce)
{
    engine.onFrame = [this](int frame) {
        if (frame == 1) {
            windows.Push(WindowEventType::KeyDown, kKeyEscape);
            windows.Push(WindowEventType::KeyDown, kKeyEscape, true);
            windows.Push(WindowEventType::KeyUp, kKeyEscape);
            windows.PushText("x");  // behind the posted close: the window is gone by then
        }
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "char 27", "char 27",
                                                       "escape", "destroy"}));
}

// With Escape handled, the release leaves the loop running, and the test itself has to quit in
// frame 2. The four F8 events give two screenshots and no characters.
TEST_F(AppWindowTest, HandledEscapeChangesNothingAndFramesGoOn)
{
    engine.bEscapeHandled = true;
    engine.onFrame = [this](int frame) {
        if (frame == 1) {
            windows.Push(WindowEventType::KeyUp, kKeyEscape);
            windows.Push(WindowEventType::KeyUp, kKeyF8);
            windows.Push(WindowEventType::KeyDown, kKeyF8);
            windows.Push(WindowEventType::KeyDown, kKeyF8, true);
            windows.Push(WindowEventType::KeyUp, kKeyF8);
        }
        // Reaching this frame at all shows that Escape did not close the window.
        if (frame == 2) {
            EXPECT_TRUE(g_bAppActive);
            Quit();
        }
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "escape", "screenshot",
                                                       "screenshot", "frame", "destroy"}));
}

// Fills the queue in frame 1 and expects all of it between that frame and the next. The empty
// event in the middle must not end the draining early.
TEST_F(AppWindowTest, AllQueuedMessagesAreDispatchedBeforeTheNextFrame)
{
    engine.onFrame = [this](int frame) {
        if (frame == 1) {
            windows.PushText("ab");
            windows.Push(WindowEventType::None);
            windows.PushText("\xC3\xA4");
            windows.Push(WindowEventType::Resized);
        }
        if (frame == 2)
            Quit();
    };
    EXPECT_TRUE(Run());
    // The two UTF-8 bytes C3 A4 arrive as one character: 3 * 64 + 36 = 228. The resize event was
    // queued without a size, and the engine is told the window's own 640x480.
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "char 97", "char 98",
                                                       "char 228", "resize 640x480", "frame", "destroy"}));
}

// Follows the loop through a pause. Frame 1 takes the focus away, the wait hook plays the system
// until the focus returns, and frame 2 can come only after that.
TEST_F(AppWindowTest, InactiveLoopRunsNoFramesAndBlocksUntilReactivated)
{
    int waitsSeen = 0;
    engine.onFrame = [this](int frame) {
        if (frame == 1) {
            windows.Push(WindowEventType::FocusLost);
            windows.Push(WindowEventType::Minimised);  // the same change: no second deactivation
        }
        if (frame == 2)
            Quit();
    };
    // Called when the loop blocks for an event, so it has to queue something each time or the game
    // would have nothing to wake it.
    windows.onWait = [&] {
        ++waitsSeen;
        EXPECT_FALSE(g_bAppActive);
        EXPECT_FALSE(cursor.bConfined);
        if (waitsSeen == 1) {
            windows.Push(WindowEventType::None);  // pointer motion: keeps waiting
        } else {
            windows.Push(WindowEventType::Restored);
            windows.Push(WindowEventType::FocusGained);
        }
    };
    EXPECT_TRUE(Run());
    // Two events announce each change, yet one deactivation and one activation are logged.
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "deactivate",
                                                       "activate", "frame", "destroy"}));
    // The first wait ends with an event that changes nothing, so the loop has to wait a second
    // time.
    EXPECT_EQ(waitsSeen, 2);
    EXPECT_EQ(windows.iEmptyWaits, 0);
    EXPECT_EQ(windows.vCalls, (std::vector<std::string>{"create", "minimise", "restore", "close", "hide", "destroy"}));
    EXPECT_EQ(cursor.iReleases, 2);  // on deactivation and at shutdown
    EXPECT_EQ(cursor.iConfines, 2);  // at creation and on activation
}

// Both kinds of system request end the run after one frame. The events queued behind the first
// request must add nothing, not even a deactivation for the lost focus.
TEST_F(AppWindowTest, SystemCloseEndsTheLoopLikeEscape)
{
    for (const WindowEventType type : {WindowEventType::Close, WindowEventType::Quit}) {
        FakeEngine freshEngine;
        // Set again in each round, since the engine of the round before is gone.
        app()->SetClient(&freshEngine);
        freshEngine.onFrame = [this, type](int) {
            windows.Push(type);
            windows.Push(WindowEventType::Quit);  // a second request finds the window gone
            windows.Push(WindowEventType::FocusLost);
        };
        EXPECT_TRUE(Run());
        EXPECT_EQ(freshEngine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "destroy"}));
    }
}

// The second frame throws, and the engine must still get its destroy call. The window's log holds
// no close or hide, unlike that of a normal end.
TEST_F(AppWindowTest, ExceptionOutOfAFrameEndsTheLoopAndShutsDown)
{
    engine.onFrame = [](int frame) {
        if (frame == 2)
            throw std::runtime_error("frame failed");
    };
    Run();
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "frame", "destroy"}));
    // The window was not taken down before the engine.
    EXPECT_EQ(windows.vCalls, (std::vector<std::string>{"create", "destroy"}));
    EXPECT_FALSE(cursor.bConfined);
}

// Calls the window procedure directly from a frame, so the messages meet a running window and
// engine. The screen saver command carries extra low bits, because Windows uses the lowest four
// bits of that parameter itself and a plain comparison would miss the command.
TEST_F(AppWindowTest, WindowProcedureMessages)
{
    engine.onFrame = [this](int) {
        WindowHandle w = g_hWnd;
        // Activation while active restores and activates again.
        CAppWindow::WndProc(w, WM_ACTIVATEAPP, 1, 0);
        EXPECT_TRUE(g_bAppActive);
        // Screen saver and monitor power-down are swallowed; other commands are not.
        EXPECT_EQ(CAppWindow::WndProc(w, WM_SYSCOMMAND, SC_SCREENSAVE | 0x3, 0), 0);
        EXPECT_EQ(CAppWindow::WndProc(w, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
        // The size must come from the message: the window itself is still 640x480.
        CAppWindow::WndProc(w, WM_SIZE, 0, MakeSizeParam(800, 600));
        CAppWindow::WndProc(w, WM_CHAR, 0xE5, 1);
        // Start-up and the activation above may have set the clip already, so only the change in
        // the count tells anything.
        const int confines = cursor.iConfines;
        CAppWindow::WndProc(w, WM_WINDOWPOSCHANGED, 0, 0);  // full screen: no re-clip
        EXPECT_EQ(cursor.iConfines, confines);
        const int hides = windows.iCursorHides;
        CAppWindow::WndProc(w, WM_SETCURSOR, 0, 0);
        EXPECT_EQ(windows.iCursorHides, hides + 1);
        // Deactivation twice: the second finds the flag cleared.
        CAppWindow::WndProc(w, WM_ACTIVATEAPP, 0, 0);
        CAppWindow::WndProc(w, WM_ACTIVATEAPP, 0, 0);
        EXPECT_FALSE(g_bAppActive);
        // The game is inactive by now, and the posted close must still end the loop.
        Quit();
    };
    EXPECT_TRUE(Run());
    // Character 0xE5 is logged as 229, and the two deactivation messages give one call.
    EXPECT_EQ(engine.vCalls, (std::vector<std::string>{"create 640x480 fs 32 32 0", "frame", "activate",
                                                       "resize 800x600", "char 229", "deactivate", "destroy"}));
    EXPECT_EQ(windows.vCalls, (std::vector<std::string>{"create", "restore", "minimise", "close", "hide", "destroy"}));
}

// The counterpart of the full-screen case: a window can be moved, so each position change has to
// set the clip again.
TEST_F(AppWindowTest, WindowedModeReclipsWhenTheWindowMoves)
{
    engine.onFrame = [this](int) {
        // Remembered first because creation has already confined the cursor once.
        const int confines = cursor.iConfines;
        EXPECT_EQ(CAppWindow::WndProc(g_hWnd, WM_WINDOWPOSCHANGED, 0, 0), 0);
        EXPECT_EQ(cursor.iConfines, confines + 1);
        Quit();
    };
    EXPECT_TRUE(Run(false));
}

}  // namespace
