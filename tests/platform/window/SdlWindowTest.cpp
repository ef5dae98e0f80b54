// The real window system, opened headless (under a virtual X display or SDL's
// offscreen driver).
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/SystemCursor.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/SdlWindowSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowQuery.h"
#include "platform/window/WindowServices.h"

namespace platform {
namespace {

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }

    WindowHandle Open(bool fullscreen)
    {
        WindowHandle window = SdlWindowSystem()->CreateMainWindow("Zorlith", 640, 480, fullscreen, 32, 0);
        return window;
    }
};

TEST_F(SdlWindow, OpensAnOpenGlWindowWithTheGameTitleAndClosesOnRequest)
{
    WindowSystem* system = SdlWindowSystem();
    WindowHandle window = Open(false);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_NE(window->pSdlWindow, nullptr);
    EXPECT_EQ(window->pGlContext, nullptr);  // the drawing layer makes the context
    EXPECT_FALSE(window->bFullscreen);
    EXPECT_STREQ(SDL_GetWindowTitle(window->pSdlWindow), "Zorlith");
    EXPECT_TRUE(SDL_GetWindowFlags(window->pSdlWindow) & SDL_WINDOW_OPENGL);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    int w = 0;
    int h = 0;
    GetWindowSize(window, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    GetDrawableSize(window, w, h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);

    // The surface takes a context of the kind the drawing layer asks for.
    SDL_GLContext context = SDL_GL_CreateContext(window->pSdlWindow);
    if (context) {
        int depth = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        EXPECT_GE(depth, 16);
        SDL_GL_DeleteContext(context);
    }

    // A posted close request comes back through the queue as a close message.
    InstallWindowSystem(nullptr);
    PostCloseRequest(window);
    MessageQueue queue(system);
    bool closed = false;
    WindowMessage message;
    // Up to 10 s: a loaded X server may take its time.
    for (Uint64 deadline = SDL_GetTicks64() + 10000; !closed && SDL_GetTicks64() < deadline;) {
        if (queue.Peek(message))
            closed = message.message == WM_CLOSE;
        else
            SDL_Delay(1);
    }
    EXPECT_TRUE(closed);
    system->DestroyMainWindow(window);
    GetWindowSize(nullptr, w, h);
    EXPECT_EQ(w, 0);
}

TEST_F(SdlWindow, FullScreenCoversTheDesktop)
{
    WindowHandle window = Open(true);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_TRUE(window->bFullscreen);
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    int w = 0;
    int h = 0;
    GetWindowSize(window, w, h);
    EXPECT_EQ(w, mode.w);
    EXPECT_EQ(h, mode.h);
    // A warp to a game pixel reads back as that pixel through the letterbox.
    input::Cursor()->Confine({0, 0, 640, 370});
    // Other windows on the same display may move the pointer too: warp again
    // until the pointer is seen where it was sent.
    int gx = -1;
    int gy = -1;
    for (Uint64 deadline = SDL_GetTicks64() + 10000; !(gx == 100 && gy == 200) && SDL_GetTicks64() < deadline;) {
        input::Cursor()->SetPosition(100, 200);
        SDL_PumpEvents();
        input::Cursor()->GetPosition(gx, gy);
        if (!(gx == 100 && gy == 200))
            SDL_Delay(5);
    }
    EXPECT_EQ(gx, 100);
    EXPECT_EQ(gy, 200);
    input::Cursor()->Release();
    SdlWindowSystem()->DestroyMainWindow(window);
}

}  // namespace
}  // namespace platform
