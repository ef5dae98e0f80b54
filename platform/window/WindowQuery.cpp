/*
 * Reads the window's two sizes from SDL, one in pixels for drawing and one in the coordinates of
 * mouse positions; both outputs are zeroed first, so a missing window leaves 0 x 0.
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

}  // namespace platform
