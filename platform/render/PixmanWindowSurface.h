#pragma once
// The window's SDL surface (the X11 framebuffer, not a GL texture) as the pixman
// device draws into it: the frame scaled into its letterbox with GL's bilinear look,
// black bars around it, and the window rectangles that then need sending.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/render/PixmanTypes.h"

namespace platform::pixman {

class WindowSurface {
public:
    // Asks SDL to keep window's pixels in the X11 framebuffer, not in a GL texture; false
    // when the window has no surface or one of a pixel format the device does not write.
    static bool Prepare(SDL_Window* window);

    // The surface scales from framePixels: frameWidth x frameHeight, rows from the top.
    bool Init(uint32_t* framePixels, int frameWidth, int frameHeight);
    // Whether surface is another than the one drawn into, or it moved or changed size.
    bool IsNew(const SDL_Surface* surface) const;
    // Draws into surface from now on; false when pixman cannot wrap it.
    bool Attach(SDL_Surface* surface);
    void Detach();
    // The squares of the frame scaled into the surface (and the bars painted black when
    // it is newly attached); returns the window rectangles to send, all of it when whole.
    std::vector<SDL_Rect> Draw(Region& squares, bool whole);

private:
    void ScaleFrame();
    // The window pixels the squares reach through the scaling, drawn.
    void DrawSquares(Region& squares, Region& sent);
    void PaintBars();
    std::vector<SDL_Rect> RectanglesToSend(Region& sent, bool whole);

    int iFrameWidth = 0;
    int iFrameHeight = 0;
    Image frameSource;  // the frame's pixels, for scaling into the window
    SDL_Surface* pSurface = nullptr;  // the window surface the window image draws into
    void* pSurfacePixels = nullptr;
    int iSurfaceWidth = 0;
    int iSurfaceHeight = 0;
    int iSurfacePitch = 0;
    Image window;
    LetterboxRect box;
    bool bBarsStale = false;
};

}  // namespace platform::pixman
