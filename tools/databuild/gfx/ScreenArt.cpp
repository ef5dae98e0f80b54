/*
 * Paints four complete pictures with cairo: a landscape, a splash screen, a lettered title and a
 * mouse pointer. Each function makes its own canvas, paints from back to front and returns the
 * result as an RgbaImage, so the order of the drawing calls decides what covers what. The
 * landscape and the splash fill their whole canvas first; the title and the pointer do not, and
 * have their edge colours bled outwards before they are returned. Small helpers add clouds, hills
 * and text outlines to the current context.
 */
#include "tools/databuild/gfx/ScreenArt.h"

#include <cmath>
#include <string>

#include "tools/databuild/gfx/BallArt.h"
#include "tools/databuild/gfx/Canvas.h"

namespace databuild {

namespace {

// Soft cloud: a cluster of blurred white discs.
void Cloud(cairo_t* cr, double x, double y, double s) {
    // Each disc is an x offset, a y offset and a radius in units of s. With s = 26 at (90, 80) the
    // second disc has its centre at (61.4, 86.5) and a radius of 18.2.
    const double parts[][3] = {{0, 0, 1.0}, {-1.1, 0.25, 0.7}, {1.1, 0.3, 0.75}, {-0.5, -0.45, 0.75},
                               {0.55, -0.4, 0.8}, {1.9, 0.45, 0.5}, {-1.9, 0.45, 0.45}};
    for (const auto& p : parts) {
        const double cx = x + p[0] * s, cy = y + p[1] * s, r = p[2] * s;
        // The inner point sits a fifth of the radius above the centre, which puts the densest
        // white near the top. Alpha reaches 0 at the rim, so overlapping discs merge without
        // visible outlines.
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.2, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.0);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

// Fills everything from a wavy ridge down to the bottom edge. The two sine weights add up to 1, so
// the ridge stays within amp of baseY: 420 and 28 keep it between rows 392 and 448.
void Hills(cairo_t* cr, double baseY, double amp, double phase, const Rgb& c) {
    cairo_move_to(cr, 0, 480);
    for (int x = 0; x <= 640; x += 8)
        cairo_line_to(cr, x, baseY - amp * (0.6 * std::sin(x * 0.011 + phase) + 0.4 * std::sin(x * 0.027 + phase * 2)));
    cairo_line_to(cr, 640, 480);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

// Adds the glyph outlines to the path with y as the baseline. Font face and size must already be
// set on the context.
void TextPath(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
}

// The advance, unlike the inked width, includes the space around the glyphs, so letters set one
// after another keep their natural spacing.
double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

}  // namespace

RgbaImage DrawBackground() {
    CCanvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.22, 0.52, 0.80);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.38, 0.69, 0.86);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.70, 0.87, 0.95);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Cloud(cr, 90, 80, 26);
    Cloud(cr, 520, 130, 30);
    Cloud(cr, 330, 60, 18);
    Cloud(cr, 200, 230, 22);
    Cloud(cr, 600, 300, 20);
    // The paler, higher range goes first so that the darker one stands in front of it.
    Hills(cr, 420, 28, 0.5, {0.45, 0.70, 0.55});
    Hills(cr, 450, 18, 2.2, {0.30, 0.58, 0.30});
    return canvas.ToImage();
}

RgbaImage DrawIntroLogo() {
    CCanvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* bg = cairo_pattern_create_radial(320, 210, 20, 320, 240, 430);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.10, 0.20, 0.42);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.01, 0.02, 0.07);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    // A ring of small balls in the eight colours around three large ones.
    for (int i = 0; i < kBallColours; ++i) {
        // Starts at twelve o'clock and goes clockwise, because y grows downwards; eight colours
        // give steps of 45 degrees.
        const double a = -M_PI / 2 + i * 2 * M_PI / kBallColours;
        DrawGlossyBall(cr, 320 + 118 * std::cos(a), 190 + 118 * std::sin(a), 15, BallColour(i));
    }
    cairo_pattern_t* halo = cairo_pattern_create_radial(320, 190, 30, 320, 190, 110);
    cairo_pattern_add_color_stop_rgba(halo, 0, 0.5, 0.75, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(halo, 1, 0.5, 0.75, 1.0, 0.0);
    cairo_arc(cr, 320, 190, 110, 0, 2 * M_PI);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    DrawGlossyBall(cr, 285, 212, 40, BallColour(0));
    DrawGlossyBall(cr, 355, 212, 40, BallColour(5));
    // Drawn last to lie over the two lower balls: its centre is about 69 pixels from each of
    // theirs, less than two radii of 40.
    DrawGlossyBall(cr, 320, 152, 40, BallColour(2));

    // The name under the emblem, gold with a dark edge.
    cairo_set_font_face(cr, GetFace(Face::SansBold));
    cairo_set_font_size(cr, 64);
    const std::string name = "ZORLITH";
    const double x = 320 - TextWidth(cr, name) / 2, y = 390;
    // Filling consumes the path, so the shadow and the lettering each need their own.
    TextPath(cr, name, x + 3, y + 4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
    TextPath(cr, name, x, y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.25, 0.12, 0.0);
    cairo_set_line_width(cr, 5);
    // The path is kept for the gold fill, which covers the inner half of the stroke and leaves
    // about 2.5 pixels of dark edge outside.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y - 48, 0, y);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.96, 0.7);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 1.0, 0.78, 0.2);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.75, 0.45, 0.05);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    // Thin rule under the name.
    cairo_pattern_t* rule = cairo_pattern_create_linear(170, 0, 470, 0);
    cairo_pattern_add_color_stop_rgba(rule, 0, 1, 0.85, 0.4, 0);
    cairo_pattern_add_color_stop_rgba(rule, 0.5, 1, 0.85, 0.4, 0.9);
    cairo_pattern_add_color_stop_rgba(rule, 1, 1, 0.85, 0.4, 0);
    cairo_rectangle(cr, 170, 412, 300, 2);
    cairo_set_source(cr, rule);
    cairo_fill(cr);
    cairo_pattern_destroy(rule);
    return canvas.ToImage();
}

RgbaImage DrawTitle() {
    // "Zorlith" in chunky letters, each in a ball colour, the "o" a glossy ball.
    const int w = 330, h = 62;
    CCanvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    cairo_set_font_face(cr, GetFace(Face::SansBold));
    cairo_set_font_size(cr, 54);
    const std::string letters[] = {"Z", "o", "r", "l", "i", "t", "h"};
    // Ball colour of each letter; -1 marks the one replaced by a ball.
    const int colours[] = {0, -1, 2, 3, 4, 5, 6};
    double total = 0;
    // These widths must match the steps of x in the loop below, or the word is no longer centred.
    for (const std::string& s : letters) total += s == "o" ? 40 : TextWidth(cr, s) + 1;
    double x = (w - total) / 2;
    const double base = 49;
    for (int i = 0; i < 7; ++i) {
        const std::string& s = letters[i];
        if (colours[i] < 0) {
            // A radius of 16 in a slot of 40 leaves 4 pixels on either side, and the ball rests on
            // the baseline.
            DrawGlossyBall(cr, x + 20, base - 16, 16, BallColour(1));
            x += 40;
            continue;
        }
        const Rgb c = BallColour(colours[i]);
        TextPath(cr, s, x + 2, base + 3);
        cairo_set_source_rgba(cr, 0, 0, 0.1, 0.45);
        cairo_fill(cr);
        TextPath(cr, s, x, base);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, c.Scaled(0.3));
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, base - 40, 0, base);
        const Rgb hi = c.Mixed({1, 1, 1}, 0.55), lo = c.Scaled(0.7);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 0.5, c.r, c.g, c.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Gloss on the upper half of the letter, fading out towards the middle along a
        // gentle curve rather than stopping at a line.
        cairo_save(cr);
        TextPath(cr, s, x, base);
        // Keeps the gloss inside the letter; the outer save and restore lift the clip again before
        // the next one.
        cairo_clip(cr);
        const double glossWidth = TextWidth(cr, s) + 4;
        // Only the path is built under this scale, turning a unit circle into an ellipse. After
        // the restore the gradient works in plain pixels, and both end 26 pixels below base - 40.
        cairo_save(cr);
        cairo_translate(cr, x + glossWidth / 2, base - 40);
        cairo_scale(cr, glossWidth * 0.75, 26);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_pattern_t* gloss = cairo_pattern_create_linear(0, base - 40, 0, base - 14);
        cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.5);
        cairo_pattern_add_color_stop_rgba(gloss, 0.55, 1, 1, 1, 0.22);
        cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
        cairo_set_source(cr, gloss);
        cairo_fill(cr);
        cairo_pattern_destroy(gloss);
        cairo_restore(cr);
        x += TextWidth(cr, s) + 1;
    }
    RgbaImage img = canvas.ToImage();
    BleedColour(img, 2);
    return img;
}

RgbaImage DrawCursor() {
    CCanvas canvas(32, 32);
    cairo_t* cr = canvas.Cr();
    // Replaces the current path with the pointer's outline, shifted by (dx, dy), so shadow and
    // arrow share one shape.
    auto arrow = [cr](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.8 + dx, 0.8 + dy);
        cairo_line_to(cr, 0.8 + dx, 21.5 + dy);
        cairo_line_to(cr, 6.0 + dx, 16.6 + dy);
        cairo_line_to(cr, 9.6 + dx, 25.0 + dy);
        cairo_line_to(cr, 13.2 + dx, 23.4 + dy);
        cairo_line_to(cr, 9.6 + dx, 15.2 + dy);
        cairo_line_to(cr, 16.4 + dx, 15.2 + dy);
        cairo_close_path(cr);
    };
    arrow(2, 2);  // shadow
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    arrow(0, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 10, 24);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.88, 1.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RgbaImage img = canvas.ToImage();
    // The tip pixel is part of the pointer's outline, fully opaque.
    uint8_t* tip = img.At(0, 0);
    // The outline colour in bytes: 0.05 * 255 rounds to 13 and 0.1 * 255 to 26.
    tip[0] = tip[1] = 13;
    tip[2] = 26;
    tip[3] = 255;
    // Runs after the tip is set, so that pixel also passes its colour on to transparent
    // neighbours.
    BleedColour(img, 2);
    return img;
}

}  // namespace databuild
