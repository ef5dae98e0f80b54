#include "platform/render/PixmanPieceCutter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/PixmanTypes.h"

namespace platform::pixman {

namespace {

struct Bounds {
    double minX;
    double minY;
    double maxX;
    double maxY;
};

Bounds BoundsOf(const Corner* c, int count)
{
    Bounds b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (int i = 1; i < count; ++i) {
        b.minX = std::min(b.minX, c[i].x);
        b.maxX = std::max(b.maxX, c[i].x);
        b.minY = std::min(b.minY, c[i].y);
        b.maxY = std::max(b.maxY, c[i].y);
    }
    return b;
}

// GL keeps the triangles wound counter-clockwise on the screen and culls the others.
bool Culled(const Corner& a, const Corner& b, const Corner& c)
{
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y) > 0.0;
}

bool SameVertex(const RenderVertex& a, const RenderVertex& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the triangle after a (corners c) shares an edge with it and completes it to a
// parallelogram of the same colour and texture mapping.
bool PairsWithNext(const DrawState& state, const RenderVertex* a, const Corner* c, const TexelMap& map)
{
    const RenderVertex* b = a + 3;
    const Corner* d = c + 3;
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
    const uint32_t colour = a[0].colour;
    const bool sameColour = a[1].colour == colour && a[2].colour == colour && b[0].colour == colour &&
                            b[1].colour == colour && b[2].colour == colour;
    if (sharedCount != 2 || !sameColour)
        return false;
    const Corner& fourth = d[lone];
    const Corner& o = c[3 - shared[(lone + 1) % 3] - shared[(lone + 2) % 3]];  // a's corner off the edge
    const Corner& e1 = c[shared[(lone + 1) % 3]];
    const Corner& e2 = c[shared[(lone + 2) % 3]];
    const bool parallelogram =
        std::fabs(o.x + fourth.x - e1.x - e2.x) < 1e-4 && std::fabs(o.y + fourth.y - e1.y - e2.y) < 1e-4;
    const bool kept = !(state.cullFace && Culled(d[0], d[1], d[2]));
    return parallelogram && kept && map.Maps(fourth);
}

// Every corner on the bounds' edges.
bool Upright(const Corner* c, int count, const Bounds& b)
{
    bool upright = true;
    for (int i = 0; i < count; ++i)
        upright = upright && (std::fabs(c[i].x - b.minX) < 1e-6 || std::fabs(c[i].x - b.maxX) < 1e-6) &&
                  (std::fabs(c[i].y - b.minY) < 1e-6 || std::fabs(c[i].y - b.maxY) < 1e-6);
    return upright;
}

// The pixels whose centres lie inside, as GL decides ties: the left and the bottom edge
// belong to the quad, the right and the top do not.
Coverage RectangleCoverage(const Bounds& b)
{
    Coverage r;
    r.x0 = static_cast<int>(std::ceil(b.minX - 0.5));
    r.x1 = static_cast<int>(std::ceil(b.maxX - 0.5));
    r.y0 = static_cast<int>(std::floor(b.minY - 0.5)) + 1;
    r.y1 = static_cast<int>(std::floor(b.maxY - 0.5)) + 1;
    return r;
}

// The triangle of c, and the next one for a pair, within the pixels around their bounds.
Coverage TriangleCoverage(const Corner* c, bool pair, const Bounds& b)
{
    Coverage r;
    auto add = [&](const Corner* p) {
        // A hair lower, so that the rows pixman's rule takes on ties are GL's.
        const pixman_fixed_t down = pixman_fixed_e;
        r.triangles.push_back({{Fixed(p[0].x), Fixed(p[0].y) + down},
                               {Fixed(p[1].x), Fixed(p[1].y) + down},
                               {Fixed(p[2].x), Fixed(p[2].y) + down}});
    };
    add(c);
    if (pair)
        add(c + 3);
    r.x0 = static_cast<int>(std::floor(b.minX));
    r.y0 = static_cast<int>(std::floor(b.minY));
    r.x1 = static_cast<int>(std::ceil(b.maxX)) + 1;
    r.y1 = static_cast<int>(std::ceil(b.maxY)) + 1;
    return r;
}

}  // namespace

void PieceCutter::Cut(const FrameRecord& record, const Textures& textures, std::vector<Piece>& pieces)
{
    pieces.clear();
    for (const FrameCommand& command : record.commands) {
        if (command.isDraw) {
            CutDraw(record, command, textures.Find(record.states[static_cast<size_t>(command.state)].texture), pieces);
        } else if (command.clearFlags & kClearTarget) {  // no depth buffer: draws never test depth
            Piece clear;
            clear.clear = true;
            clear.clearColour = command.clearColour;
            clear.box = {0, 0, iFrameWidth, iFrameHeight};
            pieces.push_back(std::move(clear));
        }
    }
}

void PieceCutter::CutDraw(const FrameRecord& record, const FrameCommand& command, const Texture* texture,
                          std::vector<Piece>& pieces)
{
    const DrawState& state = record.states[static_cast<size_t>(command.state)];
    const RenderVertex* vertices = &record.vertices[static_cast<size_t>(command.first)];
    const int count = command.count;
    PlaceCorners(state, vertices, count, texture);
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
        const bool pair = t + 5 < count && PairsWithNext(state, a, c, piece.map);
        if (pair) {
            piece.count = 6;
            t += 3;
        }
        const Bounds bounds = BoundsOf(c, piece.count);
        piece.coverage = pair && Upright(c, piece.count, bounds) ? RectangleCoverage(bounds)
                                                                 : TriangleCoverage(c, pair, bounds);
        piece.box = Clipped(piece.coverage);
        pieces.push_back(std::move(piece));
    }
}

// In double precision, so that corners on the pixel grid stay on it. Pixel centres sit
// half a pixel further on in the frame than in the drawing layer.
void PieceCutter::PlaceCorners(const DrawState& state, const RenderVertex* vertices, int count,
                               const Texture* texture)
{
    vCorners.resize(static_cast<size_t>(count));
    double m[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = static_cast<double>(state.projection.m[i][j]);
    for (int i = 0; i < count; ++i) {
        const RenderVertex& v = vertices[i];
        const double p[4] = {static_cast<double>(v.x) + 0.5, static_cast<double>(v.y) + 0.5,
                             static_cast<double>(v.z), 1.0};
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
}

pixman_box32_t PieceCutter::Clipped(const Coverage& coverage) const
{
    pixman_box32_t box = {std::max(coverage.x0, 0), std::max(coverage.y0, 0), std::min(coverage.x1, iFrameWidth),
                          std::min(coverage.y1, iFrameHeight)};
    if (box.x2 <= box.x1 || box.y2 <= box.y1)
        box = {0, 0, 0, 0};
    return box;
}

}  // namespace platform::pixman
