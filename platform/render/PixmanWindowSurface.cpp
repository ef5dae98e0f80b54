/*
 * Scales the frame into SDL's window surface, with bars around it, and works out which window
 * rectangles to send. Attach wraps the surface's pixels, places the picture in box and sets the
 * scaling on frameSource. Draw then turns changed frame squares into window boxes, composites them
 * and returns the rectangles. It needs Init and a successful Attach first, and a new Attach
 * whenever IsNew says the surface is another one.
 */
#include "platform/render/PixmanWindowSurface.h"

#include <algorithm>
#include <cmath>

namespace platform::pixman {

namespace {

// More changed window rectangles than this go as the one rectangle around them.
constexpr int kMaxWindowRects = 64;

// Both libraries name these formats from the highest bits down, so the channel order matches.
// SDL's RGB888 is a 32-bit format with an unused top byte, hence x8r8g8b8. Zero stands for a
// format the device does not write.
pixman_format_code_t WindowFormat(Uint32 format)
{
    switch (format) {
    case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
    case SDL_PIXELFORMAT_RGB888: return PIXMAN_x8r8g8b8;
    case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
    case SDL_PIXELFORMAT_BGR888: return PIXMAN_x8b8g8r8;
    case SDL_PIXELFORMAT_BGRA8888: return PIXMAN_b8g8r8a8;
    case SDL_PIXELFORMAT_BGRX8888: return PIXMAN_b8g8r8x8;
    case SDL_PIXELFORMAT_RGBA8888: return PIXMAN_r8g8b8a8;
    case SDL_PIXELFORMAT_RGBX8888: return PIXMAN_r8g8b8x8;
    case SDL_PIXELFORMAT_RGB565: return PIXMAN_r5g6b5;
    default: return static_cast<pixman_format_code_t>(0);
    }
}

SDL_Rect RectOf(const pixman_box32_t& b)
{
    return SDL_Rect{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1};
}

}  // namespace

bool WindowSurface::Prepare(SDL_Window* window)
{
    // Set before the surface is asked for, since SDL reads the hint when it creates the window's
    // framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface && WindowFormat(surface->format->format);
}

bool WindowSurface::Init(uint32_t* framePixels, int frameWidth, int frameHeight)
{
    iFrameWidth = frameWidth;
    iFrameHeight = frameHeight;
    // The image reads framePixels in place, so later drawing shows up in it, and the memory must
    // outlive it.
    frameSource =
        Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, frameWidth, frameHeight, framePixels, frameWidth * 4));
    return static_cast<bool>(frameSource);
}

// The address alone is not enough, as a new surface may be allocated where the old one was;
// pixels, size and pitch are compared too. Without a window image, before the first Attach or
// after Detach, the answer is true.
bool WindowSurface::IsNew(const SDL_Surface* surface) const
{
    return surface != pSurface || surface->pixels != pSurfacePixels || surface->w != iSurfaceWidth ||
           surface->h != iSurfaceHeight || surface->pitch != iSurfacePitch || !window;
}

bool WindowSurface::Attach(SDL_Surface* surface)
{
    iSurfaceWidth = surface->w;
    iSurfaceHeight = surface->h;
    iSurfacePitch = surface->pitch;
    window = Image(pixman_image_create_bits(WindowFormat(surface->format->format), surface->w, surface->h,
                                            static_cast<uint32_t*>(surface->pixels), surface->pitch));
    pSurface = surface;
    pSurfacePixels = surface->pixels;
    // Clearing pSurface keeps IsNew true, so the next present tries to attach again.
    if (!window) {
        pSurface = nullptr;
        return false;
    }
    // ScaleFrame reads the size of box, so box must be set first.
    box = ComputeLetterbox(surface->w, surface->h, iFrameWidth, iFrameHeight);
    ScaleFrame();
    bBarsStale = true;
    return true;
}

void WindowSurface::Detach()
{
    window.Reset();
    pSurface = nullptr;
}

// The bilinear look of GL's scaled blit: window pixel centres sampled in the frame, the
// edge texels repeated outwards.
void WindowSurface::ScaleFrame()
{
    // At equal size each window pixel is one frame pixel, and a plain copy without filtering gives
    // the same picture.
    if (box.w == iFrameWidth && box.h == iFrameHeight) {
        pixman_image_set_transform(frameSource.Get(), nullptr);
        pixman_image_set_filter(frameSource.Get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else {
        // Pixman's transform leads from the destination back to the source, so the factor is frame
        // over window: a 640 wide frame in a 1280 wide box gives 0.5.
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, Fixed(static_cast<double>(iFrameWidth) / box.w),
                                    Fixed(static_cast<double>(iFrameHeight) / box.h));
        pixman_image_set_transform(frameSource.Get(), &scale);
        pixman_image_set_filter(frameSource.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_set_repeat(frameSource.Get(), PIXMAN_REPEAT_PAD);
}

std::vector<SDL_Rect> WindowSurface::Draw(Region& squares, bool whole)
{
    Region sent;
    DrawSquares(squares, sent);
    return RectanglesToSend(sent, whole);
}

// A frame pixel's neighbours feed the filter: the window pixels around the scaled
// square are drawn too.
void WindowSurface::DrawSquares(Region& squares, Region& sent)
{
    const double sx = static_cast<double>(box.w) / iFrameWidth, sy = static_cast<double>(box.h) / iFrameHeight;
    int count = 0;
    const pixman_box32_t* boxes = squares.Boxes(count);
    for (int i = 0; i < count; ++i) {
        // With sx = 2 and box.x = 0, a square from 16 to 32 covers 32 to 64 in the window, but 29
        // to 67 is drawn: one frame pixel and one window pixel more on each side. Clamping to box
        // keeps the picture off the bars.
        const int wx0 = std::max(box.x, box.x + static_cast<int>(std::floor((boxes[i].x1 - 1) * sx)) - 1);
        const int wy0 = std::max(box.y, box.y + static_cast<int>(std::floor((boxes[i].y1 - 1) * sy)) - 1);
        const int wx1 = std::min(box.x + box.w, box.x + static_cast<int>(std::ceil((boxes[i].x2 + 1) * sx)) + 1);
        const int wy1 = std::min(box.y + box.h, box.y + static_cast<int>(std::ceil((boxes[i].y2 + 1) * sy)) + 1);
        sent.Add({wx0, wy0, wx1, wy1});
    }
    // The widened boxes can overlap; as a region they are merged, so no window pixel is drawn
    // twice.
    const pixman_box32_t* sentBoxes = sent.Boxes(count);
    for (int i = 0; i < count; ++i) {
        const pixman_box32_t& b = sentBoxes[i];
        // Source coordinates count from the picture's corner in window pixels, and the transform
        // then takes them into the frame.
        pixman_image_composite32(PIXMAN_OP_SRC, frameSource.Get(), nullptr, window.Get(), b.x1 - box.x, b.y1 - box.y,
                                 0, 0, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
    }
}

void WindowSurface::PaintBars()
{
    LetterboxRect bars[4];
    const int count = LetterboxBars(iSurfaceWidth, iSurfaceHeight, box, bars);
    pixman_color_t black = Colour(0, 0, 0, 1);
    for (int i = 0; i < count; ++i) {
        pixman_box32_t bar = {bars[i].x, bars[i].y, bars[i].x + bars[i].w, bars[i].y + bars[i].h};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, window.Get(), &black, 1, &bar);
    }
}

std::vector<SDL_Rect> WindowSurface::RectanglesToSend(Region& sent, bool whole)
{
    std::vector<SDL_Rect> rects;
    int count = 0;
    const pixman_box32_t* boxes = sent.Boxes(count);
    // Squares are clamped to box and never touch the bars, so painting the bars once per attached
    // surface is enough.
    if (whole) {
        // All of the window: its bars black, and every pixel sent again.
        if (bBarsStale)
            PaintBars();
        bBarsStale = false;
        rects.push_back(SDL_Rect{0, 0, iSurfaceWidth, iSurfaceHeight});
    } else if (count > kMaxWindowRects) {
        // The surrounding rectangle also takes in unchanged pixels; the surface still holds their
        // right values, so this costs only more copying.
        rects.push_back(RectOf(sent.Extents()));
    } else {
        for (int i = 0; i < count; ++i)
            rects.push_back(RectOf(boxes[i]));
    }
    return rects;
}

}  // namespace platform::pixman
