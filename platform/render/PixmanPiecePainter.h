#pragma once
// Pieces drawn into the pixman device's frame: each piece's fragment colour made from
// its texture, its vertex colour and the alpha stage, blended into the frame where the
// piece covers it, as the OpenGL device draws it.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/PixmanPiece.h"
#include "platform/render/PixmanShading.h"
#include "platform/render/PixmanTextures.h"
#include "platform/render/PixmanTypes.h"

namespace platform::pixman {

class PiecePainter {
public:
    // Draws into pixels: a width x height frame, rows from the top. False when pixman
    // cannot wrap them.
    bool Init(uint32_t* pixels, int width, int height);
    // Lets go of the images it keeps between pieces (at shutdown).
    void Release();

    // The pieces of record that reach damage drawn there; they are clipped to it when
    // clip is set, else damage is all of the frame. Returns the pixman draws it took.
    long Paint(const FrameRecord& record, const std::vector<Piece>& pieces, const Textures& textures, Region& damage,
               bool clip);

private:
    // A source, times the alpha of its mask, sampled from (x, y) on.
    struct Layer {
        pixman_image_t* source = nullptr;
        pixman_image_t* mask = nullptr;
        int x = 0;
        int y = 0;
    };
    // What the vertex colour adds to the blended colour, channels from 0 to 1.
    struct Tint {
        double red;
        double green;
        double blue;
        double alpha;
    };

    void DrawPiece(const DrawState& state, const Piece& piece, const Texture* texture);
    static Tint TintOf(uint32_t colour, const Shading& shading);
    // The texture as the shading samples it through the piece's texel map.
    Layer TextureLayer(const DrawState& state, const Piece& piece, const Texture& texture, const Shading& shading);
    void ApplyTint(const Tint& tint, pixman_op_t op, bool upright, int width, int height, Layer& layer);
    void Composite(const Layer& layer, pixman_op_t op, const Piece& piece, int width, int height);
    // The layer made into one image of the piece's size in a scratch image.
    Layer Bake(const Layer& layer, int width, int height);
    // Scratch image slot 0 or 1 of that size; its pixels are left as they were.
    pixman_image_t* Scratch(int slot, int width, int height);
    // A mask of one colour, multiplying channel by channel (component alpha) or by its alpha.
    pixman_image_t* SolidMask(double r, double g, double b, double a, bool channelwise);

    Image frame;
    long iDraws = 0;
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
};

}  // namespace platform::pixman
