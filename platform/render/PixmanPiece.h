#pragma once
// The unit the pixman device draws and compares between frames: a frame's clear, or a
// quad or a triangle of one of its draws, with the frame pixels it may touch.
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "platform/render/CollectingRenderDevice.h"

namespace platform::pixman {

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

    // False when the triangle has no area.
    bool From(const Corner& a, const Corner& b, const Corner& c);
    // Whether p's texture coordinates are where the map puts it.
    bool Maps(const Corner& p) const;
    // A shift by whole texels, each pixel centre on a texel centre: sampled without filtering.
    bool TexelExact(int& dx, int& dy) const;
    // Texels per pixel along the larger axis: above 1 the texture is minified.
    double Scale() const;
};

// Where a piece covers the frame: a rectangle of pixels, or triangles.
struct Coverage {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    std::vector<pixman_triangle_t> triangles;  // empty for a rectangle
};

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
bool SamePiece(const Piece& a, const FrameRecord& ra, const Piece& b, const FrameRecord& rb);

}  // namespace platform::pixman
