#include "tools/databuild/icons/GameIcon.h"

#include <cairo.h>

#include <cmath>

#include "tools/databuild/gfx/BallArt.h"

namespace databuild {

bool WriteGameIcon(int iSize, const std::string& path, std::string& error)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iSize, iSize);
    cairo_t* cr = cairo_create(surface);
    // The cairo drawing works in the 32-pixel space of the ball pictures; scaling it keeps
    // the rim and the gloss in their proportions at every size.
    cairo_scale(cr, iSize / 32.0, iSize / 32.0);
    const double r = 7.4;
    const double row = r * std::sqrt(3.0);  // rows of touching balls in the board's hexagonal packing
    const double top = 16 - row / 2;
    // Drawn bottom up so that the upper balls overlap the lower one's rim, as they hang.
    DrawGlossyBall(cr, 16, top + row, r, BallColour(5));
    DrawGlossyBall(cr, 16 - r, top, r, BallColour(0));
    DrawGlossyBall(cr, 16 + r, top, r, BallColour(3));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace databuild
