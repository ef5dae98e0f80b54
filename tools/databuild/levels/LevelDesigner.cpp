#include "tools/databuild/levels/LevelDesigner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace databuild {

uint32_t CLevelRandom::Next() {
    uState ^= uState << 13;
    uState ^= uState >> 17;
    uState ^= uState << 5;
    return uState;
}

int CLevelRandom::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

double CLevelRandom::Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }

namespace {

constexpr uint32_t kSeed = 0x2B1D5EEDu;

// --- Shapes -------------------------------------------------------------------
// A shape says which cells hold a ball. x is the cell centre's offset from the
// middle of the board in cell widths (-4.5 .. 4.5), r the row, d the lowest row.

struct ShapeParams {
    int d = 3;
    double dPhase = 0.0;
    double dWidth = 1.0;
    uint32_t uSeed = 1;
};

using ShapeFn = bool (*)(double x, int r, const ShapeParams& p);

double Ax(double x) { return std::fabs(x); }

bool Block(double, int r, const ShapeParams& p) { return r <= p.d; }

bool Funnel(double x, int r, const ShapeParams& p) {
    return r <= p.d && Ax(x) <= 5.0 - r * (3.8 / std::max(1, p.d));
}

bool Curtains(double x, int r, const ShapeParams& p) { return Ax(x) >= 1.8 ? r <= p.d : r <= 1; }

bool Waves(double x, int r, const ShapeParams& p) {
    const double dEdge = p.d - 1.2 + 1.4 * std::sin(x * 0.95 + p.dPhase);
    return r <= std::max(1.0, std::round(dEdge));
}

bool Stalactites(double x, int r, const ShapeParams& p) {
    if (r <= 1) return true;
    // Three icicles; the middle one hangs lowest.
    const double kCentres[3] = {-3.2, 0.0, 3.2};
    for (int i = 0; i < 3; ++i) {
        const int iLow = i == 1 ? p.d : p.d - 1;
        const double dHalf = 1.3 - 0.8 * (r - 2) / std::max(1, iLow - 1);
        if (r <= iLow && Ax(x - kCentres[i]) <= std::max(0.5, dHalf)) return true;
    }
    return false;
}

bool Diamond(double x, int r, const ShapeParams& p) {
    if (r <= 1) return Ax(x) <= (r == 0 ? 2.0 : 1.0);
    const double dMid = (2.0 + p.d) / 2.0;
    const double dHalfHeight = std::max(1.0, (p.d - 2) / 2.0);
    return r <= p.d && Ax(x) <= 4.6 - std::fabs(r - dMid) * (3.8 / dHalfHeight);
}

bool Heart(double x, int r, const ShapeParams& p) {
    // Two lobes at the top narrowing to a point at row d.
    if (r == 0) return Ax(Ax(x) - 2.5) <= 1.5;
    if (r == 1) return Ax(Ax(x) - 2.5) <= 2.0;
    if (r > p.d) return false;
    const double dSteps = std::max(1, p.d - 1);
    return Ax(x) <= 4.6 - (r - 1) * (4.1 / dSteps);
}

bool Cup(double x, int r, const ShapeParams& p) {
    if (r == 0) return true;
    if (r > p.d) return false;
    if (r >= p.d - 1) return Ax(x) <= 4.0;
    return Ax(x) >= 3.2;
}

bool Lattice(double x, int r, const ShapeParams& p) {
    if (r > p.d) return false;
    if (r < 1) return true;
    // Regular holes, offset from row to row so no column is hollow.
    const int iCol = static_cast<int>(std::floor(x + 5.0));
    return !((r % 2 == 0) && ((iCol + r) % 3 == 0)) && !((r % 2 == 1) && ((iCol + r) % 4 == 1));
}

bool TwinBells(double x, int r, const ShapeParams& p) {
    const double dHalf = 2.6 - r * (2.1 / std::max(1, p.d));
    return r <= p.d && (Ax(x - 2.5) <= dHalf || Ax(x + 2.5) <= dHalf || r == 0);
}

bool Chandelier(double x, int r, const ShapeParams& p) {
    if (r == 0) return true;
    if (r <= 2) return Ax(Ax(x) - 2.5) <= 0.6;
    if (r > p.d) return false;
    if (r == 3 || r == p.d) return Ax(x) <= 3.6;
    return Ax(x) >= 2.6 && Ax(x) <= 3.6 ? true : Ax(x) <= 0.6;
}

bool Gate(double x, int r, const ShapeParams& p) {
    if (r <= 1) return true;
    if (r > p.d) return false;
    if (r == (p.d + 3) / 2) return true;
    return Ax(x) >= 3.4;
}

bool Stripes(double x, int r, const ShapeParams& p) {
    if (r > p.d) return false;
    if (r <= 1) return true;
    return !(Ax(x) >= 1.4 && Ax(x) < 2.4);
}

bool Crown(double x, int r, const ShapeParams& p) {
    if (r <= 1) return true;
    if (r > p.d) return false;
    // Four spikes one ball wide, zigzagging down; the outer ones hang lower.
    const double kCentres[4] = {-3.75, -1.25, 1.25, 3.75};
    for (int i = 0; i < 4; ++i) {
        const int iLow = (i == 0 || i == 3) ? p.d : p.d - 2;
        if (r <= iLow && Ax(x - kCentres[i]) <= 0.3) return true;
    }
    return false;
}

bool Zigzag(double x, int r, const ShapeParams& p) {
    const double dTri = std::fabs(std::fmod(x + 5.0 + p.dPhase, 4.0) - 2.0);  // 0..2
    return r <= std::max(1, static_cast<int>(std::lround(p.d - 1.5 * dTri)));
}

bool Hourglass(double x, int r, const ShapeParams& p) {
    if (r > p.d) return false;
    const double dMid = p.d / 2.0;
    return Ax(x) <= 1.1 + std::fabs(r - dMid) * (3.6 / std::max(1.0, dMid));
}

// Random growth from the ceiling, each cell hanging from a ball above it.
bool GrowthCell(double x, int r, const ShapeParams& p, bool bMirror) {
    if (r == 0) return true;
    if (r > p.d) return false;
    const double dKey = bMirror ? Ax(x) : x;
    uint32_t h = p.uSeed ^ (static_cast<uint32_t>(std::lround((dKey + 8.0) * 2.0)) * 2654435761u) ^
                 (static_cast<uint32_t>(r) * 40503u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const double dChance = 0.95 - 0.5 * r / static_cast<double>(p.d + 1);
    return static_cast<double>(h & 0xFFFF) / 65536.0 < dChance;
}
bool Blob(double x, int r, const ShapeParams& p) { return GrowthCell(x, r, p, true); }
bool Drift(double x, int r, const ShapeParams& p) { return GrowthCell(x, r, p, false); }

bool Bridge(double x, int r, const ShapeParams& p) {
    // An arch: deep at the sides, lifting towards the middle.
    if (r > p.d) return false;
    const double dEdge = p.d - (4.5 - Ax(x)) * 0.75;
    return r <= std::max(1.0, std::round(dEdge)) || (r <= 1);
}

struct ShapeInfo {
    const char* szName;
    ShapeFn fn;
    int iMinDepth;
};

const ShapeInfo kShapes[] = {
    {"block", Block, 1},        {"funnel", Funnel, 2},      {"curtains", Curtains, 2},  {"waves", Waves, 3},
    {"stalactites", Stalactites, 3}, {"diamond", Diamond, 5}, {"heart", Heart, 5},     {"cup", Cup, 5},
    {"lattice", Lattice, 3},    {"twin bells", TwinBells, 3}, {"chandelier", Chandelier, 5}, {"gate", Gate, 5},
    {"stripes", Stripes, 3},    {"crown", Crown, 4},        {"zigzag", Zigzag, 3},      {"hourglass", Hourglass, 4},
    {"blob", Blob, 3},          {"drift", Drift, 3},        {"bridge", Bridge, 3},
};
constexpr int kShapeCount = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));

// The first levels teach with plain, open shapes.
const int kOpening[] = {0, 1, 2, 9, 3, 0, 12, 4, 1, 18, 2, 14};

// --- Ramp -----------------------------------------------------------------------

int ColoursFor(int n) {
    if (n <= 5) return 3;
    if (n <= 14) return 4;
    if (n <= 30) return 5;
    if (n <= 52) return 6;
    if (n <= 80) return 7;
    return 8;
}

bool Breather(int n) { return n > 12 && n % 12 == 0; }

// Boards grow with the level in depth and in size: three rows and some twenty balls at
// the start, eight rows and some sixty at the end.
int DepthFor(int n) { return std::min(kLowestBallRow, 2 + (n + 8) / 18); }
double BallsFor(int n) { return 22.0 + 38.0 * (n - 1) / (kLevelCount - 1); }

std::vector<int> SpecialsFor(int n, CLevelRandom& rng) {
    // One kind at a time first, then mixed.
    switch (n) {
    case 10: case 11: case 13: return {kBallExplosion};
    case 12: return {kBallExplosion, kBallExplosion};
    case 14: case 16: case 17: return {kBallChangeColour};
    case 15: return {kBallChangeColour, kBallChangeColour};
    case 18: case 19: return {kBallArrowLeft};
    case 20: case 21: return {kBallArrowRight};
    case 22: case 23: return {kBallArrowLeft, kBallArrowRight};
    case 24: case 26: case 27: return {kBallMulticolour};
    case 25: return {kBallMulticolour, kBallMulticolour};
    case 56: case 57: case 59: return {};
    default: break;
    }
    if (n < 10) return {};
    if (rng.Chance(0.22)) return {};
    const int iCount = 1 + (n > 45 ? 1 : 0) + rng.Below(2) + (n > 90 ? rng.Below(2) : 0);
    std::vector<int> out;
    for (int i = 0; i < iCount; ++i) {
        const int t = kBallExplosion + rng.Below(5);
        if (t == kBallArrowLeft || t == kBallArrowRight) {
            // Arrows often come as a mirrored pair.
            out.push_back(t);
            if (rng.Chance(0.5)) out.push_back(t == kBallArrowLeft ? kBallArrowRight : kBallArrowLeft);
        } else {
            out.push_back(t);
        }
    }
    if (out.size() > 4) out.resize(4);  // a few specials help; a board full of them is noise
    return out;
}

int ObstaclesFor(int n, CLevelRandom& rng) {
    switch (n) {
    case 56: case 57: return 2;
    case 58: return 3;
    case 59: return 4;
    default: break;
    }
    if (n < 56) return 0;
    if (rng.Chance(0.3)) return 0;
    return std::min(8, 2 + (n - 60) / 10 + rng.Below(2));
}

// --- Colouring and placing ----------------------------------------------------

bool IsColour(int t) { return t >= 0 && t < kBallColours; }

// Patches of one colour grown from a seed cell to a chosen size; a new patch avoids
// the colours already around it so patches keep their size. With bMirror the left
// half is grown and the right half mirrors it.
void GrowPatches(CLevelGrid& g, const LevelPlan& plan, CLevelRandom& rng, const std::vector<int>& palette, bool bMirror) {
    const int k = static_cast<int>(palette.size());
    const int iMin = 2 + static_cast<int>(std::lround(5.0 * (plan.dClustering - 0.45) / 0.35));
    std::array<bool, kLevelRows * kLevelCols> done{};
    auto Index = [](int c, int r) { return static_cast<size_t>(r * kLevelCols + c); };
    auto Allowed = [&](int c, int r) {
        return g.Occupied(c, r) && !done[Index(c, r)] && (!bMirror || CLevelGrid::CentreX(c, r) <= 5.0);
    };
    for (int r = 0; r <= kLowestBallRow; ++r) {
        for (int c = 0; c < CLevelGrid::Columns(r); ++c) {
            if (!Allowed(c, r)) continue;
            std::vector<int> choices;
            for (int t : palette) {
                bool bNear = false;
                for (const auto& [nc, nr] : CLevelGrid::Neighbours(c, r)) bNear = bNear || (done[Index(nc, nr)] && g.Type(nc, nr) == t);
                if (!bNear) choices.push_back(t);
            }
            const int iType = choices.empty() ? palette[static_cast<size_t>(rng.Below(k))]
                                              : choices[static_cast<size_t>(rng.Below(static_cast<int>(choices.size())))];
            const int iSize = iMin + rng.Below(4);
            std::vector<std::pair<int, int>> frontier = {{c, r}};
            g.Set(c, r, iType);
            done[Index(c, r)] = true;
            int iCount = 1;
            while (iCount < iSize && !frontier.empty()) {
                const size_t f = static_cast<size_t>(rng.Below(static_cast<int>(frontier.size())));
                std::vector<std::pair<int, int>> open;
                for (const auto& nb : CLevelGrid::Neighbours(frontier[f].first, frontier[f].second))
                    if (Allowed(nb.first, nb.second)) open.push_back(nb);
                if (open.empty()) {
                    frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(f));
                    continue;
                }
                const auto next = open[static_cast<size_t>(rng.Below(static_cast<int>(open.size())))];
                g.Set(next.first, next.second, iType);
                done[Index(next.first, next.second)] = true;
                frontier.push_back(next);
                ++iCount;
            }
        }
    }
    if (!bMirror) return;
    for (int r = 0; r <= kLowestBallRow; ++r)
        for (int c = 0; c < CLevelGrid::Columns(r); ++c)
            if (g.Occupied(c, r) && CLevelGrid::CentreX(c, r) > 5.0) g.Set(c, r, g.Type(CLevelGrid::MirrorCol(c, r), r));
}

// Regular pictures: bands by row, columns mirrored about the middle, or diagonals,
// with a few stray balls so they are not solved by a single shot.
void PaintBands(CLevelGrid& g, const LevelPlan& plan, CLevelRandom& rng, const std::vector<int>& palette, int iStyle) {
    const int k = static_cast<int>(palette.size());
    const int iBand = 1 + rng.Below(2);
    const int iOffset = rng.Below(k);
    for (int r = 0; r <= kLowestBallRow; ++r) {
        for (int c = 0; c < CLevelGrid::Columns(r); ++c) {
            if (!g.Occupied(c, r)) continue;
            const double x = CLevelGrid::CentreX(c, r) - 5.0;
            int iPick = 0;
            if (iStyle == 0) iPick = (r / iBand + iOffset) % k;
            else if (iStyle == 1) iPick = (static_cast<int>(std::fabs(x) / 1.5) + iOffset) % k;
            else iPick = (static_cast<int>(std::floor((x + 5.0 + r * 0.5) / 1.5)) + iOffset) % k;
            if (rng.Chance(0.1 + 0.2 * (1.0 - plan.dClustering))) iPick = rng.Below(k);
            g.Set(c, r, palette[static_cast<size_t>(iPick)]);
        }
    }
}

void Colour(CLevelGrid& g, const LevelPlan& plan, CLevelRandom& rng, const std::vector<int>& palette, bool bSymmetric) {
    const int iStyle = rng.Below(8);
    if (iStyle < 4) GrowPatches(g, plan, rng, palette, false);
    else if (iStyle < 6) GrowPatches(g, plan, rng, palette, bSymmetric);
    else PaintBands(g, plan, rng, palette, rng.Below(3));
}

// Every colour of the palette shows up at least once: a missing one takes a ball
// of the most common colour.
void EnsurePalette(CLevelGrid& g, CLevelRandom& rng, const std::vector<int>& palette) {
    for (int iColour : palette) {
        if (g.CountType(iColour) > 0) continue;
        int iDonor = palette[0];
        for (int t : palette) iDonor = g.CountType(t) > g.CountType(iDonor) ? t : iDonor;
        if (g.CountType(iDonor) < 2) return;
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r <= kLowestBallRow; ++r)
            for (int c = 0; c < CLevelGrid::Columns(r); ++c)
                if (g.Type(c, r) == iDonor) cells.emplace_back(c, r);
        const auto [c, r] = cells[static_cast<size_t>(rng.Below(static_cast<int>(cells.size())))];
        g.Set(c, r, iColour);
    }
}

// A cell a shot can reach from below: some lower neighbour is free.
bool Exposed(const CLevelGrid& g, int c, int r) {
    for (const auto& [nc, nr] : CLevelGrid::Neighbours(c, r))
        if (nr > r && !g.Occupied(nc, nr)) return true;
    return false;
}

int OccupiedNeighbours(const CLevelGrid& g, int c, int r) {
    int n = 0;
    for (const auto& [nc, nr] : CLevelGrid::Neighbours(c, r)) n += g.Occupied(nc, nr) ? 1 : 0;
    return n;
}

bool NearSpecial(const CLevelGrid& g, int c, int r) {
    for (const auto& [nc, nr] : CLevelGrid::Neighbours(c, r))
        if (g.Type(nc, nr) >= kBallExplosion) return true;
    return false;
}

void PlaceSpecial(CLevelGrid& g, int iType, CLevelRandom& rng) {
    int iBest = -1;
    std::vector<std::pair<int, int>> best;
    for (int r = 1; r <= kLowestBallRow; ++r) {
        for (int c = 0; c < CLevelGrid::Columns(r); ++c) {
            if (!IsColour(g.Type(c, r)) || NearSpecial(g, c, r)) continue;
            const double x = CLevelGrid::CentreX(c, r) - 5.0;
            const bool bExposed = Exposed(g, c, r);
            int s = 0;
            switch (iType) {
            case kBallExplosion: s = OccupiedNeighbours(g, c, r) * 2 + (bExposed ? 3 : 0); break;
            case kBallChangeColour: s = OccupiedNeighbours(g, c, r) + (bExposed ? 4 : 0); break;
            case kBallArrowLeft: s = (bExposed ? 6 : 0) + static_cast<int>(x * 1.5); break;   // sweeps across from the right
            case kBallArrowRight: s = (bExposed ? 6 : 0) - static_cast<int>(x * 1.5); break;  // and from the left
            default: s = (bExposed ? 6 : 0) + r; break;  // the multicoloured ball where it is easy to hit
            }
            if (s > iBest) {
                iBest = s;
                best.clear();
            }
            if (s == iBest) best.emplace_back(c, r);
        }
    }
    if (best.empty()) return;
    const auto [c, r] = best[static_cast<size_t>(rng.Below(static_cast<int>(best.size())))];
    g.Set(c, r, iType);
}

void PlaceObstacles(CLevelGrid& g, int iCount, int iDepth, CLevelRandom& rng, bool bSymmetric) {
    // Obstacles sit below the top rows, in short runs, never more than a third of a row.
    int iPlaced = 0;
    for (int tries = 0; tries < 400 && iPlaced < iCount; ++tries) {
        const int r = 2 + rng.Below(std::max(1, iDepth - 1));
        if (r > kLowestBallRow) continue;
        const int c = rng.Below(CLevelGrid::Columns(r));
        if (!IsColour(g.Type(c, r)) || NearSpecial(g, c, r)) continue;
        int iInRow = 0;
        for (int k = 0; k < CLevelGrid::Columns(r); ++k) iInRow += g.Type(k, r) == kBallObstacle ? 1 : 0;
        const int iAdd = (bSymmetric && CLevelGrid::MirrorCol(c, r) != c) ? 2 : 1;
        if ((iInRow + iAdd) * 3 > CLevelGrid::Columns(r)) continue;
        g.Set(c, r, kBallObstacle);
        ++iPlaced;
        if (iAdd == 2 && IsColour(g.Type(CLevelGrid::MirrorCol(c, r), r))) {
            g.Set(CLevelGrid::MirrorCol(c, r), r, kBallObstacle);
            ++iPlaced;
        }
    }
}

// The shape's cells for one depth and one roll of its free parameters.
CLevelGrid ShapeCells(const ShapeInfo& shape, int iDepth, CLevelRandom& rng) {
    ShapeParams p;
    p.d = std::max(shape.iMinDepth, iDepth);
    p.dPhase = rng.Unit() * 6.283;
    p.uSeed = rng.Next();
    CLevelGrid g;
    for (int r = 0; r <= p.d && r <= kLowestBallRow; ++r)
        for (int c = 0; c < CLevelGrid::Columns(r); ++c)
            if (shape.fn(CLevelGrid::CentreX(c, r) - 5.0, r, p)) g.Set(c, r, 0);
    if (g.CountBalls() < 12) {
        for (int c = 0; c < kLevelCols; ++c) g.Set(c, 0, 0);  // never a near-empty level
    }
    g.RemoveUnconnected();
    return g;
}


// Most balls a shape holds when allowed down to iDepth, over a few rolls.
int Capacity(const ShapeInfo& shape, int iDepth) {
    CLevelRandom rng(kSeed ^ 0x5A5Au);
    int iMost = 0;
    for (int roll = 0; roll < 3; ++roll) iMost = std::max(iMost, ShapeCells(shape, iDepth, rng).CountBalls());
    return iMost;
}

}  // namespace

const char* ShapeName(int iShape) { return kShapes[iShape % kShapeCount].szName; }

LevelPlan PlanLevel(int n) {
    CLevelRandom rng(kSeed ^ (static_cast<uint32_t>(n) * 0x9E3779B1u));
    rng.Next();
    LevelPlan plan;
    plan.iNumber = n;
    plan.iColours = ColoursFor(n);
    plan.iDepth = DepthFor(n) - (n > 20 ? rng.Below(2) : 0);
    if (n == kLevelCount) plan.iDepth = kLowestBallRow;
    double dBalls = BallsFor(n) * (0.92 + 0.16 * rng.Unit());
    if (Breather(n)) {
        plan.iColours = std::max(3, plan.iColours - 1);
        plan.iDepth = std::max(2, plan.iDepth - 1);
        dBalls *= 0.92;
    }
    plan.iTargetBalls = static_cast<int>(std::lround(dBalls));
    plan.dClustering = 0.8 - 0.35 * (n - 1) / static_cast<double>(kLevelCount - 1);
    if (n <= static_cast<int>(sizeof(kOpening) / sizeof(kOpening[0]))) {
        plan.iShape = kOpening[n - 1];
    } else {
        // Walk the catalogue so consecutive levels never share a shape.
        const int iPrev = PlanLevel(n - 1).iShape;
        // Only shapes that can hold the planned balls within a row or two of the depth.
        const int iRoom = std::min(kLowestBallRow, plan.iDepth + 2);
        int iTries = 0;
        do {
            plan.iShape = rng.Below(kShapeCount);
        } while (plan.iShape == iPrev || kShapes[plan.iShape].iMinDepth > plan.iDepth ||
                 (++iTries < 100 && Capacity(kShapes[plan.iShape], iRoom) * 10 < plan.iTargetBalls * 9));
    }
    plan.specials = SpecialsFor(n, rng);
    plan.iObstacles = ObstaclesFor(n, rng);
    return plan;
}

CLevelGrid DesignLevel(const LevelPlan& plan) {
    CLevelRandom rng(kSeed + static_cast<uint32_t>(plan.iNumber) * 7919u);
    rng.Next();
    const ShapeInfo& shape = kShapes[plan.iShape % kShapeCount];
    // The planned depth first, then a row less or more and other rolls of the shape: the
    // board that comes closest to the planned number of balls is kept, so no level is
    // oddly small or large for its place in the sequence.
    CLevelGrid g;
    int iBest = -1;
    const int kDepthTries[] = {0, 1, -1, 2};
    for (int dd : kDepthTries) {
        const int iDepth = std::clamp(plan.iDepth + dd, 1, kLowestBallRow);
        for (int roll = 0; roll < 3; ++roll) {
            const CLevelGrid candidate = ShapeCells(shape, iDepth, rng);
            // A deeper board than planned must earn its place by a clear margin.
            const int iOff = std::abs(candidate.CountBalls() - plan.iTargetBalls) + (dd != 0 ? 1 + 2 * std::abs(dd) : 0);
            if (iBest < 0 || iOff < iBest) {
                iBest = iOff;
                g = candidate;
            }
        }
    }

    // A palette of the plan's size, drawn from all eight colours.
    std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 7; i > 0; --i) std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(rng.Below(i + 1))]);
    std::vector<int> palette(all.begin(), all.begin() + plan.iColours);
    const bool bSymmetric = shape.fn != Drift && shape.fn != Waves && shape.fn != Zigzag;
    Colour(g, plan, rng, palette, bSymmetric);

    for (int t : plan.specials) PlaceSpecial(g, t, rng);
    if (plan.iObstacles > 0) PlaceObstacles(g, plan.iObstacles, std::max(2, g.LowestBallRow()), rng, bSymmetric);
    g.RemoveUnconnected();
    EnsurePalette(g, rng, palette);
    return g;
}

std::vector<CLevelGrid> DesignAllLevels() {
    std::vector<CLevelGrid> levels;
    for (int n = 1; n <= kLevelCount; ++n) levels.push_back(DesignLevel(PlanLevel(n)));
    return levels;
}

}  // namespace databuild
