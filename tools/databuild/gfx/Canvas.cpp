/*
 * Wraps an in-memory cairo surface for drawing and turns the result into plain RGBA pixels.
 * Drawing goes through the canvas's cairo context, and the conversion reads the finished surface
 * back without changing it. The shape helpers only add a closed outline to the context's current
 * path, so the caller sets a source and then fills or strokes. Font faces are opened on first use
 * and shared for the rest of the run.
 */
#include "tools/databuild/gfx/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace databuild {

Rgb Rgb::Scaled(double k) const {
    return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0)};
}

// Unlike Scaled, the result is not clamped: t outside 0..1 goes past either colour.
Rgb Rgb::Mixed(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

CCanvas::CCanvas(int w, int h) : iWidth(w), iHeight(h) {
    pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    pCr = cairo_create(pSurface);
    cairo_set_antialias(pCr, CAIRO_ANTIALIAS_GOOD);
}

CCanvas::~CCanvas() {
    cairo_destroy(pCr);
    cairo_surface_destroy(pSurface);
}

RgbaImage CCanvas::ToImage() const {
    // Pending cairo drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(pSurface);
    RgbaImage img(iWidth, iHeight);
    const unsigned char* data = cairo_image_surface_get_data(pSurface);
    const int stride = cairo_image_surface_get_stride(pSurface);
    for (int y = 0; y < iHeight; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < iWidth; ++x) {
            const uint32_t p = row[x];  // premultiplied ARGB in native order
            const uint32_t a = p >> 24;
            uint8_t* d = img.At(x, y);
            d[3] = static_cast<uint8_t>(a);
            // Without this case the division by a below would be by zero.
            if (a == 0) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                const uint32_t c = (p >> (16 - 8 * k)) & 0xFFu;
                // Undoes the premultiplication, with a / 2 added to round to nearest: c = 64 at a
                // = 128 gives (16320 + 64) / 128 = 128. The cap keeps a channel larger than its
                // alpha from wrapping in the byte.
                d[k] = static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            }
        }
    }
    return img;
}

namespace {

struct FaceSlot {
    FT_Face pFtFace = nullptr;
    cairo_font_face_t* pCairoFace = nullptr;
};

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            std::fprintf(stderr, "databuild: FreeType failed to start\n");
            std::exit(1);
        }
        return l;
    }();
    return lib;
}

}  // namespace

std::string FacePath(Face face) {
    const char* dir = "/usr/share/fonts/truetype/dejavu/";
    switch (face) {
    case Face::SansBold: return std::string(dir) + "DejaVuSans-Bold.ttf";
    case Face::SansCondensedBold: return std::string(dir) + "DejaVuSansCondensed-Bold.ttf";
    case Face::SerifBold: return std::string(dir) + "DejaVuSerif-Bold.ttf";
    }
    return {};
}

// Slots are indexed by the enum's value, so a new Face needs a larger array as well as a path. The
// returned pointer is the cache's own reference: a caller must not destroy it.
cairo_font_face_t* GetFace(Face face) {
    static FaceSlot slots[3];
    FaceSlot& slot = slots[static_cast<int>(face)];
    if (!slot.pCairoFace) {
        const std::string path = FacePath(face);
        if (FT_New_Face(Library(), path.c_str(), 0, &slot.pFtFace) != 0) {
            std::fprintf(stderr, "databuild: cannot open font %s\n", path.c_str());
            std::exit(1);
        }
        slot.pCairoFace = cairo_ft_font_face_create_for_ft_face(slot.pFtFace, 0);
    }
    return slot.pCairoFace;
}

void SetColour(cairo_t* cr, const Rgb& c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so corners cannot overlap: a 10 x 4 box with r = 5
    // gets r = 2.
    r = std::min({r, w / 2, h / 2});
    // Keeps the first arc from being joined by a line to an earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double r, int n, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts straight up, since y grows downwards, and alternates outer and inner corners: n =
        // 5 gives ten corners 36 degrees apart.
        const double a = -M_PI / 2 + i * M_PI / n;
        const double rr = (i % 2) ? r * inner : r;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double r) {
    // Two lobes and a point, drawn in a unit box and scaled to the radius.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + r * 0.08);
    cairo_scale(cr, r, r);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0.95);
    cairo_curve_to(cr, -0.35, 0.62, -1.0, 0.22, -1.0, -0.28);
    cairo_curve_to(cr, -1.0, -0.78, -0.38, -1.0, 0.0, -0.52);
    cairo_curve_to(cr, 0.38, -1.0, 1.0, -0.78, 1.0, -0.28);
    cairo_curve_to(cr, 1.0, 0.22, 0.35, 0.62, 0, 0.95);
    cairo_close_path(cr);
    // Restoring drops the scale but keeps the path, so a later stroke's width is not multiplied by
    // r.
    cairo_restore(cr);
}

// The rotation, in radians, is the angle of the first corner: -M_PI / 2 puts it at the top.
void PolygonPath(cairo_t* cr, double cx, double cy, double r, int n, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = rotation + i * 2 * M_PI / n;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace databuild
