#include "platform/render/PixmanRenderDevice.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/PixmanFramePieces.h"
#include "platform/render/PixmanPiecePainter.h"
#include "platform/render/PixmanShading.h"
#include "platform/render/PixmanTextures.h"
#include "platform/render/PixmanTypes.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

using pixman::Colour;
using pixman::Coverage;
using pixman::Fixed;
using pixman::Image;
using pixman::Piece;
using pixman::Region;
using pixman::Shading;
using pixman::TexelMap;
using pixman::Texture;

// The frame is compared with the one shown in squares of this many pixels.
constexpr int kTile = 16;
// More changed window rectangles than this go as the one rectangle around them.
constexpr int kMaxWindowRects = 64;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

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

class PixmanRenderDevice : public CollectingRenderDevice {
public:
    PixmanRenderDevice(Window* window, int frameWidth, int frameHeight)
        : CollectingRenderDevice(window, frameWidth, frameHeight)
    {
    }

    bool Init()
    {
        // SDL is to keep the window's pixels in the X11 framebuffer, not in a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* surface = SDL_GetWindowSurface(pWindow->pSdlWindow);
        constexpr int kMaxFrame = 8192;
        if (!surface || !WindowFormat(surface->format->format) || iFrameWidth > kMaxFrame || iFrameHeight > kMaxFrame)
            return false;
        const size_t pixels = static_cast<size_t>(iFrameWidth) * static_cast<size_t>(iFrameHeight);
        vFrame.assign(pixels, 0);
        vShown.assign(pixels, 0);
        const bool painted = painter.Init(vFrame.data(), iFrameWidth, iFrameHeight);
        frameSource = Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, iFrameWidth, iFrameHeight, vFrame.data(),
                                                     iFrameWidth * 4));
        return painted && frameSource;
    }

    ~PixmanRenderDevice() override = default;

    void Shutdown() override
    {
        DropFrames();
        textures.Clear();
        window.Reset();
        painter.Release();
        pSurface = nullptr;
    }

    TextureId CreateTexture(int width, int height) override { return textures.Create(width, height); }

    bool LoadTextureFromMemory(TextureId id, const uint8_t* pixels, int bytesPerPixel, int pitch, int width,
                               int height) override
    {
        Texture* texture = textures.Find(id);
        if (!texture || !pixels || (bytesPerPixel != 3 && bytesPerPixel != 4) || width <= 0 ||
            height <= 0 || pitch < width * bytesPerPixel)
            return false;
        ExecuteEarly();  // draws recorded before see the old texels
        pixman::LoadTexels(*texture, pixels, bytesPerPixel, pitch, width, height);
        ForgetLastFrame();  // the last frame may have shown the old texels
        return true;
    }

    void ReleaseTexture(TextureId id) override
    {
        if (!textures.Find(id))
            return;
        ExecuteEarly();  // draws recorded before still have it
        textures.Release(id);
        TextureGone(id);
    }

    PresentResult Present() override;

    void ReadPixels(uint8_t* rgb, int width, int height) override
    {
        if (!rgb || width <= 0 || height <= 0 || vFrame.empty())
            return;
        std::vector<uint8_t> bottomUp(static_cast<size_t>(iFrameWidth) * static_cast<size_t>(iFrameHeight) * 3);
        for (int y = 0; y < iFrameHeight; ++y) {
            const uint32_t* row = &vFrame[static_cast<size_t>(iFrameHeight - 1 - y) * static_cast<size_t>(iFrameWidth)];
            uint8_t* d = &bottomUp[static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) * 3];
            for (int x = 0; x < iFrameWidth; ++x) {
                d[x * 3] = static_cast<uint8_t>(row[x] >> 16);
                d[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
                d[x * 3 + 2] = static_cast<uint8_t>(row[x]);
            }
        }
        if (width == iFrameWidth && height == iFrameHeight)
            std::memcpy(rgb, bottomUp.data(), bottomUp.size());
        else
            ScaleRgbNearest(bottomUp.data(), iFrameWidth, iFrameHeight, rgb, width, height);
    }

protected:
    bool HasTexture(TextureId id) const override { return textures.Find(id) != nullptr; }

    // Where the target already holds the previous frame, only the pixels of the pieces
    // that differ between the two are drawn again.
    void Execute(const FrameRecord& record, const FrameRecord* previous) override
    {
        Region damage;
        const bool partial = pieces.Take(record, previous, textures, damage);
        if (damage.Empty())
            return;
        unsent.Add(damage);
        stats.iDrawCalls += painter.Paint(record, pieces.Held(), textures, damage, partial);
    }

private:
    std::vector<uint32_t> vFrame;  // what the device draws into, rows from the top
    std::vector<uint32_t> vShown;  // the frame as the window shows it
    Image frameSource;  // the same pixels, for scaling into the window
    pixman::Textures textures;

    pixman::FramePieces pieces{iFrameWidth, iFrameHeight};
    pixman::PiecePainter painter;
    Region unsent;                 // frame pixels drawn since the window last got them
    std::vector<uint8_t> vTileDrawn;

    SDL_Surface* pSurface = nullptr;  // the window surface the window image draws into
    void* pSurfacePixels = nullptr;
    int iSurfaceWidth = 0;
    int iSurfaceHeight = 0;
    int iSurfacePitch = 0;
    Image window;
    LetterboxRect box;
    bool bShownValid = false;
};

PresentResult PixmanRenderDevice::Present()
{
    EndOpenScene();
    const bool changed = TakeFrameChanged();
    SDL_Surface* surface = SDL_GetWindowSurface(pWindow->pSdlWindow);
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return PresentResult::Ok;
    const bool lost = WindowLost(surface->w, surface->h);
    const bool newSurface = surface != pSurface || surface->pixels != pSurfacePixels || surface->w != iSurfaceWidth ||
                            surface->h != iSurfaceHeight || surface->pitch != iSurfacePitch || !window;
    if (newSurface) {
        iSurfaceWidth = surface->w;
        iSurfaceHeight = surface->h;
        iSurfacePitch = surface->pitch;
        window = Image(pixman_image_create_bits(WindowFormat(surface->format->format), surface->w, surface->h,
                                                static_cast<uint32_t*>(surface->pixels), surface->pitch));
        pSurface = surface;
        pSurfacePixels = surface->pixels;
        if (!window) {
            pSurface = nullptr;
            return PresentResult::Ok;
        }
        box = ComputeLetterbox(surface->w, surface->h, iFrameWidth, iFrameHeight);
        if (box.w == iFrameWidth && box.h == iFrameHeight) {
            pixman_image_set_transform(frameSource.Get(), nullptr);
            pixman_image_set_filter(frameSource.Get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
        } else {
            // The bilinear look of GL's scaled blit: window pixel centres sampled in the
            // frame, the edge texels repeated outwards.
            pixman_transform_t scale;
            pixman_transform_init_scale(&scale, Fixed(static_cast<double>(iFrameWidth) / box.w),
                                        Fixed(static_cast<double>(iFrameHeight) / box.h));
            pixman_image_set_transform(frameSource.Get(), &scale);
            pixman_image_set_filter(frameSource.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
        }
        pixman_image_set_repeat(frameSource.Get(), PIXMAN_REPEAT_PAD);
        bShownValid = false;
    }
    if (!changed && !lost && bShownValid)
        return PresentResult::Ok;

    // What changed since the window got the frame, in squares of the frame, looked for
    // only where the frame was drawn since.
    Region dirty;
    if (!bShownValid) {
        pixman_region32_union_rect(dirty.Get(), dirty.Get(), 0, 0, static_cast<unsigned>(iFrameWidth),
                                   static_cast<unsigned>(iFrameHeight));
    } else {
        const int columns = (iFrameWidth + kTile - 1) / kTile, rows = (iFrameHeight + kTile - 1) / kTile;
        vTileDrawn.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
        int drawnCount = 0;
        const pixman_box32_t* drawn = pixman_region32_rectangles(unsent.Get(), &drawnCount);
        for (int i = 0; i < drawnCount; ++i)
            for (int ty = drawn[i].y1 / kTile; ty <= (drawn[i].y2 - 1) / kTile; ++ty)
                for (int tx = drawn[i].x1 / kTile; tx <= (drawn[i].x2 - 1) / kTile; ++tx)
                    vTileDrawn[static_cast<size_t>(ty) * static_cast<size_t>(columns) + static_cast<size_t>(tx)] = 1;
        for (int row = 0; row < rows; ++row) {
            const int ty = row * kTile, th = std::min(kTile, iFrameHeight - ty);
            int runStart = -1;
            for (int column = 0; column <= columns; ++column) {
                const int tx = column * kTile;
                bool differs = false;
                if (column < columns && vTileDrawn[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)]) {
                    const int tw = std::min(kTile, iFrameWidth - tx);
                    for (int y = ty; y < ty + th && !differs; ++y) {
                        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) + static_cast<size_t>(tx);
                        if (std::memcmp(&vFrame[at], &vShown[at], static_cast<size_t>(tw) * 4) == 0)
                            continue;
                        for (int x = 0; x < tw && !differs; ++x)  // the unused top byte is no change
                            differs = ((vFrame[at + x] ^ vShown[at + x]) & kRgbMask) != 0;
                    }
                }
                if (differs && runStart < 0)
                    runStart = tx;
                if (!differs && runStart >= 0) {
                    pixman_region32_union_rect(dirty.Get(), dirty.Get(), runStart, ty,
                                               static_cast<unsigned>(std::min(tx, iFrameWidth) - runStart),
                                               static_cast<unsigned>(th));
                    runStart = -1;
                }
            }
        }
    }
    unsent.Clear();
    int boxCount = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(dirty.Get(), &boxCount);
    for (int i = 0; i < boxCount; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) + static_cast<size_t>(boxes[i].x1);
            std::memcpy(&vShown[at], &vFrame[at], static_cast<size_t>(boxes[i].x2 - boxes[i].x1) * 4);
        }
    bShownValid = true;

    // The window pixels those squares reach through the scaling (a frame pixel's
    // neighbours feed the filter), and the bars when the window is new.
    Region send;
    const double sx = static_cast<double>(box.w) / iFrameWidth, sy = static_cast<double>(box.h) / iFrameHeight;
    for (int i = 0; i < boxCount; ++i) {
        const int wx0 = std::max(box.x, box.x + static_cast<int>(std::floor((boxes[i].x1 - 1) * sx)) - 1);
        const int wy0 = std::max(box.y, box.y + static_cast<int>(std::floor((boxes[i].y1 - 1) * sy)) - 1);
        const int wx1 = std::min(box.x + box.w, box.x + static_cast<int>(std::ceil((boxes[i].x2 + 1) * sx)) + 1);
        const int wy1 = std::min(box.y + box.h, box.y + static_cast<int>(std::ceil((boxes[i].y2 + 1) * sy)) + 1);
        if (wx1 > wx0 && wy1 > wy0)
            pixman_region32_union_rect(send.Get(), send.Get(), wx0, wy0, static_cast<unsigned>(wx1 - wx0),
                                       static_cast<unsigned>(wy1 - wy0));
    }
    int sendCount = 0;
    const pixman_box32_t* sendBoxes = pixman_region32_rectangles(send.Get(), &sendCount);
    for (int i = 0; i < sendCount; ++i) {
        const pixman_box32_t& b = sendBoxes[i];
        pixman_image_composite32(PIXMAN_OP_SRC, frameSource.Get(), nullptr, window.Get(), b.x1 - box.x, b.y1 - box.y,
                                 0, 0, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
    }
    std::vector<SDL_Rect> rects;
    if (newSurface || lost) {
        // All of the window: its bars black, and every pixel sent again.
        if (newSurface) {
            LetterboxRect bars[4];
            const int count = LetterboxBars(surface->w, surface->h, box, bars);
            pixman_color_t black = Colour(0, 0, 0, 1);
            for (int i = 0; i < count; ++i) {
                pixman_box32_t bar = {bars[i].x, bars[i].y, bars[i].x + bars[i].w, bars[i].y + bars[i].h};
                pixman_image_fill_boxes(PIXMAN_OP_SRC, window.Get(), &black, 1, &bar);
            }
        }
        rects.push_back(SDL_Rect{0, 0, surface->w, surface->h});
    } else if (sendCount > kMaxWindowRects) {
        const pixman_box32_t* e = pixman_region32_extents(send.Get());
        rects.push_back(SDL_Rect{e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1});
    } else {
        for (int i = 0; i < sendCount; ++i) {
            const pixman_box32_t& b = sendBoxes[i];
            rects.push_back(SDL_Rect{b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1});
        }
    }
    if (rects.empty())
        return PresentResult::Ok;  // the frame changed where it shows no differently
    pacer.BeforePresent();
    SDL_UpdateWindowSurfaceRects(pWindow->pSdlWindow, rects.data(), static_cast<int>(rects.size()));
    pacer.AfterPresent();
    ++stats.iPresents;
    for (const SDL_Rect& r : rects)
        stats.iPresentedPixels += static_cast<long long>(r.w) * r.h;
    return PresentResult::Ok;
}

}  // namespace

std::unique_ptr<IRenderDevice> CreatePixmanRenderDevice(WindowHandle window, int frameWidth, int frameHeight)
{
    if (!window || !window->pSdlWindow || window->pGlContext || frameWidth <= 0 || frameHeight <= 0)
        return nullptr;
    auto device = std::make_unique<PixmanRenderDevice>(window, frameWidth, frameHeight);
    if (!device->Init())
        return nullptr;
    return device;
}

}  // namespace platform
