#include "platform/render/PixmanShading.h"

namespace platform::pixman {

namespace {

// The alpha stage as GL runs it: modulate multiplies its two arguments, everything
// else selects the first; an argument is the texture or the vertex colour.
void CountAlphas(const DrawState& s, bool textured, Shading& shading)
{
    if (!textured) {
        shading.diffuseAlphas = 1;  // without a texture the vertex colour is used as it is
        return;
    }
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

// Factors the device does not know count as one, as in the OpenGL device.
int KnownFactor(int factor)
{
    return factor == kBlendZero || factor == kBlendSrcAlpha || factor == kBlendInvSrcAlpha ? factor : kBlendOne;
}

void ChooseBlend(const DrawState& s, Shading& shading)
{
    if (!s.blend) {
        shading.op = PIXMAN_OP_SRC;
        return;
    }
    const int src = KnownFactor(s.srcBlend), dest = KnownFactor(s.destBlend);
    shading.zeroSource = src == kBlendZero;
    shading.premultiply = src == kBlendSrcAlpha || src == kBlendInvSrcAlpha;  // the inverse is not drawn exactly
    switch (dest) {
    case kBlendZero: shading.op = PIXMAN_OP_SRC; break;
    case kBlendOne: shading.op = PIXMAN_OP_ADD; break;
    default: shading.op = PIXMAN_OP_OVER; break;  // the inverse source alpha; the source alpha itself is not drawn exactly
    }
    if (shading.zeroSource && dest == kBlendInvSrcAlpha)
        shading.op = PIXMAN_OP_OUT_REVERSE;
}

}  // namespace

Shading Shade(const DrawState& state, bool textured)
{
    Shading shading;
    CountAlphas(state, textured, shading);
    ChooseBlend(state, shading);
    return shading;
}

}  // namespace platform::pixman
