// The pointer's letterbox mapping between window pixels and game pixels.
#include <gtest/gtest.h>

#include "platform/input/SystemCursor.h"

namespace platform::input {
namespace {

// A window size in pixels, as the mapping functions take it.
struct Desktop {
    int w;
    int h;
};

// The list mixes the game's own 4:3 shape with wider, squarer and portrait windows, so the bars
// fall at the sides, at top and bottom, or nowhere. No size is smaller than 640 x 480: the round
// trip below needs at least one window pixel for each game pixel.
const Desktop kDesktops[] = {{640, 480}, {1920, 1080}, {1280, 1024}, {1366, 768}, {2560, 1440},
                             {800, 600}, {3840, 2160}, {1080, 1920}};

TEST(CursorMapping, EveryGamePixelSurvivesTheRoundTrip)
{
    for (const Desktop& d : kDesktops) {
        for (int g = 0; g < 640; ++g) {
            int px = 0;
            int py = 0;
            // y follows x down the diagonal, so 640 steps reach both far edges: g = 639 gives 479,
            // and g = 320 gives 239.
            GamePixelToWindow(d.w, d.h, g, g * 479 / 639, px, py);
            ASSERT_GE(px, 0);
            ASSERT_LT(px, d.w);
            ASSERT_GE(py, 0);
            ASSERT_LT(py, d.h);
            // Starting outside the game keeps an output left unwritten from passing as pixel 0.
            int gx = -1;
            int gy = -1;
            WindowPixelToGame(d.w, d.h, px, py, gx, gy);
            ASSERT_EQ(gx, g) << d.w << "x" << d.h;
            ASSERT_EQ(gy, g * 479 / 639) << d.w << "x" << d.h;
        }
    }
}

TEST(CursorMapping, BarsAndCorners)
{
    int gx = 0;
    int gy = 0;
    // 1920 x 1080: the frame is 1440 x 1080 from x 240, scale 2.25.
    WindowPixelToGame(1920, 1080, 240, 0, gx, gy);
    EXPECT_EQ(gx, 0);
    EXPECT_EQ(gy, 0);
    // The last frame pixel is 240 + 1440 - 1 = 1679; (1679 - 240) / 2.25 is about 639.6, which
    // rounds down to 639.
    WindowPixelToGame(1920, 1080, 1679, 1079, gx, gy);
    EXPECT_EQ(gx, 639);
    EXPECT_EQ(gy, 479);
    // Positions on a bar are not clamped to the frame, while the other axis still maps normally:
    // 540 / 2.25 = 240.
    WindowPixelToGame(1920, 1080, 0, 540, gx, gy);  // on the left bar
    EXPECT_LT(gx, 0);
    EXPECT_EQ(gy, 240);
    WindowPixelToGame(1920, 1080, 1919, 540, gx, gy);  // on the right bar
    EXPECT_GT(gx, 639);
    // Same size: the identity.
    WindowPixelToGame(640, 480, 17, 33, gx, gy);
    EXPECT_EQ(gx, 17);
    EXPECT_EQ(gy, 33);
}

TEST(CursorMapping, ConfineRectangleCoversExactlyItsGamePixels)
{
    // Right and bottom are exclusive, so the third rectangle is a single game pixel.
    const CursorRect rects[] = {{0, 0, 640, 480}, {0, 0, 640, 370}, {100, 50, 101, 51}, {600, 400, 640, 480}};
    for (const Desktop& d : kDesktops) {
        for (const CursorRect& r : rects) {
            int x = 0;
            int y = 0;
            int w = 0;
            int h = 0;
            ASSERT_TRUE(GameRectToWindow(d.w, d.h, r, x, y, w, h));
            int gx = 0;
            int gy = 0;
            // The corner pixels inside map into the rectangle...
            WindowPixelToGame(d.w, d.h, x, y, gx, gy);
            EXPECT_EQ(gx, r.left);
            EXPECT_EQ(gy, r.top);
            WindowPixelToGame(d.w, d.h, x + w - 1, y + h - 1, gx, gy);
            EXPECT_EQ(gx, r.right - 1) << d.w << "x" << d.h;
            EXPECT_EQ(gy, r.bottom - 1) << d.w << "x" << d.h;
            // ...and the pixels just outside do not.
            if (x + w < d.w) {
                WindowPixelToGame(d.w, d.h, x + w, y, gx, gy);
                EXPECT_EQ(gx, r.right);
            }
            // At 1280 x 1024 the scale is 2 and the top bar 32 high, so y = 31 lies half a game
            // pixel above the frame. It must map to -1; rounding towards zero would give 0.
            if (y > 0) {
                WindowPixelToGame(d.w, d.h, x, y - 1, gx, gy);
                EXPECT_EQ(gy, r.top - 1);
            }
        }
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    EXPECT_FALSE(GameRectToWindow(1920, 1080, {10, 10, 10, 20}, x, y, w, h));  // empty
}

}  // namespace
}  // namespace platform::input
