/*
 * Draws recorded frames on the CPU into one pixel buffer and sends the window what came out
 * different. Execute has the record cut into pieces, paints those that reach the damage into
 * vFrame and adds that damage to drawn. Present hands vFrame and drawn to shown, which narrows
 * them to squares that differ from the window's picture, and windowSurface scales those squares
 * into SDL's surface and returns the rectangles to update. Texture changes first run the draws
 * already recorded, so that these sample the texels they were recorded with.
 */
#include "platform/render/PixmanRenderDevice.h"

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/PixmanFramePieces.h"
#include "platform/render/PixmanPiecePainter.h"
#include "platform/render/PixmanShownFrame.h"
#include "platform/render/PixmanTextures.h"
#include "platform/render/PixmanTypes.h"
#include "platform/render/PixmanWindowSurface.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

// A frame record is cut into pieces, the pieces that differ from the last frame's are
// drawn into the frame, and a present sends the window the squares of the frame that
// differ from what it shows.
class PixmanRenderDevice : public CollectingRenderDevice {
public:
    PixmanRenderDevice(Window* window, int frameWidth, int frameHeight)
        : CollectingRenderDevice(window, frameWidth, frameHeight)
    {
    }

    // The painter and the window surface both wrap vFrame's memory, so the vector gets its full
    // size first and must not be resized afterwards, or their images would point at freed pixels.
    bool Init()
    {
        // At the limit a row takes 8192 * 4 = 32768 bytes and the whole frame 256 MiB.
        constexpr int kMaxFrame = 8192;
        if (!pixman::WindowSurface::Prepare(pWindow->pSdlWindow) || iFrameWidth > kMaxFrame ||
            iFrameHeight > kMaxFrame)
            return false;
        vFrame.assign(static_cast<size_t>(iFrameWidth) * static_cast<size_t>(iFrameHeight), 0);
        shown.Init(iFrameWidth, iFrameHeight);
        return painter.Init(vFrame.data(), iFrameWidth, iFrameHeight) &&
               windowSurface.Init(vFrame.data(), iFrameWidth, iFrameHeight);
    }

    ~PixmanRenderDevice() override = default;

    // Detach drops the image laid over SDL's surface pixels; vFrame and the image that reads it
    // stay until the device is destroyed.
    void Shutdown() override
    {
        DropFrames();
        textures.Clear();
        windowSurface.Detach();
        painter.Release();
    }

    TextureId CreateTexture(int width, int height) override { return textures.Create(width, height); }

    bool LoadTextureFromMemory(TextureId id, const uint8_t* pixels, int bytesPerPixel, int pitch, int width,
                               int height) override
    {
        // A refused load returns before anything is run or forgotten, so the recorded draws and
        // the last frame stay as they were.
        pixman::Texture* texture = textures.Find(id);
        if (!texture || !TexelsReadable(pixels, bytesPerPixel, pitch, width, height))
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

protected:
    bool HasTexture(TextureId id) const override { return textures.Find(id) != nullptr; }

    void ReadFrame(uint8_t* rgb) override
    {
        // The rows go out from the bottom, as GL reads them back: in a frame 480 rows high, y = 0
        // copies row 479. The output is packed red, green, blue with no padding, so rgb needs
        // width * height * 3 bytes.
        for (int y = 0; y < iFrameHeight; ++y) {
            const uint32_t* row = &vFrame[static_cast<size_t>(iFrameHeight - 1 - y) * static_cast<size_t>(iFrameWidth)];
            uint8_t* d = rgb + static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) * 3;
            for (int x = 0; x < iFrameWidth; ++x) {
                d[x * 3] = static_cast<uint8_t>(row[x] >> 16);
                d[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
                d[x * 3 + 2] = static_cast<uint8_t>(row[x]);
            }
        }
    }

    void Execute(const FrameRecord& record, const FrameRecord* previous) override
    {
        pixman::Region damage;
        // The result tells the painter whether to clip to damage. Empty damage means the frame
        // already holds this picture, and nothing is painted or marked as drawn.
        const bool partial = pieces.Take(record, previous, textures, damage);
        if (damage.Empty())
            return;
        // Several records can run between two presents, so the damage is gathered here rather than
        // replaced.
        drawn.Add(damage);
        stats.iDrawCalls += painter.Paint(record, pieces.Held(), textures, damage, partial);
    }

private:
    // Declared before painter and windowSurface, so it is destroyed after the images that wrap its
    // pixels.
    std::vector<uint32_t> vFrame;  // what the device draws into, rows from the top
    pixman::Textures textures;
    pixman::FramePieces pieces{iFrameWidth, iFrameHeight};
    pixman::PiecePainter painter;
    pixman::Region drawn;  // frame pixels drawn since the window last got them
    pixman::ShownFrame shown;
    pixman::WindowSurface windowSurface;
};

PresentResult PixmanRenderDevice::Present()
{
    EndOpenScene();
    const bool changed = TakeFrameChanged();
    // SDL may replace the surface when the window changes size, so it is fetched again for each
    // present rather than kept.
    SDL_Surface* surface = SDL_GetWindowSurface(pWindow->pSdlWindow);
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return PresentResult::Ok;
    const bool lost = WindowLost(surface->w, surface->h);
    const bool newSurface = windowSurface.IsNew(surface);
    if (newSurface) {
        if (!windowSurface.Attach(surface))
            return PresentResult::Ok;
        // A new surface holds none of the earlier picture; forgetting it makes TakeChanges hand
        // over the whole frame.
        shown.Forget();
    }
    if (!changed && !lost && shown.Valid())
        return PresentResult::Ok;
    pixman::Region squares;
    // TakeChanges reads drawn, so drawn is cleared only after it. A present that returns earlier
    // leaves drawn filled for the next one.
    shown.TakeChanges(vFrame, drawn, squares);
    drawn.Clear();
    // When only the window's content was lost, the surface memory still holds the picture: few or
    // no squares are redrawn, but the full window is sent.
    const std::vector<SDL_Rect> rects = windowSurface.Draw(squares, newSurface || lost);
    if (rects.empty())
        return PresentResult::Ok;  // the frame changed where it shows no differently
    // The pacer is reached only when there is something to send, so a present without changes does
    // not go through it.
    pacer.BeforePresent();
    SDL_UpdateWindowSurfaceRects(pWindow->pSdlWindow, rects.data(), static_cast<int>(rects.size()));
    pacer.AfterPresent();
    ++stats.iPresents;
    for (const SDL_Rect& r : rects)
        stats.iPresentedPixels += static_cast<long long>(r.w) * r.h;
    return PresentResult::Ok;
}

}  // namespace

// A window that holds a GL context is refused, and a device whose Init fails is destroyed here, so
// the caller gets either a working device or null.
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
