#include "tools/databuild/gfx/FontArt.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/databuild/gfx/Canvas.h"

namespace databuild {

namespace {

// DejaVu Sans Condensed Bold at this size, outlined, fits a 32-pixel cell, and its advances
// keep the game's longest line (the Swedish pause line) inside the 640-pixel screen.
constexpr int kPixelSize = 21;
constexpr int kPenX = 1;           // one blank column (and row) at the cell's edges for filtering
// The dark outline round every glyph: its radius, how far its soft edge reaches, its colour
// and opacity. Tinted text keeps a dark edge on light and dark backgrounds alike.
constexpr double kOutline = 1.5;
constexpr int kOutlineReach = 2;
constexpr uint8_t kOutlineRgb[3] = {14, 12, 24};
constexpr double kOutlineAlpha = 0.9;
// Outlines of neighbouring glyphs meet in the gap between them instead of covering ink.
constexpr int kExtraAdvance = 1;
constexpr double kDigitSqueeze = 0.8;  // outlined digits stay inside half a cell, for the half-advance font

const uint16_t kHighHalf[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

struct Rendered {
    std::vector<uint8_t> vCoverage;  // rows x width
    int iWidth = 0, iRows = 0, iLeft = 0, iTop = 0, iAdvance = 0;
};

Rendered Render(FT_Face face, uint32_t cp, double squeeze) {
    FT_Matrix m{static_cast<FT_Fixed>(std::lround(squeeze * 0x10000)), 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
    Rendered r;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return r;
    const FT_GlyphSlot g = face->glyph;
    r.iWidth = static_cast<int>(g->bitmap.width);
    r.iRows = static_cast<int>(g->bitmap.rows);
    r.iLeft = g->bitmap_left;
    r.iTop = g->bitmap_top;
    r.iAdvance = static_cast<int>(std::lround(g->advance.x / 64.0));
    r.vCoverage.resize(static_cast<size_t>(r.iWidth) * r.iRows);
    for (int y = 0; y < r.iRows; ++y)
        for (int x = 0; x < r.iWidth; ++x)
            r.vCoverage[static_cast<size_t>(y) * r.iWidth + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    return r;
}

}  // namespace

uint32_t Cp1252ToUnicode(int b) {
    if (b < 0x20 || b > 0xFF || b == 0x7F) return 0;
    if (b >= 0x80 && b < 0xA0) return kHighHalf[b - 0x80];
    return static_cast<uint32_t>(b);
}

FontArt BuildFont() {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    const std::string path = FacePath(Face::SansCondensedBold);
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "databuild: cannot open font %s\n", path.c_str());
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);

    // The baseline that fits the tallest accent and the deepest descender in the cell.
    std::array<Rendered, 256> glyphs;
    int maxTop = 0, maxBelow = 0;
    for (int b = 0; b < 256; ++b) {
        uint32_t cp = Cp1252ToUnicode(b);
        if (cp == 0xAD) cp = '-';  // the soft hyphen shows as a hyphen
        if (cp == 0) continue;
        const bool digit = b >= '0' && b <= '9';
        glyphs[b] = Render(face, cp, digit ? kDigitSqueeze : 1.0);
        // Wide glyphs (per mille, ligatures) are squeezed to fit the cell with their outline.
        const int room = font::kCell - 2 * (kPenX + kOutlineReach);
        if (glyphs[b].iWidth > room)
            glyphs[b] = Render(face, cp, (digit ? kDigitSqueeze : 1.0) * room / (glyphs[b].iWidth + 0.5));
        if (glyphs[b].iRows == 0) continue;
        maxTop = std::max(maxTop, glyphs[b].iTop);
        maxBelow = std::max(maxBelow, glyphs[b].iRows - glyphs[b].iTop);
    }
    const int margin = kPenX + kOutlineReach;
    const int baseline = std::max(maxTop + margin, (font::kCell - maxBelow - maxTop) / 2 + maxTop);

    FontArt out;
    out.image = RgbaImage(font::kSize, font::kSize);
    // Transparent pixels carry the outline's colour, so filtering never brightens the edge.
    for (size_t i = 0; i < out.image.vPixels.size(); i += 4)
        for (int k = 0; k < 3; ++k) out.image.vPixels[i + static_cast<size_t>(k)] = kOutlineRgb[k];

    for (int b = 0; b < 256; ++b) {
        GlyphMetrics& m = out.metrics[b];
        const int cellX = (b % font::kColumns) * font::kCell, cellY = (b / font::kColumns) * font::kCell;
        m.iCellX = static_cast<int16_t>(cellX);
        if (Cp1252ToUnicode(b) == 0) continue;
        const Rendered& g = glyphs[b];
        // Ink column of the glyph in its cell, outline room kept on both sides; glyphs that
        // reach left of the pen start at the room's edge, ones that reach past the cell are
        // pulled in.
        const int x0 = std::clamp(margin + g.iLeft, margin, std::max(margin, font::kCell - margin - g.iWidth));
        const int y0 = baseline - g.iTop;
        std::vector<double> cover(static_cast<size_t>(font::kCell) * font::kCell, 0.0);
        auto at = [&cover](int x, int y) -> double& { return cover[static_cast<size_t>(y) * font::kCell + x]; };
        for (int y = 0; y < g.iRows; ++y) {
            for (int x = 0; x < g.iWidth; ++x) {
                const int cx = x0 + x, cy = y0 + y;
                if (cx < 0 || cy < 0 || cx >= font::kCell || cy >= font::kCell) continue;
                at(cx, cy) = g.vCoverage[static_cast<size_t>(y) * g.iWidth + x] / 255.0;
            }
        }
        // The outline reaches kOutline past the glyph's edge. A pixel covered by c has that
        // edge about c into it, so a pixel d away is covered by the outline by about
        // kOutline + c - d. The glyph is laid over it; the cell's outer row and column stay clear.
        bool ink = false;
        for (int y = kPenX; y < font::kCell - kPenX; ++y) {
            for (int x = kPenX; x < font::kCell - kPenX; ++x) {
                double spread = 0.0;
                for (int dy = -kOutlineReach; dy <= kOutlineReach; ++dy) {
                    for (int dx = -kOutlineReach; dx <= kOutlineReach; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= font::kCell || sy >= font::kCell) continue;
                        const double c = at(sx, sy);
                        if (c > 0.0) spread = std::max(spread, std::clamp(kOutline + c - std::hypot(dx, dy), 0.0, 1.0));
                    }
                }
                const double c = at(x, y), o = spread * kOutlineAlpha * (1.0 - c);
                const double a = c + o;
                if (a <= 0.0) continue;
                uint8_t* p = out.image.At(cellX + x, cellY + y);
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround((c * 255.0 + o * kOutlineRgb[k]) / a));
                p[3] = static_cast<uint8_t>(std::lround(a * 255.0));
                ink = ink || p[3] != 0;
            }
        }
        // Measure the ink, outline included, as it landed in the cell.
        int first = -1, last = -1;
        for (int x = 0; ink && x < font::kCell; ++x) {
            bool column = false;
            for (int y = 0; y < font::kCell && !column; ++y) column = out.image.At(cellX + x, cellY + y)[3] != 0;
            if (column) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) {  // a space: advance only
            m.iLeft = 0;
            m.iWidth = 0;
            m.iRight = static_cast<int16_t>(g.iAdvance + kExtraAdvance);
            continue;
        }
        m.iLeft = static_cast<int16_t>(first);
        m.iWidth = static_cast<int16_t>(last - first + 1);
        // Every glyph is drawn the same distance right of its true place, which keeps the
        // spacing; the advance is the font's, widened by the outline's share.
        m.iRight = static_cast<int16_t>(g.iAdvance + kExtraAdvance - first - m.iWidth);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

std::vector<uint8_t> EncodeFontMetrics(const std::array<GlyphMetrics, 256>& metrics) {
    std::vector<uint8_t> out;
    out.reserve(256 * 8);
    for (const GlyphMetrics& m : metrics) {
        for (int16_t v : {m.iCellX, m.iLeft, m.iWidth, m.iRight}) {
            const uint16_t u = static_cast<uint16_t>(v);
            out.push_back(static_cast<uint8_t>(u));
            out.push_back(static_cast<uint8_t>(u >> 8));
        }
    }
    return out;
}

}  // namespace databuild
