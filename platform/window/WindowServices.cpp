#include "platform/window/WindowServices.h"

#include <SDL.h>

#include <cstdio>

#include "platform/window/Window.h"

namespace platform {

void ShowMessageBox(WindowHandle owner, const char* text, const char* caption)
{
    const char* body = text ? text : "";
    const char* title = caption ? caption : "";
    SDL_Window* parent = owner ? owner->pSdlWindow : nullptr;
    // Without a video driver the box cannot appear; the text must still reach the user.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, body, parent) != 0) {
        std::fprintf(stderr, "%s: %s\n", title, body);
        std::fflush(stderr);
    }
}

void PostCloseRequest(WindowHandle window)
{
    // The loop treats this exactly like a window-manager close of our window.
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    ev.window.windowID = (window && window->pSdlWindow) ? SDL_GetWindowID(window->pSdlWindow) : 0;
    if ((SDL_WasInit(SDL_INIT_EVENTS) & SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_PushEvent(&ev);
}

}  // namespace platform
