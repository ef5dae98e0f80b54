#pragma once
// How a draw's fragment colour is made and blended, in pixman's terms.
#include <pixman.h>

#include "platform/render/CollectingRenderDevice.h"

namespace platform::pixman {

// The colour is the texture's modulated by the vertex colour; its alpha is the
// texture's and/or the vertex alpha as the alpha stage says; blending weighs it as the
// factors say.
struct Shading {
    pixman_op_t op = PIXMAN_OP_SRC;
    bool premultiply = false;   // source factor: the fragment's alpha
    bool zeroSource = false;    // source factor: zero
    bool textureAlpha = false;  // the texture's alpha counts in the fragment's
    int diffuseAlphas = 0;      // times the vertex alpha counts (0 to 2)
};

Shading Shade(const DrawState& state, bool textured);

}  // namespace platform::pixman
