/*
 * Answers each question by asking SDL afresh through the window handle, keeping nothing between
 * calls.
 */
#include "platform/window/WindowQuery.h"

#include <SDL.h>

#include "platform/window/Window.h"

namespace platform {

void GetDrawableSize(WindowHandle window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (window && window->pSdlWindow)
        SDL_GL_GetDrawableSize(window->pSdlWindow, &width, &height);
}

void GetWindowSize(WindowHandle window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (window && window->pSdlWindow)
        SDL_GetWindowSize(window->pSdlWindow, &width, &height);
}

int GetRefreshRate(WindowHandle window)
{
    if (!window || !window->pSdlWindow)
        return 0;
    int display = SDL_GetWindowDisplayIndex(window->pSdlWindow);
    SDL_DisplayMode mode{};
    // A failed lookup gives a negative index, which must not reach the mode query.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    // SDL also reports 0 for an unspecified rate, so 0 can come back even with a valid window.
    return mode.refresh_rate;
}

}  // namespace platform
