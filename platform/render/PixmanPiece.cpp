/*
 * Solves the map from frame to texel positions out of a triangle's three corners, and tells from
 * its coefficients whether a further corner fits, whether it is a plain shift and how much it
 * shrinks the texture. Pieces of two frame records are compared by the state and vertices they
 * refer to.
 */
#include "platform/render/PixmanPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::pixman {

namespace {

// Texture coordinates this close to a texel centre sample it alone, as GL does.
constexpr double kTexelExact = 1.0 / 512.0;

}  // namespace

bool TexelMap::From(const Corner& a, const Corner& b, const Corner& c)
{
    // Twice the signed area; near zero the divisions below would blow up.
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(det) < 1e-9)
        return false;
    const double au[2] = {a.u, a.v}, bu[2] = {b.u, b.v}, cu[2] = {c.u, c.v};
    for (int i = 0; i < 2; ++i) {
        m[i][0] = ((bu[i] - au[i]) * (c.y - a.y) - (cu[i] - au[i]) * (b.y - a.y)) / det;
        m[i][1] = ((cu[i] - au[i]) * (b.x - a.x) - (bu[i] - au[i]) * (c.x - a.x)) / det;
        // Chosen so that corner a lands exactly on its own u and v.
        m[i][2] = au[i] - m[i][0] * a.x - m[i][1] * a.y;
    }
    return true;
}

bool TexelMap::Maps(const Corner& p) const
{
    return std::fabs(m[0][0] * p.x + m[0][1] * p.y + m[0][2] - p.u) < 1e-3 &&
           std::fabs(m[1][0] * p.x + m[1][1] * p.y + m[1][2] - p.v) < 1e-3;
}

bool TexelMap::TexelExact(int& dx, int& dy) const
{
    if (std::fabs(m[0][0] - 1.0) > 1e-5 || std::fabs(m[1][1] - 1.0) > 1e-5 || std::fabs(m[0][1]) > 1e-5 ||
        std::fabs(m[1][0]) > 1e-5)
        return false;
    // An offset of 5.001 is within 1/512 of 5 and gives dx 5; 5.01 is not, and dx and dy stay
    // untouched.
    const double rx = std::round(m[0][2]), ry = std::round(m[1][2]);
    if (std::fabs(m[0][2] - rx) > kTexelExact || std::fabs(m[1][2] - ry) > kTexelExact)
        return false;
    dx = static_cast<int>(rx);
    dy = static_cast<int>(ry);
    return true;
}

double TexelMap::Scale() const
{
    // The texel distance of one pixel step right and one down: 64 texels across 32 pixels give 2.
    return std::max(std::hypot(m[0][0], m[1][0]), std::hypot(m[0][1], m[1][1]));
}

bool SamePiece(const Piece& a, const FrameRecord& ra, const Piece& b, const FrameRecord& rb)
{
    if (a.clear || b.clear)
        return a.clear == b.clear && a.clearColour == b.clearColour;
    // The indices may differ between the records, so what they point at is compared.
    return a.count == b.count &&
           std::memcmp(&ra.states[static_cast<size_t>(a.state)], &rb.states[static_cast<size_t>(b.state)],
                       sizeof(DrawState)) == 0 &&
           std::memcmp(&ra.vertices[static_cast<size_t>(a.first)], &rb.vertices[static_cast<size_t>(b.first)],
                       static_cast<size_t>(a.count) * sizeof(RenderVertex)) == 0;
}

}  // namespace platform::pixman
