#pragma once
// The ball pictures: eight glossy colours, each with its own symbol, and the six
// special balls, each 32 x 32 with a transparent margin.
#include <cairo.h>

#include "tools/databuild/gfx/Canvas.h"
#include "tools/databuild/gfx/Image.h"

namespace databuild {

constexpr int kBallColours = 8;
constexpr int kBallTypes = 14;

// Body colour of ball colour 0..7.
Rgb BallColour(int iColour);

// A shaded, glossy sphere of radius r centred on (cx, cy).
void DrawGlossyBall(cairo_t* cr, double cx, double cy, double r, const Rgb& base);

// The picture of ball type 0..13.
RgbaImage DrawBallImage(int iType);

}  // namespace databuild
