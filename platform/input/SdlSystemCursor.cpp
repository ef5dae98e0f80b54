#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Letterbox.h"
#include "platform/input/SystemCursor.h"
#include "platform/window/Window.h"

namespace platform::input {
namespace {

// A window pixel stands for the game pixel under its centre; a game pixel is
// reached through the window pixel under its centre, so a warp reads back as the
// pixel it was aimed at whenever the frame is drawn at least at its own size.
class SdlSystemCursor final : public SystemCursor {
public:
    void GetPosition(int& x, int& y) override
    {
        int w = 0;
        int h = 0;
        if (!WindowSize(w, h)) {
            SDL_GetMouseState(&x, &y);
            return;
        }
        int px = 0;
        int py = 0;
        if (SDL_GetMouseFocus() == pWindow->pSdlWindow) {
            // Over the window: the position its motion events brought.
            SDL_GetMouseState(&px, &py);
        } else {
            // Outside it, or under another window: ask the desktop.
            SDL_GetGlobalMouseState(&px, &py);
            int wx = 0;
            int wy = 0;
            SDL_GetWindowPosition(pWindow->pSdlWindow, &wx, &wy);
            px -= wx;
            py -= wy;
        }
        // The window may change size after a confine (the desktop-sized window
        // is sized by the window manager); keep the confinement on the frame.
        if (bConfined && (w != iConfinedWidth || h != iConfinedHeight))
            Apply();
        WindowPixelToGame(w, h, px, py, x, y);
    }

    void SetPosition(int x, int y) override
    {
        int w = 0;
        int h = 0;
        if (!WindowSize(w, h))
            return;
        int px = 0;
        int py = 0;
        GamePixelToWindow(w, h, x, y, px, py);
        // SDL ignores warps while a confinement is in force; lift it for the move.
        if (bConfined)
            SDL_SetWindowMouseRect(pWindow->pSdlWindow, nullptr);
        SDL_WarpMouseInWindow(pWindow->pSdlWindow, px, py);
        if (bConfined)
            Apply();
    }

    void Confine(const CursorRect& rect) override
    {
        rcGame = rect;
        bConfined = true;
        Apply();
    }

    void Release() override
    {
        bConfined = false;
        if (pWindow && pWindow->pSdlWindow)
            SDL_SetWindowMouseRect(pWindow->pSdlWindow, nullptr);
    }

    void SetWindow(WindowHandle window)
    {
        if (window == pWindow)
            return;
        if (pWindow && pWindow->pSdlWindow)
            SDL_SetWindowMouseRect(pWindow->pSdlWindow, nullptr);
        pWindow = window;
        bConfined = false;
    }

private:
    bool WindowSize(int& w, int& h) const
    {
        if (!pWindow || !pWindow->pSdlWindow)
            return false;
        SDL_GetWindowSize(pWindow->pSdlWindow, &w, &h);
        return w > 0 && h > 0;
    }

    void Apply()
    {
        int w = 0;
        int h = 0;
        if (!WindowSize(w, h))
            return;
        iConfinedWidth = w;
        iConfinedHeight = h;
        SDL_Rect r{};
        if (GameRectToWindow(w, h, rcGame, r.x, r.y, r.w, r.h))
            SDL_SetWindowMouseRect(pWindow->pSdlWindow, &r);
        else
            SDL_SetWindowMouseRect(pWindow->pSdlWindow, nullptr);
    }

    WindowHandle pWindow = nullptr;
    CursorRect rcGame;
    bool bConfined = false;
    int iConfinedWidth = 0;
    int iConfinedHeight = 0;
};

SdlSystemCursor& SdlCursor()
{
    static SdlSystemCursor cursor;
    return cursor;
}

SystemCursor*& Installed()
{
    static SystemCursor* installed = nullptr;
    return installed;
}

}  // namespace

SystemCursor* Cursor() { return Installed() ? Installed() : &SdlCursor(); }

void InstallCursor(SystemCursor* cursor) { Installed() = cursor; }

void SetCursorWindow(WindowHandle window) { SdlCursor().SetWindow(window); }

void WindowPixelToGame(int windowWidth, int windowHeight, int px, int py, int& gx, int& gy)
{
    const LetterboxRect box = ComputeLetterbox(windowWidth, windowHeight);
    float fx = 0.0f;
    float fy = 0.0f;
    WindowToGame(box, static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f, fx, fy);
    gx = static_cast<int>(std::floor(fx));
    gy = static_cast<int>(std::floor(fy));
}

void GamePixelToWindow(int windowWidth, int windowHeight, int gx, int gy, int& px, int& py)
{
    const LetterboxRect box = ComputeLetterbox(windowWidth, windowHeight);
    float fx = 0.0f;
    float fy = 0.0f;
    GameToWindow(box, static_cast<float>(gx) + 0.5f, static_cast<float>(gy) + 0.5f, fx, fy);
    px = static_cast<int>(std::floor(fx));
    py = static_cast<int>(std::floor(fy));
}

bool GameRectToWindow(int windowWidth, int windowHeight, const CursorRect& rect, int& x, int& y, int& w, int& h)
{
    const LetterboxRect box = ComputeLetterbox(windowWidth, windowHeight);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    GameToWindow(box, static_cast<float>(rect.left), static_cast<float>(rect.top), left, top);
    GameToWindow(box, static_cast<float>(rect.right), static_cast<float>(rect.bottom), right, bottom);
    // First and last window pixel whose centre maps inside [left, right).
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
    const int x1 = std::min(windowWidth - 1, static_cast<int>(std::ceil(right - 0.5f)) - 1);
    const int y1 = std::min(windowHeight - 1, static_cast<int>(std::ceil(bottom - 0.5f)) - 1);
    if (x1 < x0 || y1 < y0)
        return false;
    x = x0;
    y = y0;
    w = x1 - x0 + 1;
    h = y1 - y0 + 1;
    return true;
}

}  // namespace platform::input
