/*
 * Paints a frame's pieces in order into the caller's pixels through pixman, limited to the damaged
 * region when asked. Each textured or plain piece becomes a layer, a source with an optional mask
 * and a start position, which is then tinted by the vertex colour and composited over the piece's
 * rectangle or triangles. pixman takes one mask per composite, so a layer that needs a second one
 * is first baked into a scratch image. Init must come before Paint, and the scratch and solid
 * images are kept from piece to piece.
 */
#include "platform/render/PixmanPiecePainter.h"

#include <cstring>

namespace platform::pixman {

namespace {

// A clear colour: 0x..RRGGBB, opaque.
pixman_color_t ClearColour(uint32_t c)
{
    // 0x00FF8000 gives red 1.0, green 0.502 and blue 0.
    return Colour(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, 1.0);
}

// How a texture image is sampled: texel for pixel when there is no map, else through
// it, with or without filtering.
void SetSampling(pixman_image_t* image, pixman_repeat_t repeat, const TexelMap* map, bool filtered)
{
    // These settings stay on the image, and pieces share texture images, so each one is set anew,
    // the null transform included.
    pixman_image_set_repeat(image, repeat);
    if (!map) {
        pixman_image_set_transform(image, nullptr);
        pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        return;
    }
    // pixman also puts pixel centres at +0.5, so the map's coefficients go in unchanged.
    const auto& m = map->m;
    pixman_transform_t transform = {{{Fixed(m[0][0]), Fixed(m[0][1]), Fixed(m[0][2])},
                                     {Fixed(m[1][0]), Fixed(m[1][1]), Fixed(m[1][2])},
                                     {0, 0, pixman_fixed_1}}};
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, filtered ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
}

}  // namespace

bool PiecePainter::Init(uint32_t* pixels, int width, int height)
{
    // The image only wraps the pixels: they remain the caller's and must outlive it. The last
    // argument is the row length in bytes, four for each pixel.
    frame = Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, pixels, width * 4));
    return static_cast<bool>(frame);
}

void PiecePainter::Release()
{
    // The remembered colour can stay, since SolidMask makes a new image whenever there is none.
    for (SolidImage& s : aSolid)
        s.image.Reset();
    for (ScratchImage& s : aScratch)
        s = ScratchImage{};
}

long PiecePainter::Paint(const FrameRecord& record, const std::vector<Piece>& pieces, const Textures& textures,
                         Region& damage, bool clip)
{
    iDraws = 0;
    if (clip)
        pixman_image_set_clip_region32(frame.Get(), damage.Get());
    for (const Piece& piece : pieces) {
        // A piece only partly inside the damage is drawn with its full box, and the clip region
        // cuts it.
        if (clip && pixman_region32_contains_rectangle(damage.Get(), &piece.box) == PIXMAN_REGION_OUT)
            continue;
        if (piece.clear) {
            const pixman_color_t colour = ClearColour(piece.clearColour);
            int count = 0;
            // A clear spans the frame, so filling the damage is enough. Without clipping, damage
            // must therefore hold the whole frame.
            const pixman_box32_t* boxes = damage.Boxes(count);
            pixman_image_fill_boxes(PIXMAN_OP_SRC, frame.Get(), &colour, count, boxes);
            continue;
        }
        const DrawState& state = record.states[static_cast<size_t>(piece.state)];
        DrawPiece(state, piece, textures.Find(state.texture));
    }
    // The frame image lives on between calls; a clip left on it would limit a later unclipped
    // Paint.
    pixman_image_set_clip_region32(frame.Get(), nullptr);
    return iDraws;
}

void PiecePainter::DrawPiece(const DrawState& state, const Piece& piece, const Texture* texture)
{
    // Clipped gives a piece outside the frame an empty box, and it ends here.
    const int w = piece.box.x2 - piece.box.x1, h = piece.box.y2 - piece.box.y1;
    if (w <= 0 || h <= 0)
        return;
    const Shading shading = Shade(state, texture != nullptr);
    Tint tint = TintOf(piece.colour, shading);
    // The untinted colour, sampled at the frame's pixel centres.
    Layer layer;
    // A layer holds bare image pointers, so this owner is declared outside the branch to live
    // until Composite is done.
    Image solid;
    if (texture) {
        layer = TextureLayer(state, piece, *texture, shading);
    } else {
        // The vertex colour is all of it.
        const pixman_color_t fill = Colour(tint.red, tint.green, tint.blue, tint.alpha);
        solid = Image(pixman_image_create_solid_fill(&fill));
        layer = Layer{solid.Get(), nullptr, piece.box.x1, piece.box.y1};
        // The fill already carries the tint; white keeps ApplyTint from multiplying it in again.
        tint = Tint{1.0, 1.0, 1.0, 1.0};
    }
    ApplyTint(tint, shading.op, piece.coverage.triangles.empty(), w, h, layer);
    Composite(layer, shading.op, piece, w, h);
}

// The vertex colour times the source factor, and its alpha as often as it counts.
PiecePainter::Tint PiecePainter::TintOf(uint32_t colour, const Shading& shading)
{
    // With alpha 0x80 counted twice this ends at 0.502 * 0.502 = 0.252; counted zero times it
    // stays 1.0.
    double alpha = 1.0;
    for (int i = 0; i < shading.diffuseAlphas; ++i)
        alpha *= ((colour >> 24) & 0xFF) / 255.0;
    // A zero source blackens the colour but leaves alpha as it is. When premultiplying, a full red
    // at alpha 0.252 becomes 0.252.
    const double k = shading.zeroSource ? 0.0 : shading.premultiply ? alpha : 1.0;
    return Tint{((colour >> 16) & 0xFF) / 255.0 * k, ((colour >> 8) & 0xFF) / 255.0 * k, (colour & 0xFF) / 255.0 * k,
                alpha};
}

PiecePainter::Layer PiecePainter::TextureLayer(const DrawState& state, const Piece& piece, const Texture& texture,
                                               const Shading& shading)
{
    // Starting at the piece's frame position makes the coordinates that pixman feeds through the
    // map frame positions, as TexelMap expects.
    Layer layer{nullptr, nullptr, piece.box.x1, piece.box.y1};
    int dx = 0, dy = 0;
    const bool exact = piece.map.TexelExact(dx, dy);
    const int filter = piece.map.Scale() > 1.0 ? state.params.minFilter : state.params.magFilter;
    // In an exact map each sample falls on a texel centre, where linear filtering would return
    // that texel anyway, so the cheaper nearest sampling serves.
    const bool filtered = !exact && filter == kFilterLinear;
    if (!shading.textureAlpha) {
        layer.source = texture.colour.Get();
    } else if (!shading.premultiply || shading.zeroSource) {
        layer.source = texture.straightView.Get();  // colour and alpha filtered apart, as GL does
    } else if (!filtered) {
        layer.source = texture.premultipliedView.Get();
    } else {
        // GL filters colour and alpha apart and multiplies them after: the colour,
        // masked by the alpha, both filtered.
        layer.source = texture.colour.Get();
        layer.mask = texture.straightView.Get();
    }
    const pixman_repeat_t repeat = state.params.addressU == kAddressClamp && state.params.addressV == kAddressClamp
                                       ? PIXMAN_REPEAT_PAD
                                       : PIXMAN_REPEAT_NORMAL;
    for (pixman_image_t* image : {layer.source, layer.mask})
        if (image)
            SetSampling(image, repeat, exact ? nullptr : &piece.map, filtered);
    // No transform is set in this case, so the shift moves the start instead: a box at x 100 with
    // dx -100 reads from texel column 0.
    if (exact) {
        layer.x += dx;
        layer.y += dy;
    }
    return layer;
}

// A tint of the same value in every channel is an alpha mask; a coloured one multiplies
// channel by channel, which pixman's component alpha does only where the operator has
// no term weighed by the source's alpha (copy and add): elsewhere the tinted colour is
// made first.
void PiecePainter::ApplyTint(const Tint& tint, pixman_op_t op, bool upright, int width, int height, Layer& layer)
{
    // The exact comparison works because a channel of 0xFF divides to precisely 1.0.
    const bool white = tint.red == 1.0 && tint.green == 1.0 && tint.blue == 1.0 && tint.alpha == 1.0;
    if (white)
        return;
    // The mask place is taken by the texture's alpha; baking multiplies that in and frees it for
    // the tint.
    if (layer.mask)
        layer = Bake(layer, width, height);
    // White vertices at alpha 0x80, premultiplied once, come here with 0.502 in all four channels.
    const bool uniform = tint.red == tint.alpha && tint.green == tint.alpha && tint.blue == tint.alpha;
    if (uniform) {
        layer.mask = SolidMask(tint.alpha, tint.alpha, tint.alpha, tint.alpha, false);
        return;
    }
    layer.mask = SolidMask(tint.red, tint.green, tint.blue, tint.alpha, true);
    const bool channelwise = op == PIXMAN_OP_SRC || op == PIXMAN_OP_ADD;
    // Triangles need the mask place for their own coverage, so they are baked whatever the
    // operator.
    if (!(channelwise && upright))
        layer = Bake(layer, width, height);
}

// Over the piece's rectangle, or within its triangles.
void PiecePainter::Composite(const Layer& layer, pixman_op_t op, const Piece& piece, int width, int height)
{
    const int x0 = piece.box.x1, y0 = piece.box.y1;
    const std::vector<pixman_triangle_t>& triangles = piece.coverage.triangles;
    if (triangles.empty()) {
        pixman_image_composite32(op, layer.source, layer.mask, frame.Get(), layer.x, layer.y, layer.x, layer.y, x0,
                                 y0, width, height);
        ++iDraws;
        return;
    }
    // Coverage takes the place of the mask below, so a mask still on the layer, such as a uniform
    // tint, is multiplied in first. PIXMAN_a1 counts a pixel wholly or not at all, which leaves no
    // half-covered seam along an edge two triangles share. With x0 at 100 and flat.x at 0 the
    // source offset is -100, and frame pixel 100 reads source pixel 0.
    const Layer flat = layer.mask ? Bake(layer, width, height) : layer;
    if (!flat.source)
        return;
    // The layer lies over the piece's rectangle from (flat.x, flat.y) on; the triangles
    // are in frame coordinates.
    pixman_composite_triangles(op, flat.source, frame.Get(), PIXMAN_a1, flat.x - x0, flat.y - y0, 0, 0,
                               static_cast<int>(triangles.size()), triangles.data());
    ++iDraws;
}

PiecePainter::Layer PiecePainter::Bake(const Layer& layer, int width, int height)
{
    // An image must not be read and written in one composite, so a layer that already reads slot 0
    // goes to slot 1. That happens when a filtered texture with an alpha mask is baked and then
    // baked again with its tint.
    const int slot = layer.source == aScratch[0].image.Get() || layer.mask == aScratch[0].image.Get() ? 1 : 0;
    Layer baked;
    baked.source = Scratch(slot, width, height);
    if (!baked.source || !layer.source)
        return Layer{};
    // The sampling set on the source is used up here: the result is one texel per pixel, its
    // corner at 0, 0 standing for the top left of the piece's box. Copying replaces whatever an
    // earlier piece left in the scratch image.
    pixman_image_composite32(PIXMAN_OP_SRC, layer.source, layer.mask, baked.source, layer.x, layer.y, layer.x,
                             layer.y, 0, 0, width, height);
    ++iDraws;
    return baked;
}

pixman_image_t* PiecePainter::Scratch(int slot, int width, int height)
{
    ScratchImage& s = aScratch[slot];
    if (width != s.width || height != s.height || !s.image) {
        const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
        // Storage only grows: 32 x 32 after 64 x 64 keeps the 4096 pixels and remakes just the
        // image. Growing may move the pixels, so the image must be made after it.
        if (s.pixels.size() < need)
            s.pixels.resize(need);
        s.image = Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, s.pixels.data(), width * 4));
        s.width = width;
        s.height = height;
    }
    return s.image.Get();
}

pixman_image_t* PiecePainter::SolidMask(double r, double g, double b, double a, bool channelwise)
{
    pixman_color_t colour = Colour(r, g, b, a);
    // Component alpha is a setting of the image, so each kind has its own. The returned image is
    // replaced once the same kind is asked for in another colour, so a layer must be used before
    // that.
    SolidImage& solid = aSolid[channelwise ? 1 : 0];
    if (!solid.image || std::memcmp(&colour, &solid.colour, sizeof colour) != 0) {
        solid.image = Image(pixman_image_create_solid_fill(&colour));
        if (solid.image && channelwise)
            pixman_image_set_component_alpha(solid.image.Get(), 1);
        solid.colour = colour;
    }
    return solid.image.Get();
}

}  // namespace platform::pixman
