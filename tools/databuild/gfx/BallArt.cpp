/*
 * Draws the 32 x 32 picture of each ball type, and the plain glossy ball that other art reuses. A
 * picture is built in layers on one cairo context, where later layers cover earlier ones: a shaded
 * body, a dark rim, then a symbol and white highlights. Types 0 to 7 differ only in colour and
 * symbol, while 8 to 13 have pictures of their own made from the same layers. The helpers leave
 * shapes to each other as cairo's current path, so a path must be painted before the next one is
 * begun.
 */
#include "tools/databuild/gfx/BallArt.h"

#include <cmath>

namespace databuild {

namespace {

const Rgb kWhite{1, 1, 1};

// Red, orange, yellow, green, cyan, blue, purple, pink: hues far enough apart to tell
// at a glance; the symbols carry the difference for players who cannot.
const Rgb kColours[kBallColours] = {
    {0.88, 0.10, 0.12}, {1.00, 0.52, 0.05}, {1.00, 0.86, 0.10}, {0.20, 0.74, 0.18},
    {0.10, 0.80, 0.86}, {0.14, 0.32, 0.92}, {0.55, 0.22, 0.86}, {1.00, 0.42, 0.74},
};

// Lays three white highlights over whatever is already painted, so it needs no base colour and has
// to follow the layers it should shine on. Sizes and offsets are fractions of r, which lets icons
// and the small knob use it too.
void Gloss(cairo_t* cr, double cx, double cy, double r) {
    // Soft light coming back from below.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The glow is centred 0.85 r below the middle and reaches 0.75 r further, well past the ball's
    // edge. Without the clip, cairo_paint would spill it outside; the restore lifts the clip
    // again.
    cairo_clip(cr);
    cairo_pattern_t* low = cairo_pattern_create_radial(cx, cy + r * 0.85, 0, cx, cy + r * 0.85, r * 0.75);
    cairo_pattern_add_color_stop_rgba(low, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(low, 1, 1, 1, 1, 0);
    cairo_set_source(cr, low);
    cairo_paint(cr);
    cairo_pattern_destroy(low);
    cairo_restore(cr);

    // The window highlight, top left.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.22, cy - r * 0.48);
    // The unit circle becomes an ellipse, and the restore comes before the gradient is set so that
    // the gradient is measured in plain coordinates.
    cairo_scale(cr, r * 0.62, r * 0.38);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient spans exactly the ellipse's height: its top is at -0.48 - 0.38 = -0.86 r and
    // its bottom at -0.48 + 0.38 = -0.1 r. Moving or resizing the ellipse means changing these two
    // as well.
    cairo_pattern_t* hi = cairo_pattern_create_linear(0, cy - r * 0.86, 0, cy - r * 0.1);
    cairo_pattern_add_color_stop_rgba(hi, 0, 1, 1, 1, 0.92);
    cairo_pattern_add_color_stop_rgba(hi, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, hi);
    cairo_fill(cr);
    cairo_pattern_destroy(hi);

    // A small sharp glint.
    cairo_arc(cr, cx - r * 0.5, cy - r * 0.38, r * 0.09, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// Shades a disc as a sphere lit from the upper left: lightened base at the small off-centre
// circle, plain base at 0.55 of the way, darkened base at the edge. The small circle must stay
// inside the large one for the gradient to cover the whole disc; here it reaches about 0.51 r from
// the centre.
void Body(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    const Rgb light = base.Mixed(kWhite, 0.45);
    cairo_pattern_add_color_stop_rgb(body, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(body, 0.55, base.r, base.g, base.b);
    const Rgb dark = base.Scaled(0.42);
    cairo_pattern_add_color_stop_rgb(body, 1.0, dark.r, dark.g, dark.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
}

void Rim(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    // A 1-pixel line centred at r - 0.5 covers r - 1 to r, so the rim darkens the ball's edge
    // without making the ball larger.
    cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
    SetColour(cr, base.Scaled(0.3), 0.85);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// White symbol with a dark edge so that it reads on light and dark bodies alike.
void Emblem(cairo_t* cr, const Rgb& base) {
    // Paints and uses up the path the caller has built. The fill hides the inner half of the
    // 2.2-wide stroke and leaves 1.1 pixels of edge outside the shape.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, base.Scaled(0.28), 0.9);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// Each case only builds a path, and the shared Emblem call at the end paints it. iColour must be 0
// to 7, because the table is read before the switch; DrawBallImage checks this.
void ColourSymbol(cairo_t* cr, int iColour, double cx, double cy) {
    const Rgb base = kColours[iColour];
    const double s = 6.8;  // symbol radius
    switch (iColour) {
    case 0: StarPath(cr, cx, cy + 0.4, s + 0.6, 5, 0.45); break;       // red: star
    case 1: RoundedRect(cr, cx - s * 0.8, cy - s * 0.8, s * 1.6, s * 1.6, 1.2); break;  // orange: square
    case 2:                                                          // yellow: sun (ring)
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.95, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way to the outer one, so under cairo's default
        // winding rule it cuts a hole. The new sub-path before it prevents a line joining the two
        // circles.
        cairo_arc_negative(cr, cx, cy, s * 0.42, 2 * M_PI, 0);
        break;
    // A triangle standing on its base reaches further above its centre than below, so it is set
    // lower to look centred on the ball.
    case 3: PolygonPath(cr, cx, cy + 0.9, s + 0.6, 3, -M_PI / 2); break;  // green: triangle
    case 4:                                                          // cyan: drop
        cairo_new_sub_path(cr);
        // The outline goes from the tip down the right side, round the bottom half-circle and back
        // up the left. The first curve ends exactly where the arc starts, 0.85 s to the right and
        // 0.35 s down, so the join is smooth.
        cairo_move_to(cr, cx, cy - s - 0.4);
        cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.2, cx + s * 0.85, cy + s * 0.05, cx + s * 0.85, cy + s * 0.35);
        cairo_arc(cr, cx, cy + s * 0.35, s * 0.85, 0, M_PI);
        cairo_curve_to(cr, cx - s * 0.85, cy + s * 0.05, cx - s * 0.5, cy - s * 0.2, cx, cy - s - 0.4);
        cairo_close_path(cr);
        break;
    case 5: PolygonPath(cr, cx, cy, s + 0.6, 4, -M_PI / 2); break;      // blue: diamond
    case 6:                                                          // purple: crescent
        cairo_new_sub_path(cr);
        // The outer arc leaves an opening on the right; the inner arc, of a smaller circle shifted
        // to the right, runs back the other way to hollow it out. Short straight lines join the
        // arcs at the horns.
        cairo_arc(cr, cx, cy, s, M_PI * 0.28, M_PI * 1.72);
        cairo_arc_negative(cr, cx + s * 0.55, cy - s * 0.1, s * 0.78, M_PI * 1.45, M_PI * 0.55);
        cairo_close_path(cr);
        break;
    case 7: {                                                        // pink: plus
        // Half the width of an arm, so the arms are about 4.9 wide and 13.6 long.
        const double a = s * 0.36;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - a, cy - s);
        cairo_line_to(cr, cx + a, cy - s);
        cairo_line_to(cr, cx + a, cy - a);
        cairo_line_to(cr, cx + s, cy - a);
        cairo_line_to(cr, cx + s, cy + a);
        cairo_line_to(cr, cx + a, cy + a);
        cairo_line_to(cr, cx + a, cy + s);
        cairo_line_to(cr, cx - a, cy + s);
        cairo_line_to(cr, cx - a, cy + a);
        cairo_line_to(cr, cx - s, cy + a);
        cairo_line_to(cr, cx - s, cy - a);
        cairo_line_to(cr, cx - a, cy - a);
        cairo_close_path(cr);
        break;
    }
    default: break;
    }
    Emblem(cr, base);
}

void Arrow(cairo_t* cr, double cx, double cy, int dir) {
    // A bold arrow pointing left (dir -1) or right (dir 1).
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The points describe a right-pointing arrow, and a dir of -1 mirrors them. Zero must not be
    // passed, since cairo rejects a scale that flattens an axis and puts the context into an error
    // state.
    cairo_scale(cr, dir, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, 9.5, 0);
    cairo_line_to(cr, 1.5, -7.5);
    cairo_line_to(cr, 1.5, -3.2);
    cairo_line_to(cr, -8.5, -3.2);
    cairo_line_to(cr, -8.5, 3.2);
    cairo_line_to(cr, 1.5, 3.2);
    cairo_line_to(cr, 1.5, 7.5);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.05, 0.12, 0.25, 0.95);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    // Set after the restore and running only from top to bottom, so both directions are lit alike.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - 7, 0, cy + 7);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.72, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Bomb(cairo_t* cr) {
    // As large and as centred as every other ball; the fuse sits on the rim and the spark
    // burns in the cell's corner, outside the circle.
    const double cx = 16, cy = 16, r = 15;
    // Gloss comes before the fuse and the star here, so the highlights stay on the iron and do not
    // wash over the details.
    Body(cr, cx, cy, r, {0.22, 0.22, 0.26});
    Rim(cr, cx, cy, r, {0.3, 0.3, 0.3});
    Gloss(cr, cx, cy, r);
    // Fuse cap on the rim, up and to the right, and the fuse curling out of it.
    cairo_save(cr);
    cairo_translate(cr, 24.6, 7.4);
    // Turning by 45 degrees lays the cap's long side along the rim, which at this upper-right spot
    // slopes down to the right.
    cairo_rotate(cr, M_PI / 4);
    RoundedRect(cr, -3.4, -2.6, 6.8, 5.2, 1);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 25.8, 6.0);
    cairo_curve_to(cr, 26.4, 4.6, 27.0, 4.2, 27.4, 4.4);
    cairo_set_source_rgb(cr, 0.55, 0.4, 0.2);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The burning spark.
    StarPath(cr, 27.4, 4.4, 3.4, 8, 0.42);
    cairo_set_source_rgba(cr, 1.0, 0.55, 0.05, 0.95);
    cairo_fill(cr);
    // A smaller, paler star on the same centre makes the hot core. The outer star's radius of 3.4
    // around (27.4, 4.4) reaches x = 30.8 and y = 1.0, just inside the cell.
    StarPath(cr, 27.4, 4.4, 2.0, 6, 0.5);
    cairo_set_source_rgb(cr, 1.0, 0.95, 0.5);
    cairo_fill(cr);
    // A blast star on the body says what it does.
    StarPath(cr, cx, cy + 0.6, 8.0, 8, 0.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.5, 0.05, 0.0, 0.9);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy + 0.6, 0, cx, cy + 0.6, 8.0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.35, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ColourChange(cairo_t* cr) {
    const double cx = 16, cy = 16, r = 15;
    Body(cr, cx, cy, r, {0.86, 0.88, 0.92});
    Rim(cr, cx, cy, r, {0.5, 0.5, 0.55});
    // Two arrows chasing each other round the centre, in four of the ball colours.
    const int colourOrder[4] = {0, 2, 3, 5};
    for (int half = 0; half < 2; ++half) {
        // Each arc covers 0.62 of a half-turn: the first from -75.6 to 36 degrees, the second from
        // 104.4 to 216. The gaps of 68.4 degrees leave room for the arrow heads, so a longer arc
        // would push a head into the other arrow's tail.
        const double a0 = half * M_PI - M_PI * 0.42;
        const double a1 = a0 + M_PI * 0.62;
        const double rr = 7.5;
        const Rgb c0 = kColours[colourOrder[half * 2]];
        const Rgb c1 = kColours[colourOrder[half * 2 + 1]];
        // The gradient runs straight from the arc's start to its end, so the two arrows fade from
        // red to yellow and from green to blue.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx + rr * std::cos(a0), cy + rr * std::sin(a0),
                                                         cx + rr * std::cos(a1), cy + rr * std::sin(a1));
        cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
        cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, rr, a0, a1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.9);
        cairo_set_line_width(cr, 5.2);
        // The path is kept for a second, narrower stroke: 5.2 dark under 3.0 coloured leaves 1.1
        // pixels of edge on each side.
        cairo_stroke_preserve(cr);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
        // Arrow head at the end of the arc, pointing along it.
        const double hx = cx + rr * std::cos(a1), hy = cy + rr * std::sin(a1);
        const double tx = -std::sin(a1), ty = std::cos(a1);   // direction of travel
        const double nx = std::cos(a1), ny = std::sin(a1);    // outwards
        cairo_new_path(cr);
        // The tip lies 5 pixels ahead along the tangent, and the base 0.5 behind the arc's end so
        // that no gap opens. For the first arrow the arc ends near (22.1, 20.4) and the tip lands
        // near (19.1, 24.5).
        cairo_move_to(cr, hx + tx * 5.0, hy + ty * 5.0);
        cairo_line_to(cr, hx + nx * 4.6 - tx * 0.5, hy + ny * 4.6 - ty * 0.5);
        cairo_line_to(cr, hx - nx * 4.6 - tx * 0.5, hy - ny * 4.6 - ty * 0.5);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(cr, 0.1, 0.1, 0.15, 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke_preserve(cr);
        // The head takes the gradient's end colour so that it continues the shaft.
        cairo_set_source_rgb(cr, c1.r, c1.g, c1.b);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    Gloss(cr, cx, cy, r);
}

void Multicolour(cairo_t* cr) {
    const double cx = 16, cy = 16, r = 15;
    // Eight wedges in the eight ball colours, then the common shading on top.
    for (int i = 0; i < kBallColours; ++i) {
        // Wedges of 45 degrees start at the top and go clockwise. The extra 0.02 radians, about
        // 0.3 pixels at the rim, lets each run under the next, so no see-through seams appear
        // between their softened edges.
        const double a0 = -M_PI / 2 + i * 2 * M_PI / kBallColours;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a0 + 2 * M_PI / kBallColours + 0.02);
        cairo_close_path(cr);
        SetColour(cr, kColours[i]);
        cairo_fill(cr);
    }
    // Takes the place of Body, which would cover the wedges with a single colour: the same two
    // circles, but with see-through white and black that let the wedges show.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.55);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    Rim(cr, cx, cy, r, {0.2, 0.2, 0.2});
    // White joker star in the middle.
    StarPath(cr, cx, cy + 0.6, 7.0, 5, 0.45);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.25, 0.9);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    Gloss(cr, cx, cy, r);
}

void Obstacle(cairo_t* cr) {
    const double cx = 16, cy = 16, r = 15;
    // A heavy iron ball with rivets and a padlock: it stays where it is.
    Body(cr, cx, cy, r, {0.42, 0.43, 0.46});
    cairo_arc(cr, cx, cy, r - 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        // The rivets sit at 30, 90, 150 degrees and so on, 9.4 pixels from the centre, inside the
        // groove at 11.8.
        const double a = i * M_PI / 3 + M_PI / 6;
        const double x = cx + (r - 1.8) * std::cos(a) * 0.0 + (r - 5.6) * std::cos(a);
        const double y = cy + (r - 5.6) * std::sin(a);
        cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.75, 0.76, 0.8);
        cairo_fill(cr);
        // A smaller dark dot set down and to the right leaves a bright crescent at the upper left,
        // which makes the rivet look raised.
        cairo_arc(cr, x + 0.3, y + 0.35, 0.7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
        cairo_fill(cr);
    }
    // Padlock: shackle and body.
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi give the upper half-circle. The left leg
    // starts with a move, so no line is drawn across between the legs.
    cairo_arc(cr, cx, cy - 1.8, 3.4, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + 3.4, cy + 0.5);
    cairo_move_to(cr, cx - 3.4, cy + 0.5);
    cairo_line_to(cr, cx - 3.4, cy - 1.8);
    cairo_set_line_width(cr, 3.4);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_source_rgb(cr, 0.85, 0.86, 0.9);
    cairo_stroke(cr);
    // Painted after the shackle, as its top at y = 15.8 hides the leg ends at 16.5.
    RoundedRect(cr, cx - 5.5, cy - 0.2, 11, 8.4, 1.6);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy, 0, cy + 8);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.5, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy + 3.2, 1.2, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.15, 0.1, 0.05);
    cairo_fill(cr);
    // Rim and Gloss come last, so the highlights also fall across the padlock.
    Rim(cr, cx, cy, r, {0.3, 0.3, 0.32});
    Gloss(cr, cx, cy, r);
}

}  // namespace

// The mask wraps any number into the table instead of reading past it: 8 gives colour 0, 9 gives 1
// and -1 gives 7.
Rgb BallColour(int iColour) { return kColours[iColour & 7]; }

// Uses the same layers as the coloured balls, without a symbol. Everything scales with r except
// the rim, which stays 1 pixel wide, and since Gloss ends with a fill, the caller gets the context
// back with an empty path.
void DrawGlossyBall(cairo_t* cr, double cx, double cy, double r, const Rgb& base) {
    Body(cr, cx, cy, r, base);
    Rim(cr, cx, cy, r, base);
    Gloss(cr, cx, cy, r);
}

// The radius of 15 in a 32-pixel cell leaves one pixel around the ball, which separates neighbours
// in the atlas by two. A type outside 0 to 13 matches no branch, and the canvas is returned with
// nothing drawn on it.
RgbaImage DrawBallImage(int iType) {
    CCanvas canvas(32, 32);
    cairo_t* cr = canvas.Cr();
    if (iType >= 0 && iType < kBallColours) {
        Body(cr, 16, 16, 15, kColours[iType]);
        Rim(cr, 16, 16, 15, kColours[iType]);
        // The symbol goes on before Gloss, so it appears to lie under the glass.
        ColourSymbol(cr, iType, 16, 16.5);
        Gloss(cr, 16, 16, 15);
    } else if (iType == 8) {
        Bomb(cr);
    } else if (iType == 9) {
        ColourChange(cr);
    } else if (iType == 10 || iType == 11) {
        // Both arrow balls share this steel blue, so only the direction of the arrow tells them
        // apart.
        const Rgb steel{0.62, 0.70, 0.82};
        Body(cr, 16, 16, 15, steel);
        Rim(cr, 16, 16, 15, steel);
        Arrow(cr, 16, 16.3, iType == 10 ? -1 : 1);
        Gloss(cr, 16, 16, 15);
    } else if (iType == 12) {
        Multicolour(cr);
    } else if (iType == 13) {
        Obstacle(cr);
    }
    return canvas.ToImage();
}

}  // namespace databuild
