/*
 * Implements WindowSystem on SDL and picks which window system the program uses. CreateMainWindow
 * starts SDL video, opens the window and ties it to a heap-allocated Window, which serves as the
 * handle until DestroyMainWindow undoes all of it. PollEvent and WaitEvent take one SDL event,
 * count an exposure on the Window it belongs to, and pass the event through ConvertSdlEvent.
 * WindowSystemService hands out the installed replacement, or the SDL backend if there is none.
 */
#include "platform/window/SdlWindowSystem.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/input/ScanCodes.h"
#include "platform/input/SystemCursor.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// SDL applies these attributes to windows created afterwards, so this must run before every
// SDL_CreateWindow attempt.
void SetGlAttributes(int depthBits, int stencilBits)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencilBits);
}

// Where the SDL window keeps the platform window it belongs to.
constexpr const char* kWindowData = "zl.window";

// The render device presents a still frame only once; an exposed window needs it again.
void NoteExposure(const SDL_Event& sdlEvent)
{
    // SDL_Event is a union: the window member may be read only once the type is known to be
    // SDL_WINDOWEVENT.
    if (sdlEvent.type != SDL_WINDOWEVENT || sdlEvent.window.event != SDL_WINDOWEVENT_EXPOSED)
        return;
    // The lookup gives null for an id that no longer names a window, and the window data is null
    // once DestroyMainWindow has cleared it; both cases are skipped.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdlEvent.window.windowID);
    if (auto* window = sdlWindow ? static_cast<Window*>(SDL_GetWindowData(sdlWindow, kWindowData)) : nullptr)
        ++window->uExposures;
}

// Holds no fields of its own: the state lives in SDL and in the Window behind each handle. The
// event and cursor methods ask SDL_WasInit first, so they can be called before the window is made
// or after it is gone.
class Sdl final : public WindowSystem {
public:
    bool QueryOsVersion(OsVersionInfo& info) override
    {
        // Every system this build runs on offers what the game needs.
        info.iMajor = 4;
        info.iMinor = 0;
        info.bWin32s = false;
        return true;
    }

    WindowHandle CreateMainWindow(const char* title, int width, int height, bool fullscreen, int depthBits,
                                  int stencilBits) override
    {
        // The game minimises itself when it loses the focus; SDL must not do it twice.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // SDL counts subsystem starts, so this one is paired with exactly one SDL_QuitSubSystem,
        // either on the failure path below or in DestroyMainWindow.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
            return nullptr;
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        int w = width;
        int h = height;
        if (fullscreen) {
            // Desktop full screen keeps the current display mode, so the requested size gives way
            // to that of display 0. If the query fails, width and height stay as asked.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_DisplayMode mode{};
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                w = mode.w;
                h = mode.h;
            }
        }
        SDL_Window* sdlWindow = nullptr;
        // Ask for the depth buffer the game wants, then for the smaller ones
        // graphics systems commonly offer.
        const int depths[] = {depthBits, 24, 16};
        for (const int depth : depths) {
            // Never tries more depth than was asked for. With depthBits 32 the attempts are 32,
            // 24, 16; with 16 the 24 is skipped.
            if (depth > depthBits)
                continue;
            SetGlAttributes(depth, stencilBits);
            sdlWindow = SDL_CreateWindow(title ? title : "", 0, 0, w, h, flags);
            if (sdlWindow)
                break;
        }
        if (!sdlWindow) {
            // The message is read before the subsystem is shut down, while it still describes the
            // failed creation.
            std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
        auto* window = new Window;
        window->pSdlWindow = sdlWindow;
        window->bFullscreen = fullscreen;
        // NoteExposure finds the Window again through this link.
        SDL_SetWindowData(sdlWindow, kWindowData, window);
        SDL_DisableScreenSaver();
        SDL_ShowCursor(SDL_DISABLE);
        SDL_RaiseWindow(sdlWindow);
        // Typed characters arrive as text events.
        SDL_StartTextInput();
        input::SetCursorWindow(window);
        return window;
    }

    void HideWindow(WindowHandle window) override
    {
        if (window && window->pSdlWindow)
            SDL_HideWindow(window->pSdlWindow);
    }

    void DestroyMainWindow(WindowHandle window) override
    {
        if (!window)
            return;
        // Input must let go of the window before it is deleted, or it would keep a dangling
        // pointer.
        input::SetCursorWindow(nullptr);
        if (window->pSdlWindow) {
            // A null rectangle lifts any confinement of the mouse to a part of the window.
            SDL_SetWindowMouseRect(window->pSdlWindow, nullptr);
            SDL_SetWindowData(window->pSdlWindow, kWindowData, nullptr);
            SDL_DestroyWindow(window->pSdlWindow);
        }
        delete window;
        SDL_EnableScreenSaver();
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void RestoreWindow(WindowHandle window) override
    {
        if (window && window->pSdlWindow)
            SDL_RestoreWindow(window->pSdlWindow);
    }

    void MinimiseWindow(WindowHandle window) override
    {
        if (window && window->pSdlWindow)
            SDL_MinimizeWindow(window->pSdlWindow);
    }

    void HideSystemCursor() override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_ShowCursor(SDL_DISABLE);
    }

    bool PollEvent(WindowEvent& event) override
    {
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return false;
        SDL_Event sdlEvent;
        if (!SDL_PollEvent(&sdlEvent))
            return false;
        // Must look at the raw event: ConvertSdlEvent turns an exposure into None, and the
        // information would be lost. A true result can therefore carry type None, which does not
        // mean that the queue is empty.
        NoteExposure(sdlEvent);
        event = ConvertSdlEvent(sdlEvent);
        return true;
    }

    bool WaitEvent(WindowEvent& event) override
    {
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return false;
        SDL_Event sdlEvent;
        if (!SDL_WaitEvent(&sdlEvent))
            return false;
        // Counts exposures as PollEvent does, so none is missed when the caller waits instead of
        // polling.
        NoteExposure(sdlEvent);
        event = ConvertSdlEvent(sdlEvent);
        return true;
    }

    void PostClose(WindowHandle window) override
    {
        if (!SDL_WasInit(SDL_INIT_EVENTS))
            return;
        SDL_Event sdlEvent{};
        sdlEvent.type = SDL_WINDOWEVENT;
        sdlEvent.window.event = SDL_WINDOWEVENT_CLOSE;
        // Without a window the id is 0. The event still becomes Close, since ConvertSdlEvent does
        // not look at the id.
        sdlEvent.window.windowID = (window && window->pSdlWindow) ? SDL_GetWindowID(window->pSdlWindow) : 0;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&sdlEvent);
    }

    void ShowMessageBox(WindowHandle owner, const char* text, const char* caption) override
    {
        // Null texts become empty ones, because both SDL and the fprintf fallback need real
        // strings.
        const char* body = text ? text : "";
        const char* title = caption ? caption : "";
        SDL_Window* parent = owner ? owner->pSdlWindow : nullptr;
        // Without a display the box cannot appear; the text must still reach the user.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, body, parent) != 0) {
            std::fprintf(stderr, "%s: %s\n", title, body);
            std::fflush(stderr);
        }
    }
};

// Returns a reference to the pointer, so the same function serves to read it and to replace it.
WindowSystem*& Installed()
{
    static WindowSystem* installed = nullptr;
    return installed;
}

}  // namespace

// Depends on nothing but its argument. Whatever no case matches keeps the default type None, and
// fields that do not belong to the type keep their defaults.
WindowEvent ConvertSdlEvent(const SDL_Event& sdlEvent)
{
    WindowEvent event;
    switch (sdlEvent.type) {
    case SDL_QUIT:
        event.type = WindowEventType::Quit;
        break;
    case SDL_WINDOWEVENT:
        switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_CLOSE: event.type = WindowEventType::Close; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.type = WindowEventType::FocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: event.type = WindowEventType::FocusLost; break;
        case SDL_WINDOWEVENT_MINIMIZED: event.type = WindowEventType::Minimised; break;
        case SDL_WINDOWEVENT_RESTORED: event.type = WindowEventType::Restored; break;
        // SDL sends SIZE_CHANGED for every change of size, including those made by the program
        // itself; RESIZED would miss those. The new size is not passed on.
        case SDL_WINDOWEVENT_SIZE_CHANGED: event.type = WindowEventType::Resized; break;
        case SDL_WINDOWEVENT_ENTER: event.type = WindowEventType::MouseEntered; break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = sdlEvent.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
        event.iScanCode = input::ScanCodeFromSdl(sdlEvent.key.keysym.scancode);
        event.bRepeat = sdlEvent.key.repeat != 0;
        break;
    case SDL_TEXTINPUT:
        event.type = WindowEventType::Text;
        // Cuts the text to the field if necessary and always terminates it.
        std::snprintf(event.szText, sizeof(event.szText), "%s", sdlEvent.text.text);
        break;
    default:
        break;
    }
    return event;
}

WindowSystem* SdlWindowSystem()
{
    // Built on first use and kept until the program ends; callers must not delete it.
    static Sdl system;
    return &system;
}

WindowSystem* WindowSystemService() { return Installed() ? Installed() : SdlWindowSystem(); }

// Stores the pointer only and never deletes it, so the caller must keep the object alive while it
// is installed.
void InstallWindowSystem(WindowSystem* system) { Installed() = system; }

}  // namespace platform
