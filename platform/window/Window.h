#pragma once
// The platform's window behind WindowHandle. Only platform/ code includes this.

struct SDL_Window;

namespace platform {

struct Window {
    SDL_Window* pSdlWindow = nullptr;  // created with SDL_WINDOW_OPENGL
    void* pGlContext = nullptr;        // SDL_GLContext, made by the render backend
    bool bFullscreen = true;
    unsigned uExposures = 0;           // times parts of the window had to be drawn again
};

}  // namespace platform
