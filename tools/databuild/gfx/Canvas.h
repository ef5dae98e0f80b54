#pragma once
// A cairo drawing surface that hands back plain RGBA pixels, and the few shared
// vector helpers the art uses.
#include <cairo.h>

#include <string>

#include "tools/databuild/gfx/Image.h"

namespace databuild {

struct Rgb {
    double r = 0, g = 0, b = 0;
    Rgb Scaled(double k) const;         // towards black (k < 1) or brighter (k > 1), clamped
    Rgb Mixed(const Rgb& o, double t) const;  // t = 0: this, t = 1: o
};

class CCanvas {
public:
    CCanvas(int iWidth, int iHeight);  // fully transparent
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    cairo_t* Cr() const { return pCr; }
    int Width() const { return iWidth; }
    int Height() const { return iHeight; }
    // Straight-alpha RGBA copy of the surface.
    RgbaImage ToImage() const;

private:
    int iWidth, iHeight;
    cairo_surface_t* pSurface;
    cairo_t* pCr;
};

// The DejaVu faces the art sets its lettering with (loaded once, from the system's
// font folder; the builder stops with a message when a file is missing).
enum class Face { SansBold, SansCondensedBold, SerifBold };
cairo_font_face_t* GetFace(Face face);
std::string FacePath(Face face);

void SetColour(cairo_t* cr, const Rgb& c, double a = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Closed paths centred on (cx, cy) that fit a circle of radius r.
void StarPath(cairo_t* cr, double cx, double cy, double r, int iPoints, double inner);
void HeartPath(cairo_t* cr, double cx, double cy, double r);
void PolygonPath(cairo_t* cr, double cx, double cy, double r, int iSides, double rotation);

}  // namespace databuild
