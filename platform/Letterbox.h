#pragma once
// Where the 640 x 480 game frame sits inside a window of any size: scaled as large as
// fits with its aspect kept, centred, with black bars on the remaining sides.

namespace platform {

constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

struct LetterboxRect {
    int x = 0;  // left edge of the frame in window pixels
    int y = 0;  // top edge of the frame in window pixels
    int w = kGameWidth;
    int h = kGameHeight;
};

LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight,
                               int frameWidth = kGameWidth, int frameHeight = kGameHeight);

// The black bars of a window of that size around the frame's rectangle, from the top
// left: up to four rectangles (left, right, above, below); returns how many.
int LetterboxBars(int windowWidth, int windowHeight, const LetterboxRect& box, LetterboxRect bars[4]);

// Window pixel -> game pixel (may lie outside 0..639 / 0..479 on the bars).
void WindowToGame(const LetterboxRect& box, float wx, float wy, float& gx, float& gy,
                  int frameWidth = kGameWidth, int frameHeight = kGameHeight);

// Game pixel -> window pixel.
void GameToWindow(const LetterboxRect& box, float gx, float gy, float& wx, float& wy,
                  int frameWidth = kGameWidth, int frameHeight = kGameHeight);

}  // namespace platform
