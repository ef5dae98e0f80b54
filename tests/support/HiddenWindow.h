#pragma once
// Hidden windows for tests that draw through a real device: each is made once, on first
// use, and kept for the whole test program, since making a window and its GL surface is
// the slow part of such a test.
#include <SDL.h>

#include "platform/window/Window.h"

namespace testsupport {

// The window kept under `slot` (0 to 3): made as asked the first time, with an 8-bit
// RGBA double-buffered surface when it is an OpenGL one; no SDL window when video or the
// window cannot be had (SDL_GetError says why).
inline platform::Window& HiddenWindow(int slot, const char* title, int width, int height, bool openGl)
{
    static platform::Window windows[4];
    platform::Window& window = windows[slot];
    if (window.pSdlWindow || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return window;
    if (openGl) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    }
    window.pSdlWindow =
        SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_HIDDEN | (openGl ? SDL_WINDOW_OPENGL : 0));
    return window;
}

}  // namespace testsupport
