#include "tools/databuild/gfx/FrameArt.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/gfx/Canvas.h"

namespace databuild {

namespace {

const Rgb kMarble{0.94, 0.90, 0.81};
const Rgb kGoldLight{1.0, 0.90, 0.52};
const Rgb kGold{0.90, 0.66, 0.18};
const Rgb kGoldDark{0.55, 0.34, 0.05};
const Rgb kWalnut{0.36, 0.21, 0.11};

// Faint veins: a smooth pattern of sines, periodic over 256 pixels in x.
double Vein(double x, double y) {
    const double k = 2 * M_PI / 256;
    const double v = std::sin(x * k * 3 + std::sin(y * 0.05) * 2.0 + y * 0.021) +
                     0.6 * std::sin(x * k * 7 - y * 0.043 + std::sin(x * k * 2) * 1.5);
    return std::pow(std::max(0.0, 1 - std::fabs(v) * 1.6), 3);  // thin bright bands near zero
}

void GoldBand(cairo_t* cr, double x, double y, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, kGold.r, kGold.g, kGold.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A marble block shaded as a rounded column (horizontal light) or a beam (vertical).
void MarbleBlock(cairo_t* cr, double x, double y, double w, double h, bool bColumn) {
    cairo_pattern_t* p = bColumn ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                 : cairo_pattern_create_linear(0, y, 0, y + h);
    const Rgb edge = kMarble.Scaled(0.62), mid = kMarble, hi = kMarble.Mixed({1, 1, 1}, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, edge.r * 0.85, edge.g * 0.85, edge.b * 0.85);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Outline(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_set_source_rgba(cr, 0.3, 0.2, 0.08, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Pillar(cairo_t* cr, double shaftX, double shaftW, bool bLeft) {
    const double capW = shaftW + 8;                     // wider only on the outer side
    const double capX = bLeft ? shaftX - 8 : shaftX;
    // Shaft with flutes.
    MarbleBlock(cr, shaftX, 34, shaftW, 370, true);
    for (int i = 1; i < 5; ++i) {
        const double fx = shaftX + i * shaftW / 5.0;
        cairo_move_to(cr, fx, 38);
        cairo_line_to(cr, fx, 400);
        cairo_set_source_rgba(cr, 0.45, 0.38, 0.28, 0.45);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        cairo_move_to(cr, fx + 1.2, 38);
        cairo_line_to(cr, fx + 1.2, 400);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    Outline(cr, shaftX, 34, shaftW, 370);
    // Capital: gold ring and marble block at the rows of the moulding between the walls,
    // then a gold ring on the shaft.
    const double top = ceiling::kMouldingTop - frame::kScreenY;
    GoldBand(cr, capX, top, capW, 5);
    MarbleBlock(cr, capX, top + 5, capW, 8, false);
    Outline(cr, capX, top + 5, capW, 8);
    GoldBand(cr, shaftX, top + 13, shaftW, 4);
    // Base: gold ring, two marble steps standing on the floor.
    GoldBand(cr, shaftX, 404, shaftW, 4);
    MarbleBlock(cr, capX + (bLeft ? 3 : 0), 408, capW - 3, 14, false);
    Outline(cr, capX + (bLeft ? 3 : 0), 408, capW - 3, 14);
    const double stepX = bLeft ? capX - 4 : capX;
    MarbleBlock(cr, stepX, 422, capW + 4, 28, false);
    Outline(cr, stepX, 422, capW + 4, 28);
    GoldBand(cr, stepX, 422, capW + 4, 3);
}

// The top of the frame in screen rows 0 .. 31, as one column: a strip of the ceiling's
// walnut above the frame, the beam, then a moulding and a marble course that carry the
// capitals' bands across the play area. The frame paints its beam and moulding from
// this column and the ceiling edge is made from it, so the two meet row for row.
RgbaImage CeilingColumn() {
    CCanvas canvas(1, ceiling::kRows);
    cairo_t* cr = canvas.Cr();
    cairo_rectangle(cr, 0, 0, 1, frame::kScreenY);
    SetColour(cr, kWalnut.Scaled(0.85));
    cairo_fill(cr);
    auto line = [cr](int y) {
        cairo_rectangle(cr, 0, y, 1, 1);
        cairo_set_source_rgba(cr, 0.3, 0.2, 0.08, 0.8);
        cairo_fill(cr);
    };
    MarbleBlock(cr, 0, ceiling::kBeamTop, 1, 15, false);
    line(ceiling::kBeamTop);
    line(ceiling::kBeamTop + 14);
    GoldBand(cr, 0, ceiling::kBeamTop + 13, 1, 4);
    GoldBand(cr, 0, ceiling::kMouldingTop, 1, 5);
    MarbleBlock(cr, 0, ceiling::kMouldingTop + 5, 1, 8, false);
    line(ceiling::kMouldingTop + 5);
    line(ceiling::kRows - 1);
    return canvas.ToImage();
}

// Where screen row j of the edge samples its texel rows: the game stretches kEdgeTexels
// rows over kRows screen rows with bilinear filtering, so row j reads between rows i and
// i + 1 at weight f.
void EdgeSample(int j, int& i, double& f) {
    const double t = (j + 0.5) * ceiling::kEdgeTexels / ceiling::kRows - 0.5;
    i = std::max(0, static_cast<int>(std::floor(t)));
    f = std::clamp(t - i, 0.0, 1.0);
}

// The edge's texel rows: each solved so that, mixed with the row above it, it gives the
// column's row. Steps the mix cannot reach are clamped.
RgbaImage EdgeTexels() {
    const RgbaImage wanted = CeilingColumn();
    double rows[ceiling::kRows][4] = {};
    for (int j = 0; j < ceiling::kRows; ++j) {
        int i = 0;
        double f = 0;
        EdgeSample(j, i, f);
        for (int k = 0; k < 4; ++k) {
            const double v = wanted.At(0, j)[k];
            rows[j][k] = (i + 1 == j && f > 0) ? std::clamp((v - (1 - f) * rows[i][k]) / f, 0.0, 255.0) : v;
        }
    }
    RgbaImage img(1, ceiling::kRows);
    for (int y = 0; y < ceiling::kRows; ++y)
        for (int k = 0; k < 4; ++k) img.At(0, y)[k] = static_cast<uint8_t>(std::lround(rows[y][k]));
    return img;
}

// The rows as the game shows the edge; the frame paints exactly these.
RgbaImage ShownEdge() {
    const RgbaImage texels = EdgeTexels();
    RgbaImage img(1, ceiling::kRows);
    for (int j = 0; j < ceiling::kRows; ++j) {
        int i = 0;
        double f = 0;
        EdgeSample(j, i, f);
        const int i1 = std::min(ceiling::kRows - 1, i + 1);
        for (int k = 0; k < 4; ++k)
            img.At(0, j)[k] = static_cast<uint8_t>(std::lround((1 - f) * texels.At(0, i)[k] + f * texels.At(0, i1)[k]));
    }
    return img;
}

}  // namespace

RgbaImage DrawFrame() {
    CCanvas canvas(frame::kWidth, frame::kHeight);
    cairo_t* cr = canvas.Cr();
    const double shaftW = 34;
    const double leftX = frame::kLeftWall - shaftW, rightX = frame::kRightWall;
    const int topRows = ceiling::kRows - frame::kScreenY;  // frame rows the column covers

    // Soft shade cast on the play area next to each wall, below the marble course.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? frame::kLeftWall : frame::kRightWall;
        const double dir = side == 0 ? 1 : -1;
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + dir * 8, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.05, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.05, 0.0);
        cairo_rectangle(cr, side == 0 ? x0 : x0 - 8, topRows, 8, frame::kHeight - topRows);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    Pillar(cr, leftX, shaftW, true);
    Pillar(cr, rightX, shaftW, false);

    RgbaImage img = canvas.ToImage();
    // Veins in the marble: lighten opaque pixels slightly along the pattern.
    for (int y = 0; y < img.iHeight; ++y) {
        for (int x = 0; x < img.iWidth; ++x) {
            uint8_t* p = img.At(x, y);
            if (p[3] < 250) continue;
            const double v = Vein(x * 2.0, y) * 0.12;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::lround(p[k] * (1 - v) + 120 * v));
        }
    }
    // The beam across the top, from the outer edge of one capital to the other, and the
    // moulding between the walls: the rows the ceiling edge shows, so the two meet exactly.
    const RgbaImage column = ShownEdge();
    const int beamX0 = frame::kLeftWall - static_cast<int>(shaftW) - 12;
    const int beamX1 = frame::kRightWall + static_cast<int>(shaftW) + 12;
    const int beamRows = ceiling::kMouldingTop - frame::kScreenY;
    for (int y = 0; y < topRows; ++y) {
        const bool beam = y < beamRows;
        for (int x = beam ? beamX0 : frame::kLeftWall; x < (beam ? beamX1 : frame::kRightWall); ++x)
            for (int k = 0; k < 4; ++k) img.At(x, y)[k] = column.At(0, y + frame::kScreenY)[k];
    }
    // The beam's ends get the outline its long sides have.
    const RgbaImage design = CeilingColumn();
    const uint8_t* edge = design.At(0, ceiling::kBeamTop);
    for (int y = 0; y < beamRows - 2; ++y)
        for (int x : {beamX0, beamX1 - 1})
            for (int k = 0; k < 4; ++k) img.At(x, y)[k] = edge[k];
    BleedColour(img, 2);
    return img;
}

RgbaImage DrawDarkPanel() {
    // Deep blue, a little denser towards the walls; every row the same.
    RgbaImage img(64, 16);
    for (int x = 0; x < 64; ++x) {
        const double t = (x + 0.5) / 64.0 * 2 - 1;  // -1 .. 1
        const double a = 0.50 + 0.14 * t * t;
        for (int y = 0; y < 16; ++y) {
            uint8_t* p = img.At(x, y);
            p[0] = 10;
            p[1] = 18;
            p[2] = 48;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return img;
}

RgbaImage DrawCeilingFill(int w, int h) {
    // Walnut planks standing side by side; only the columns differ.
    RgbaImage img(w, h);
    const int plank = 32;
    for (int x = 0; x < w; ++x) {
        const int i = x / plank, u = x % plank;
        const double tone = 0.9 + 0.1 * std::sin(i * 2.3 + 1.0);
        double shade = 1.0;
        if (u == 0) shade = 0.45;
        else if (u == 1) shade = 1.25;
        else if (u == plank - 1) shade = 0.7;
        const double grain = 1 + 0.06 * std::sin(x * 1.7) + 0.04 * std::sin(x * 0.61 + i);
        const Rgb c = kWalnut.Scaled(tone * shade * grain);
        for (int y = 0; y < h; ++y) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    }
    return img;
}

RgbaImage DrawCeilingEdge(int w) {
    const RgbaImage column = EdgeTexels();
    RgbaImage img(w, ceiling::kRows);
    for (int y = 0; y < ceiling::kRows; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) img.At(x, y)[k] = column.At(0, y)[k];
    return img;
}

RgbaImage DrawFloor(int w, int h) {
    // Gold kerb, then polished marble slabs; the pattern repeats every w pixels.
    RgbaImage img(w, h);
    const int slab = w / 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (y < 3) {
                c = y == 0 ? kGoldLight : (y == 1 ? kGold : kGoldDark);
            } else {
                const int u = x % slab;
                const double t = (y - 3.0) / (h - 3.0);
                c = kMarble.Scaled(0.92 - 0.25 * t);
                const double v = Vein(x, y * 3.0 + (x / slab) * 40);
                c = c.Mixed({0.62, 0.55, 0.45}, v * 0.35);
                if (u == 0) c = c.Scaled(0.62);
                else if (u == 1) c = c.Mixed({1, 1, 1}, 0.35);
                if (y == 3) c = c.Scaled(0.7);  // shadow under the kerb
            }
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
            p[3] = 255;
        }
    }
    return img;
}

}  // namespace databuild
