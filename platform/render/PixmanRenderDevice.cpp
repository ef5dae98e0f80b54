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
#include "platform/render/PixmanTextures.h"
#include "platform/render/PixmanTypes.h"
#include "platform/window/Window.h"

namespace platform {

namespace {

using pixman::Colour;
using pixman::Fixed;
using pixman::Image;
using pixman::Region;
using pixman::Texture;

// The frame is compared with the one shown in squares of this many pixels.
constexpr int kTile = 16;
// A frame redraws at most this many rectangles of pieces that changed; more become one.
constexpr size_t kMaxDamageRects = 16;
// More changed window rectangles than this go as the one rectangle around them.
constexpr int kMaxWindowRects = 64;
// Texture coordinates this close to a texel centre sample it alone, as GL does.
constexpr double kTexelExact = 1.0 / 512.0;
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

// How a draw's fragment colour is made and blended, in pixman's terms. The colour is
// the texture's modulated by the vertex colour; its alpha is the texture's and/or the
// vertex alpha as the alpha stage says; blending weighs it as the factors say.
struct Shading {
    pixman_op_t op = PIXMAN_OP_SRC;
    bool premultiply = false;  // source factor: the fragment's alpha
    bool zeroSource = false;   // source factor: zero
    bool textureAlpha = false;  // the texture's alpha counts in the fragment's
    int diffuseAlphas = 0;      // times the vertex alpha counts (0 to 2)
};

// The alpha stage as GL runs it: modulate multiplies its two arguments, everything
// else selects the first; an argument is the texture or the vertex colour.
Shading Shade(const DrawState& s, bool textured)
{
    Shading shading;
    if (!textured) {
        shading.diffuseAlphas = 1;  // without a texture the vertex colour is used as it is
    } else {
        auto count = [&](int arg) {
            if (arg == kArgTexture)
                shading.textureAlpha = true;
            else
                ++shading.diffuseAlphas;
        };
        count(s.alphaArg1);
        if (s.alphaOp == kOpModulate)
            count(s.alphaArg2);
    }
    if (!s.blend) {
        shading.op = PIXMAN_OP_SRC;
        return shading;
    }
    // Factors the device does not know count as one, as in the OpenGL device.
    auto known = [](int factor) {
        return factor == kBlendZero || factor == kBlendSrcAlpha || factor == kBlendInvSrcAlpha ? factor : kBlendOne;
    };
    const int src = known(s.srcBlend), dest = known(s.destBlend);
    shading.zeroSource = src == kBlendZero;
    shading.premultiply = src == kBlendSrcAlpha || src == kBlendInvSrcAlpha;  // the inverse is not drawn exactly
    switch (dest) {
    case kBlendZero: shading.op = PIXMAN_OP_SRC; break;
    case kBlendOne: shading.op = PIXMAN_OP_ADD; break;
    default: shading.op = PIXMAN_OP_OVER; break;  // the inverse source alpha; the source alpha itself is not drawn exactly
    }
    if (shading.zeroSource && dest == kBlendInvSrcAlpha)
        shading.op = PIXMAN_OP_OUT_REVERSE;
    return shading;
}

// A corner of a draw: where it lands in the frame (pixman's pixel space, centres at
// +0.5) and its texture coordinates in texels.
struct Corner {
    double x;
    double y;
    double u;
    double v;
};

// The affine map from frame positions to texel positions of a triangle.
struct TexelMap {
    double m[2][3] = {};

    bool From(const Corner& a, const Corner& b, const Corner& c)
    {
        const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(det) < 1e-9)
            return false;
        const double au[2] = {a.u, a.v}, bu[2] = {b.u, b.v}, cu[2] = {c.u, c.v};
        for (int i = 0; i < 2; ++i) {
            m[i][0] = ((bu[i] - au[i]) * (c.y - a.y) - (cu[i] - au[i]) * (b.y - a.y)) / det;
            m[i][1] = ((cu[i] - au[i]) * (b.x - a.x) - (bu[i] - au[i]) * (c.x - a.x)) / det;
            m[i][2] = au[i] - m[i][0] * a.x - m[i][1] * a.y;
        }
        return true;
    }
    bool Maps(const Corner& p) const
    {
        return std::fabs(m[0][0] * p.x + m[0][1] * p.y + m[0][2] - p.u) < 1e-3 &&
               std::fabs(m[1][0] * p.x + m[1][1] * p.y + m[1][2] - p.v) < 1e-3;
    }
    // A shift by whole texels, each pixel centre on a texel centre: sampled without filtering.
    bool TexelExact(int& dx, int& dy) const
    {
        if (std::fabs(m[0][0] - 1.0) > 1e-5 || std::fabs(m[1][1] - 1.0) > 1e-5 || std::fabs(m[0][1]) > 1e-5 ||
            std::fabs(m[1][0]) > 1e-5)
            return false;
        const double rx = std::round(m[0][2]), ry = std::round(m[1][2]);
        if (std::fabs(m[0][2] - rx) > kTexelExact || std::fabs(m[1][2] - ry) > kTexelExact)
            return false;
        dx = static_cast<int>(rx);
        dy = static_cast<int>(ry);
        return true;
    }
    // Texels per pixel along the larger axis: above 1 the texture is minified.
    double Scale() const
    {
        return std::max(std::hypot(m[0][0], m[1][0]), std::hypot(m[0][1], m[1][1]));
    }
};

// Where a piece of a draw covers the frame: a rectangle of pixels, or triangles.
struct Coverage {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    std::vector<pixman_triangle_t> triangles;  // empty for a rectangle
};

bool SameVertex(const RenderVertex& a, const RenderVertex& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One piece of a frame: its clear, or a quad or a triangle of one of its draws, with
// the frame pixels it may touch.
struct Piece {
    bool clear = false;
    uint32_t clearColour = 0;
    int32_t state = 0;  // into the frame record
    int32_t first = 0;  // its vertices in the frame record
    int32_t count = 0;
    uint32_t colour = 0;
    TexelMap map;
    Coverage coverage;
    pixman_box32_t box{};  // within the frame; empty when it touches nothing
};

// Whether two pieces, each of its own frame record, draw the same pixels.
bool SamePiece(const Piece& a, const FrameRecord& ra, const Piece& b, const FrameRecord& rb)
{
    if (a.clear || b.clear)
        return a.clear == b.clear && a.clearColour == b.clearColour;
    return a.count == b.count &&
           std::memcmp(&ra.states[static_cast<size_t>(a.state)], &rb.states[static_cast<size_t>(b.state)],
                       sizeof(DrawState)) == 0 &&
           std::memcmp(&ra.vertices[static_cast<size_t>(a.first)], &rb.vertices[static_cast<size_t>(b.first)],
                       static_cast<size_t>(a.count) * sizeof(RenderVertex)) == 0;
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
        frame = Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, iFrameWidth, iFrameHeight, vFrame.data(),
                                               iFrameWidth * 4));
        frameSource = Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, iFrameWidth, iFrameHeight, vFrame.data(),
                                                     iFrameWidth * 4));
        return frame && frameSource;
    }

    ~PixmanRenderDevice() override = default;

    void Shutdown() override
    {
        DropFrames();
        textures.Clear();
        window.Reset();
        for (SolidImage& s : aSolid)
            s.image.Reset();
        for (ScratchImage& s : aScratch)
            s = ScratchImage{};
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
        vNewPieces.clear();
        for (const FrameCommand& command : record.commands) {
            if (!command.isDraw) {
                if (command.clearFlags & kClearTarget) {  // no depth buffer: draws never test depth
                    Piece clear;
                    clear.clear = true;
                    clear.clearColour = command.clearColour;
                    clear.box = {0, 0, iFrameWidth, iFrameHeight};
                    vNewPieces.push_back(std::move(clear));
                }
                continue;
            }
            AddPieces(record, command);
        }
        const bool partial = previous && bPiecesValid && previous->StartsWithClear() && record.StartsWithClear();
        vDamage.clear();
        if (partial) {
            const size_t count = std::max(vPieces.size(), vNewPieces.size());
            for (size_t i = 0; i < count; ++i) {
                const bool old = i < vPieces.size(), now = i < vNewPieces.size();
                if (old && now && SamePiece(vPieces[i], *previous, vNewPieces[i], record))
                    continue;
                for (const Piece* changed : {old ? &vPieces[i] : nullptr, now ? &vNewPieces[i] : nullptr})
                    if (changed && changed->box.x2 > changed->box.x1)
                        vDamage.push_back(changed->box);
            }
        } else {
            vDamage.push_back({0, 0, iFrameWidth, iFrameHeight});
        }
        std::swap(vPieces, vNewPieces);
        bPiecesValid = true;
        if (vDamage.empty())
            return;
        // Clipping every draw to many rectangles costs more than it saves: then the
        // rectangle around them all.
        Region damage;
        if (vDamage.size() > kMaxDamageRects) {
            pixman_box32_t around = vDamage.front();
            for (const pixman_box32_t& b : vDamage)
                around = {std::min(around.x1, b.x1), std::min(around.y1, b.y1), std::max(around.x2, b.x2),
                          std::max(around.y2, b.y2)};
            damage.Add(around);
        } else {
            for (const pixman_box32_t& b : vDamage)
                damage.Add(b);
        }
        pixman_region32_union(unsent.Get(), unsent.Get(), damage.Get());
        if (partial)
            pixman_image_set_clip_region32(frame.Get(), damage.Get());
        for (const Piece& piece : vPieces) {
            if (partial && pixman_region32_contains_rectangle(damage.Get(), &piece.box) == PIXMAN_REGION_OUT)
                continue;
            if (piece.clear) {
                const uint32_t c = piece.clearColour;
                pixman_color_t colour =
                    Colour(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1.0);
                int count = 0;
                const pixman_box32_t* boxes = pixman_region32_rectangles(damage.Get(), &count);
                pixman_image_fill_boxes(PIXMAN_OP_SRC, frame.Get(), &colour, count, boxes);
                continue;
            }
            DrawPiece(record.states[static_cast<size_t>(piece.state)], piece);
        }
        pixman_image_set_clip_region32(frame.Get(), nullptr);
    }

private:
    // The pieces of one draw command into vNewPieces.
    void AddPieces(const FrameRecord& record, const FrameCommand& command);
    void DrawPiece(const DrawState& state, const Piece& piece);
    // A mask of one colour, multiplying channel by channel (component alpha) or by its alpha.
    pixman_image_t* SolidMask(double r, double g, double b, double a, bool channelwise);
    // A source, times the alpha of its mask, sampled from (x, y) on.
    struct Layer {
        pixman_image_t* source = nullptr;
        pixman_image_t* mask = nullptr;
        int x = 0;
        int y = 0;
    };
    // The layer made into one image of the piece's size in a scratch image.
    Layer Bake(const Layer& layer, int width, int height);
    // Scratch image slot 0 or 1 of that size; its pixels are left as they were.
    pixman_image_t* Scratch(int slot, int width, int height);
    bool Culled(const Corner& a, const Corner& b, const Corner& c) const;

    std::vector<uint32_t> vFrame;  // what the device draws into, rows from the top
    std::vector<uint32_t> vShown;  // the frame as the window shows it
    Image frame;
    Image frameSource;  // the same pixels, for scaling into the window
    pixman::Textures textures;

    std::vector<Piece> vPieces;  // of the frame the target holds
    std::vector<Piece> vNewPieces;
    bool bPiecesValid = false;
    std::vector<Corner> vCorners;  // of the draw being cut into pieces
    std::vector<pixman_box32_t> vDamage;
    Region unsent;                 // frame pixels drawn since the window last got them
    std::vector<uint8_t> vTileDrawn;

    struct ScratchImage {
        std::vector<uint32_t> pixels;
        Image image;
        int width = 0;
        int height = 0;
    };
    ScratchImage aScratch[2];
    struct SolidImage {
        Image image;
        pixman_color_t colour{};
    };
    SolidImage aSolid[2];

    SDL_Surface* pSurface = nullptr;  // the window surface the window image draws into
    void* pSurfacePixels = nullptr;
    int iSurfaceWidth = 0;
    int iSurfaceHeight = 0;
    int iSurfacePitch = 0;
    Image window;
    LetterboxRect box;
    bool bShownValid = false;
};

// GL keeps the triangles wound counter-clockwise on the screen and culls the others.
bool PixmanRenderDevice::Culled(const Corner& a, const Corner& b, const Corner& c) const
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) > 0.0;
}

pixman_image_t* PixmanRenderDevice::SolidMask(double r, double g, double b, double a, bool channelwise)
{
    pixman_color_t colour = Colour(r, g, b, a);
    SolidImage& solid = aSolid[channelwise ? 1 : 0];
    if (!solid.image || std::memcmp(&colour, &solid.colour, sizeof colour) != 0) {
        solid.image = Image(pixman_image_create_solid_fill(&colour));
        if (solid.image && channelwise)
            pixman_image_set_component_alpha(solid.image.Get(), 1);
        solid.colour = colour;
    }
    return solid.image.Get();
}

pixman_image_t* PixmanRenderDevice::Scratch(int slot, int width, int height)
{
    ScratchImage& s = aScratch[slot];
    if (width != s.width || height != s.height || !s.image) {
        const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (s.pixels.size() < need)
            s.pixels.resize(need);
        s.image = Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, s.pixels.data(), width * 4));
        s.width = width;
        s.height = height;
    }
    return s.image.Get();
}

// A run of triangles in one state: pairs that make a parallelogram with one texture
// mapping are one piece, an upright one a rectangle of pixels.
void PixmanRenderDevice::AddPieces(const FrameRecord& record, const FrameCommand& command)
{
    const DrawState& state = record.states[static_cast<size_t>(command.state)];
    const Texture* texture = textures.Find(state.texture);
    const RenderVertex* vertices = &record.vertices[static_cast<size_t>(command.first)];
    const int count = command.count;
    // Every corner where it lands, in double precision so that corners on the pixel
    // grid stay on it. Pixel centres sit half a pixel further on in the frame than in
    // the drawing layer.
    vCorners.resize(static_cast<size_t>(count));
    double m[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = static_cast<double>(state.projection.m[i][j]);
    for (int i = 0; i < count; ++i) {
        const RenderVertex& v = vertices[i];
        const double p[4] = {static_cast<double>(v.x) + 0.5, static_cast<double>(v.y) + 0.5, static_cast<double>(v.z), 1.0};
        double clip[4];
        for (int j = 0; j < 4; ++j)
            clip[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + p[3] * m[3][j];
        const double w = clip[3] != 0.0 ? clip[3] : 1.0;
        Corner& c = vCorners[static_cast<size_t>(i)];
        c.x = (clip[0] / w + 1.0) * 0.5 * iFrameWidth;
        c.y = (1.0 - clip[1] / w) * 0.5 * iFrameHeight;  // rows from the top
        c.u = texture ? static_cast<double>(v.u) * texture->width : 0.0;
        c.v = texture ? static_cast<double>(v.v) * texture->height : 0.0;
    }
    const auto clipped = [this](int x0, int y0, int x1, int y1) {
        pixman_box32_t box = {std::max(x0, 0), std::max(y0, 0), std::min(x1, iFrameWidth), std::min(y1, iFrameHeight)};
        if (box.x2 <= box.x1 || box.y2 <= box.y1)
            box = {0, 0, 0, 0};
        return box;
    };
    for (int t = 0; t + 2 < count; t += 3) {
        const RenderVertex* a = vertices + t;
        const Corner* c = &vCorners[static_cast<size_t>(t)];
        if (state.cullFace && Culled(c[0], c[1], c[2]))
            continue;
        Piece piece;
        piece.state = command.state;
        piece.first = command.first + t;
        piece.count = 3;
        piece.colour = a[0].colour;
        if (!piece.map.From(c[0], c[1], c[2]))
            continue;  // no area
        // The next triangle, when it shares an edge with this one and completes it to a
        // parallelogram of the same colour and texture mapping.
        bool pair = false;
        const Corner* d = t + 5 < count ? c + 3 : nullptr;
        if (d) {
            const RenderVertex* b = a + 3;
            int shared[3] = {-1, -1, -1};  // for each of b's corners, the corner of a it repeats
            int sharedCount = 0, lone = -1;
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    if (SameVertex(b[i], a[j]))
                        shared[i] = j;
                if (shared[i] >= 0)
                    ++sharedCount;
                else
                    lone = i;
            }
            const uint32_t colour = piece.colour;
            const bool sameColour = a[1].colour == colour && a[2].colour == colour && b[0].colour == colour &&
                                    b[1].colour == colour && b[2].colour == colour;
            if (sharedCount == 2 && sameColour) {
                const Corner& fourth = d[lone];
                const Corner& o = c[3 - shared[(lone + 1) % 3] - shared[(lone + 2) % 3]];  // a's corner off the edge
                const Corner& e1 = c[shared[(lone + 1) % 3]];
                const Corner& e2 = c[shared[(lone + 2) % 3]];
                const bool parallelogram = std::fabs(o.x + fourth.x - e1.x - e2.x) < 1e-4 &&
                                           std::fabs(o.y + fourth.y - e1.y - e2.y) < 1e-4;
                const bool kept = !(state.cullFace && Culled(d[0], d[1], d[2]));
                pair = parallelogram && kept && piece.map.Maps(fourth);
            }
        }
        double minX = std::min({c[0].x, c[1].x, c[2].x}), maxX = std::max({c[0].x, c[1].x, c[2].x});
        double minY = std::min({c[0].y, c[1].y, c[2].y}), maxY = std::max({c[0].y, c[1].y, c[2].y});
        if (pair) {
            piece.count = 6;
            t += 3;
            bool upright = true;
            for (int i = 0; i < 6; ++i) {
                const Corner& p = c[i];
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            for (int i = 0; i < 6; ++i) {
                const Corner& p = c[i];
                upright = upright && (std::fabs(p.x - minX) < 1e-6 || std::fabs(p.x - maxX) < 1e-6) &&
                          (std::fabs(p.y - minY) < 1e-6 || std::fabs(p.y - maxY) < 1e-6);
            }
            if (upright) {
                // The pixels whose centres lie inside, as GL decides ties: the left and
                // the bottom edge belong to the quad, the right and the top do not.
                Coverage& r = piece.coverage;
                r.x0 = static_cast<int>(std::ceil(minX - 0.5));
                r.x1 = static_cast<int>(std::ceil(maxX - 0.5));
                r.y0 = static_cast<int>(std::floor(minY - 0.5)) + 1;
                r.y1 = static_cast<int>(std::floor(maxY - 0.5)) + 1;
                piece.box = clipped(r.x0, r.y0, r.x1, r.y1);
                vNewPieces.push_back(std::move(piece));
                continue;
            }
        }
        auto add = [&](const Corner* p) {
            // A hair lower, so that the rows pixman's rule takes on ties are GL's.
            const pixman_fixed_t down = pixman_fixed_e;
            piece.coverage.triangles.push_back({{Fixed(p[0].x), Fixed(p[0].y) + down},
                                                {Fixed(p[1].x), Fixed(p[1].y) + down},
                                                {Fixed(p[2].x), Fixed(p[2].y) + down}});
        };
        add(c);
        if (pair)
            add(d);
        Coverage& r = piece.coverage;
        r.x0 = static_cast<int>(std::floor(minX));
        r.y0 = static_cast<int>(std::floor(minY));
        r.x1 = static_cast<int>(std::ceil(maxX)) + 1;
        r.y1 = static_cast<int>(std::ceil(maxY)) + 1;
        piece.box = clipped(r.x0, r.y0, r.x1, r.y1);
        vNewPieces.push_back(std::move(piece));
    }
}

// One piece: the fragment colour made from the texture, the vertex colour and the
// alpha stage, blended into the frame where the piece covers it.
void PixmanRenderDevice::DrawPiece(const DrawState& state, const Piece& piece)
{
    const int x0 = piece.box.x1, y0 = piece.box.y1;
    const int w = piece.box.x2 - x0, h = piece.box.y2 - y0;
    if (w <= 0 || h <= 0)
        return;
    const Texture* texture = textures.Find(state.texture);
    const uint32_t colour = piece.colour;
    const TexelMap& map = piece.map;
    const Coverage& coverage = piece.coverage;
    const Shading shading = Shade(state, texture != nullptr);
    double alpha = 1.0;  // of the vertex colour, as often as it counts
    for (int i = 0; i < shading.diffuseAlphas; ++i)
        alpha *= ((colour >> 24) & 0xFF) / 255.0;
    // The vertex colour's part of the blended colour: its colour times the source
    // factor, and its alpha.
    const double k = shading.zeroSource ? 0.0 : shading.premultiply ? alpha : 1.0;
    double tint[4] = {((colour >> 16) & 0xFF) / 255.0 * k, ((colour >> 8) & 0xFF) / 255.0 * k,
                      (colour & 0xFF) / 255.0 * k, alpha};

    // The untinted colour: a source, times the alpha of a mask when there is one, both
    // sampled at the frame's pixel centres from (srcX, srcY) on.
    Layer layer;
    layer.x = x0;
    layer.y = y0;
    Image solid;
    if (!texture) {
        pixman_color_t fill = Colour(tint[0], tint[1], tint[2], tint[3]);
        solid = Image(pixman_image_create_solid_fill(&fill));
        layer.source = solid.Get();
        tint[0] = tint[1] = tint[2] = tint[3] = 1.0;
    } else {
        int dx = 0, dy = 0;
        const bool exact = map.TexelExact(dx, dy);
        const int filter = map.Scale() > 1.0 ? state.params.minFilter : state.params.magFilter;
        const bool filtered = !exact && filter == kFilterLinear;
        if (!shading.textureAlpha) {
            layer.source = texture->colour.Get();
        } else if (!shading.premultiply || shading.zeroSource) {
            layer.source = texture->straightView.Get();  // colour and alpha filtered apart, as GL does
        } else if (!filtered) {
            layer.source = texture->premultipliedView.Get();
        } else {
            // GL filters colour and alpha apart and multiplies them after: the colour,
            // masked by the alpha, both filtered.
            layer.source = texture->colour.Get();
            layer.mask = texture->straightView.Get();
        }
        const pixman_repeat_t repeat =
            state.params.addressU == kAddressClamp && state.params.addressV == kAddressClamp ? PIXMAN_REPEAT_PAD
                                                                                             : PIXMAN_REPEAT_NORMAL;
        for (pixman_image_t* image : {layer.source, layer.mask}) {
            if (!image)
                continue;
            pixman_image_set_repeat(image, repeat);
            if (exact) {
                pixman_image_set_transform(image, nullptr);
                pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
            } else {
                pixman_transform_t transform = {{{Fixed(map.m[0][0]), Fixed(map.m[0][1]), Fixed(map.m[0][2])},
                                                 {Fixed(map.m[1][0]), Fixed(map.m[1][1]), Fixed(map.m[1][2])},
                                                 {0, 0, pixman_fixed_1}}};
                pixman_image_set_transform(image, &transform);
                pixman_image_set_filter(image, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
            }
        }
        if (exact) {
            layer.x = x0 + dx;
            layer.y = y0 + dy;
        }
    }

    // The tint. One of the same value in every channel is an alpha mask; a coloured one
    // multiplies channel by channel, which pixman's component alpha does only where the
    // operator has no term weighed by the source's alpha (copy and add): elsewhere the
    // tinted colour is made first.
    const bool white = tint[0] == 1.0 && tint[1] == 1.0 && tint[2] == 1.0 && tint[3] == 1.0;
    const bool uniform = tint[0] == tint[3] && tint[1] == tint[3] && tint[2] == tint[3];
    const bool channelwise = shading.op == PIXMAN_OP_SRC || shading.op == PIXMAN_OP_ADD;
    const bool upright = coverage.triangles.empty();
    if (!white) {
        if (layer.mask)
            layer = Bake(layer, w, h);
        if (uniform) {
            layer.mask = SolidMask(tint[3], tint[3], tint[3], tint[3], false);
        } else {
            layer.mask = SolidMask(tint[0], tint[1], tint[2], tint[3], true);
            if (!(channelwise && upright))
                layer = Bake(layer, w, h);
        }
    }
    if (upright) {
        pixman_image_composite32(shading.op, layer.source, layer.mask, frame.Get(), layer.x, layer.y, layer.x,
                                 layer.y, x0, y0, w, h);
        ++stats.iDrawCalls;
        return;
    }
    if (layer.mask)
        layer = Bake(layer, w, h);
    if (!layer.source)
        return;
    // The layer lies over the piece's rectangle from (layer.x, layer.y) on; the
    // triangles are in frame coordinates.
    pixman_composite_triangles(shading.op, layer.source, frame.Get(), PIXMAN_a1, layer.x - x0, layer.y - y0, 0, 0,
                               static_cast<int>(coverage.triangles.size()), coverage.triangles.data());
    ++stats.iDrawCalls;
}

PixmanRenderDevice::Layer PixmanRenderDevice::Bake(const Layer& layer, int width, int height)
{
    const int slot = layer.source == aScratch[0].image.Get() || layer.mask == aScratch[0].image.Get() ? 1 : 0;
    Layer baked;
    baked.source = Scratch(slot, width, height);
    if (!baked.source || !layer.source)
        return Layer{};
    pixman_image_composite32(PIXMAN_OP_SRC, layer.source, layer.mask, baked.source, layer.x, layer.y, layer.x,
                             layer.y, 0, 0, width, height);
    ++stats.iDrawCalls;
    return baked;
}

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
