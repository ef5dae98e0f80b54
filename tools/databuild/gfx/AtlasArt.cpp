/*
 * Paints the pictures of one shared texture and packs them into it at fixed places. Launcher,
 * icons, slider parts and lives icon are drawn here on small images of their own, through cairo
 * or, for the particle glow, pixel by pixel; balls, ceiling and floor come from helpers. The last
 * function copies each picture to its rectangle from the header, so a drawn size and its rectangle
 * have to change together. Outlines are made by stroking a path dark and then covering the inner
 * part with a lighter fill or a narrower stroke. The colour bleed runs once, over the finished
 * atlas.
 */
#include "tools/databuild/gfx/AtlasArt.h"

#include <cmath>

#include "tools/databuild/gfx/BallArt.h"
#include "tools/databuild/gfx/Canvas.h"
#include "tools/databuild/gfx/FrameArt.h"

namespace databuild {

namespace {

// The launcher: a gold ring that cradles the loaded ball, with a pointer on top.
RgbaImage DrawLauncher() {
    CCanvas canvas(64, 64);
    cairo_t* cr = canvas.Cr();
    const double c = 32;
    // The ring:
    const double ring = 18.6;
    // The same circle is stroked twice, dark at 7.0 and gold at 4.6, which leaves 1.2 pixels of
    // dark edge on either side. A stroke uses up the path, so the arc has to be added again.
    cairo_arc(cr, c, c, ring, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.0, 0.95);
    cairo_set_line_width(cr, 7.0);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, ring, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, c - 25, 0, c + 25);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.95, 0.65, 0.12);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.32, 0.02);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, 4.6);
    cairo_stroke(cr);
    // The context keeps its own reference to a source pattern, so this gives up only the one held
    // here.
    cairo_pattern_destroy(p);
    // Rivets on the ring, and a dark seat the ball sits in.
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts the rivets either side of the ring's top, where the
        // pointer will cover it.
        const double a = i * M_PI / 4 + M_PI / 8;
        cairo_arc(cr, c + ring * std::cos(a), c + ring * std::sin(a), 1.2, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.35, 0.18, 0.0, 0.9);
        cairo_fill(cr);
    }
    // The seat's radius of 15.8 ends half a pixel inside the gold, whose inner edge is at 18.6 -
    // 2.3 = 16.3, so it darkens the middle without dulling the ring.
    cairo_arc(cr, c, c, ring - 2.8, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.02, 0.04, 0.12, 0.55);
    cairo_fill(cr);
    // The aiming pointer: a broad arrowhead in front of the ring, from the cell's top to the
    // loaded ball's edge, so the aim reads at a glance.
    cairo_new_path(cr);
    // Painted after the ring because it overlaps it: the ring's centre line is at y = 13.4 at the
    // top, while the arrowhead runs from 2.4 down to its notch at 19.
    cairo_move_to(cr, c, 2.4);
    cairo_line_to(cr, c + 12.5, 17.5);
    cairo_line_to(cr, c + 4.5, 15.0);
    cairo_line_to(cr, c, 19.0);
    cairo_line_to(cr, c - 4.5, 15.0);
    cairo_line_to(cr, c - 12.5, 17.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.0, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* tip = cairo_pattern_create_linear(c - 12, 0, c + 12, 0);
    cairo_pattern_add_color_stop_rgb(tip, 0, 0.85, 0.45, 0.05);
    cairo_pattern_add_color_stop_rgb(tip, 0.45, 1.0, 0.95, 0.55);
    cairo_pattern_add_color_stop_rgb(tip, 1, 0.8, 0.4, 0.02);
    cairo_set_source(cr, tip);
    cairo_fill(cr);
    cairo_pattern_destroy(tip);
    // A lit ridge down its middle.
    cairo_move_to(cr, c, 4.5);
    cairo_line_to(cr, c, 16.5);
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return canvas.ToImage();
}

// A round glass button with a white picture; the hovered look glows yellow.
enum class Icon { Pause, Menu, Exit };

// Leaves the picture as the current path and paints nothing, since DrawIcon needs the same path
// for both the dark edge and the fill. The shapes are centred on (16, 16), the middle of the
// 32-pixel icon.
void IconPicture(cairo_t* cr, Icon icon) {
    const double c = 16;
    cairo_new_path(cr);
    switch (icon) {
    case Icon::Pause:
        RoundedRect(cr, c - 5.5, c - 6.5, 4, 13, 1);
        RoundedRect(cr, c + 1.5, c - 6.5, 4, 13, 1);
        break;
    case Icon::Menu:  // a house
        cairo_move_to(cr, c, c - 8);
        cairo_line_to(cr, c + 8, c - 0.5);
        cairo_line_to(cr, c + 5.2, c - 0.5);
        cairo_line_to(cr, c + 5.2, c + 7);
        cairo_line_to(cr, c + 1.6, c + 7);
        cairo_line_to(cr, c + 1.6, c + 2.5);
        cairo_line_to(cr, c - 1.6, c + 2.5);
        cairo_line_to(cr, c - 1.6, c + 7);
        cairo_line_to(cr, c - 5.2, c + 7);
        cairo_line_to(cr, c - 5.2, c - 0.5);
        cairo_line_to(cr, c - 8, c - 0.5);
        cairo_close_path(cr);
        break;
    case Icon::Exit: {  // a cross
        cairo_save(cr);
        cairo_translate(cr, c, c);
        // An upright plus with arms 4.4 wide and 16.4 long becomes an X when turned by 45 degrees.
        // Points are transformed as they are added, and the path is not part of what cairo_restore
        // brings back, so the X survives the restore below.
        cairo_rotate(cr, M_PI / 4);
        const double a = 2.2, b = 8.2;
        cairo_move_to(cr, -a, -b);
        cairo_line_to(cr, a, -b);
        cairo_line_to(cr, a, -a);
        cairo_line_to(cr, b, -a);
        cairo_line_to(cr, b, a);
        cairo_line_to(cr, a, a);
        cairo_line_to(cr, a, b);
        cairo_line_to(cr, -a, b);
        cairo_line_to(cr, -a, a);
        cairo_line_to(cr, -b, a);
        cairo_line_to(cr, -b, -a);
        cairo_line_to(cr, -a, -a);
        cairo_close_path(cr);
        cairo_restore(cr);
        break;
    }
    }
}

// Layers go from back to front: glow, glass ball, picture. Hovering changes the colours and adds
// the glow but keeps every shape in place, so the two looks can be swapped without a jump.
RgbaImage DrawIcon(Icon icon, bool bHover) {
    CCanvas canvas(32, 32);
    cairo_t* cr = canvas.Cr();
    const Rgb base = icon == Icon::Exit ? Rgb{0.85, 0.16, 0.14} : Rgb{0.12, 0.42, 0.85};
    if (bHover) {
        // The ball of radius 13.2 hides the inner part of this glow. What shows is the band from
        // 13.2 to 15, where the opacity falls from about 0.43 to nothing.
        cairo_pattern_t* glow = cairo_pattern_create_radial(16, 16, 11, 16, 16, 15);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.3, 0.95);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.2, 0.0);
        cairo_arc(cr, 16, 16, 15, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    DrawGlossyBall(cr, 16, 16, 13.2, bHover ? base.Mixed({1, 1, 1}, 0.25) : base);
    IconPicture(cr, icon);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, base.Scaled(0.3), 0.9);
    // Half of the 2-pixel stroke lies inside the shape and is covered by the fill, so one pixel of
    // dark edge remains.
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    if (bHover)
        cairo_set_source_rgb(cr, 1, 0.97, 0.55);
    else
        cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return canvas.ToImage();
}

// White glow fading to nothing at the edge of the square; the game tints it.
RgbaImage DrawParticle() {
    RgbaImage img(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Distances are taken from pixel centres and divided by 31 rather than 32, so the
            // outermost rows and columns come out beyond 1 and stay fully clear.
            const double dx = (x + 0.5 - 32) / 31.0, dy = (y + 0.5 - 32) / 31.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double t = d >= 1 ? 0 : (1 - d);
            // The curve has a bright core and a soft tail: halfway out t = 0.5 gives 0.25 * 0.675
            // = 0.169, an alpha of 43, while the four middle pixels reach 240.
            const double a = t * t * (0.35 + 0.65 * t);
            uint8_t* p = img.At(x, y);
            // Colour stays white even where alpha is 0, so blending between neighbouring pixels
            // brings in no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    }
    return img;
}

// The slider track: 64 x 32, cut into a 10-pixel left cap, a 44-pixel middle that is
// the same in every column (the game stretches it), and a 10-pixel right cap.
RgbaImage DrawSliderTrack(bool bHover) {
    CCanvas canvas(64, 32);
    cairo_t* cr = canvas.Cr();
    const double y = 10, h = 12;
    // The round ends have radius 6 and stop at x = 7.5 and 56.5, which keeps them inside the
    // 10-pixel caps. The gradient below runs only vertically, because any change along x would
    // show when the middle is stretched.
    RoundedRect(cr, 1.5, y, 61, h, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.07, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.3, 0.55);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (bHover)
        cairo_set_source_rgb(cr, 1.0, 0.88, 0.25);
    else
        cairo_set_source_rgb(cr, 0.92, 0.95, 1.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A lit stripe along the groove.
    cairo_move_to(cr, 6, y + h - 3.5);
    cairo_line_to(cr, 58, y + h - 3.5);
    cairo_set_source_rgba(cr, 0.55, 0.8, 1.0, bHover ? 0.75 : 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    RgbaImage img = canvas.ToImage();
    // Make the middle exactly uniform so that stretching it shows no seams.
    for (int yy = 0; yy < 32; ++yy)
        for (int x = 11; x < 54; ++x)
            for (int k = 0; k < 4; ++k) img.At(x, yy)[k] = img.At(32, yy)[k];
    return img;
}

// The knob cell is 15 x 15 and the game draws it 24 x 24, beside the hovered look in the
// next cell. The picture is drawn at 24 x 24 and reduced, so it keeps its detail when
// enlarged again, and it leaves the cell's outer pixels clear, so filtering never mixes
// the two looks.
RgbaImage DrawKnob(bool bHover) {
    constexpr int kCell = 15, kDrawn = 24;
    CCanvas big(kDrawn, kDrawn);
    cairo_t* cr = big.Cr();
    // One cell pixel is 1.6 drawn pixels, so room = 12 - 2.4 = 9.6. Reduced to the cell that is a
    // radius of 6 out of 7.5, which leaves 1.5 pixels clear on each side.
    const double c = kDrawn / 2.0, room = c - 1.5 * kDrawn / kCell;  // the outer cell pixel clear
    if (bHover) {
        cairo_arc(cr, c, c, room, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.9, 0.2, 0.9);
        cairo_fill(cr);
    }
    // The hovered ball is smaller, 7.4 against 9.0, so that a 2.2-wide band of the yellow disc
    // shows around it.
    DrawGlossyBall(cr, c, c, bHover ? room - 2.2 : room - 0.6, bHover ? Rgb{1.0, 0.95, 0.7} : Rgb{0.92, 0.94, 1.0});
    CCanvas canvas(kCell, kCell);
    // The scale of 0.625 must be set before the source, because cairo fixes a source to the
    // coordinates in force when it is set. The filter comes after it, as it belongs to the pattern
    // that cairo_set_source_surface creates.
    cairo_scale(canvas.Cr(), kCell / static_cast<double>(kDrawn), kCell / static_cast<double>(kDrawn));
    cairo_surface_t* surface = cairo_get_target(cr);
    cairo_set_source_surface(canvas.Cr(), surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(canvas.Cr()), CAIRO_FILTER_GOOD);
    cairo_paint(canvas.Cr());
    return canvas.ToImage();
}

RgbaImage DrawLivesIcon() {
    CCanvas canvas(32, 32);
    cairo_t* cr = canvas.Cr();
    HeartPath(cr, 16, 16, 13.5);
    cairo_set_source_rgba(cr, 0.3, 0.0, 0.02, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The inner circle sits up and to the left of the heart's middle, which puts the light on the
    // same side as on the balls.
    cairo_pattern_t* p = cairo_pattern_create_radial(11, 9, 1, 16, 16, 17);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.92, 0.1, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.0, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // A unit circle is turned and stretched into a slanted highlight 8 by 4.8 pixels. The
    // transform is undone before painting, but the path keeps its shape.
    cairo_translate(cr, 10.5, 10);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, 4, 2.4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    return canvas.ToImage();
}

// Copies all four channels unchanged, without clipping: the rectangle has to lie inside src. The
// slider cuts do, as 10 + 44 + 10 = 64.
RgbaImage Crop(const RgbaImage& src, int x, int y, int w, int h) {
    RgbaImage out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < 4; ++k) out.At(i, j)[k] = src.At(x + i, y + j)[k];
    return out;
}

}  // namespace

RgbaImage BuildAtlas() {
    RgbaImage atlas(atlas::kSize, atlas::kSize);
    // Balls fill the top row with types 0 to 7 and go on in the second. Type 13 ends at x = 192,
    // where the launcher begins, so a type 14 would land on the launcher's cell.
    for (int t = 0; t < kBallTypes; ++t) {
        const AtlasRect r = atlas::Ball(t);
        Blit(atlas, DrawBallImage(t), r.x0, r.y0);
    }
    Blit(atlas, DrawLauncher(), atlas::kLauncher.x0, atlas::kLauncher.y0);
    Blit(atlas, DrawIcon(Icon::Pause, false), atlas::kPause.x0, atlas::kPause.y0);
    Blit(atlas, DrawIcon(Icon::Pause, true), atlas::kPauseHover.x0, atlas::kPauseHover.y0);
    Blit(atlas, DrawIcon(Icon::Menu, false), atlas::kMenu.x0, atlas::kMenu.y0);
    Blit(atlas, DrawIcon(Icon::Menu, true), atlas::kMenuHover.x0, atlas::kMenuHover.y0);
    Blit(atlas, DrawIcon(Icon::Exit, false), atlas::kExit.x0, atlas::kExit.y0);
    Blit(atlas, DrawIcon(Icon::Exit, true), atlas::kExitHover.x0, atlas::kExitHover.y0);
    Blit(atlas, DrawParticle(), atlas::kParticle.x0, atlas::kParticle.y0);
    for (int hover = 0; hover < 2; ++hover) {
        const RgbaImage track = DrawSliderTrack(hover != 0);
        // The hovered track goes 32 pixels below the plain one, at y = 128 to 160, with the same x
        // positions for its three parts.
        const int dy = hover * atlas::kSliderHoverDy;
        Blit(atlas, Crop(track, 0, 0, 10, 32), atlas::kSliderLeft.x0, atlas::kSliderLeft.y0 + dy);
        Blit(atlas, Crop(track, 10, 0, 44, 32), atlas::kSliderMiddle.x0, atlas::kSliderMiddle.y0 + dy);
        Blit(atlas, Crop(track, 54, 0, 10, 32), atlas::kSliderRight.x0, atlas::kSliderRight.y0 + dy);
    }
    Blit(atlas, DrawLivesIcon(), atlas::kLives.x0, atlas::kLives.y0);
    Blit(atlas, DrawKnob(false), atlas::kKnob.x0, atlas::kKnob.y0);
    Blit(atlas, DrawKnob(true), atlas::kKnobHover.x0, atlas::kKnobHover.y0);
    Blit(atlas, DrawCeilingFill(256, 28), atlas::kCeilingFill.x0, atlas::kCeilingFill.y0);
    Blit(atlas, DrawCeilingEdge(256), atlas::kCeilingEdge.x0, atlas::kCeilingEdge.y0);
    Blit(atlas, DrawFloor(256, 32), atlas::kFloor.x0, atlas::kFloor.y0);
    // Has to stay last: a picture copied in afterwards would miss this step.
    BleedColour(atlas, 2);
    return atlas;
}

}  // namespace databuild
