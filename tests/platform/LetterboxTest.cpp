// Where the frame sits in a window of any size, and the black bars around it.
#include <gtest/gtest.h>

#include "platform/Letterbox.h"

namespace {

using platform::LetterboxRect;

TEST(Letterbox, BarsFillTheWindowAroundTheFrame)
{
    const struct {
        int width;
        int height;
        LetterboxRect box;
        int bars;
    } cases[] = {
        {1920, 1080, {240, 0, 1440, 1080}, 2},  // wider: bars left and right
        {1280, 1024, {0, 32, 1280, 960}, 2},    // taller: bars above and below
        {640, 480, {0, 0, 640, 480}, 0},        // the frame's own size
        {801, 500, {67, 0, 666, 500}, 2},       // an odd remainder goes to the right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const LetterboxRect box = platform::ComputeLetterbox(c.width, c.height);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
        LetterboxRect bars[4];
        const int count = platform::LetterboxBars(c.width, c.height, box, bars);
        ASSERT_EQ(count, c.bars);
        // Bars and frame cover every window pixel once.
        long covered = static_cast<long>(box.w) * box.h;
        for (int i = 0; i < count; ++i) {
            covered += static_cast<long>(bars[i].w) * bars[i].h;
            EXPECT_TRUE(bars[i].x + bars[i].w <= box.x || bars[i].x >= box.x + box.w || bars[i].y + bars[i].h <= box.y ||
                        bars[i].y >= box.y + box.h)
                << "bar " << i << " overlaps the frame";
            EXPECT_GE(bars[i].x, 0);
            EXPECT_GE(bars[i].y, 0);
            EXPECT_LE(bars[i].x + bars[i].w, c.width);
            EXPECT_LE(bars[i].y + bars[i].h, c.height);
        }
        EXPECT_EQ(covered, static_cast<long>(c.width) * c.height);
    }
}

}  // namespace
