/*
 * Fits a frame into a window and converts points between the two. The other functions take the
 * rectangle ComputeLetterbox returns, so a resized window needs a new one; nothing is stored
 * between calls.
 */
#include "platform/Letterbox.h"

namespace platform {

LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight)
{
    LetterboxRect box;
    // Without this, a zero frame side could end up as a divisor below.
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        box.w = frameWidth;
        box.h = frameHeight;
        return box;
    }
    // Compare the aspects in integers so equal aspects give an exact fit.
    if (static_cast<long long>(windowWidth) * frameHeight >= static_cast<long long>(windowHeight) * frameWidth) {
        box.h = windowHeight;
        // A 1920 x 1080 window with a 640 x 480 frame gives w 1440, then x 240.
        box.w = static_cast<int>(static_cast<long long>(windowHeight) * frameWidth / frameHeight);
    } else {
        box.w = windowWidth;
        box.h = static_cast<int>(static_cast<long long>(windowWidth) * frameHeight / frameWidth);
    }
    // An odd leftover pixel goes to the right or bottom bar.
    box.x = (windowWidth - box.w) / 2;
    box.y = (windowHeight - box.h) / 2;
    return box;
}

int LetterboxBars(int windowWidth, int windowHeight, const LetterboxRect& box, LetterboxRect bars[4])
{
    // Side bars span the full height, the others only the frame's width, so none overlap.
    const LetterboxRect all[4] = {
        {0, 0, box.x, windowHeight},
        {box.x + box.w, 0, windowWidth - (box.x + box.w), windowHeight},
        {box.x, 0, box.w, box.y},
        {box.x, box.y + box.h, box.w, windowHeight - (box.y + box.h)},
    };
    int count = 0;
    for (const LetterboxRect& bar : all)
        if (bar.w > 0 && bar.h > 0)
            bars[count++] = bar;
    return count;
}

void WindowToGame(const LetterboxRect& box, float wx, float wy, float& gx, float& gy,
                  int frameWidth, int frameHeight)
{
    // No clamping: with x 240 and w 1440, wx 0 gives about -106.7.
    gx = box.w > 0 ? (wx - static_cast<float>(box.x)) * static_cast<float>(frameWidth) / static_cast<float>(box.w) : wx;
    gy = box.h > 0 ? (wy - static_cast<float>(box.y)) * static_cast<float>(frameHeight) / static_cast<float>(box.h) : wy;
}

void GameToWindow(const LetterboxRect& box, float gx, float gy, float& wx, float& wy,
                  int frameWidth, int frameHeight)
{
    // The inverse of WindowToGame: scale first, then add the offset.
    wx = static_cast<float>(box.x) + gx * static_cast<float>(box.w) / static_cast<float>(frameWidth);
    wy = static_cast<float>(box.y) + gy * static_cast<float>(box.h) / static_cast<float>(frameHeight);
}

}  // namespace platform
