/*
 * Fills the sheet by walking the atlas grid row by row, so a frame's index alone decides its cell.
 */
#include "game/state/CBallSpriteSheet.h"

CBallSpriteSheet BallSprites;

namespace {
constexpr int kBallFrames = 14;
constexpr float kBallCell = 1.0f / 8.0f;  // one cell of the atlas's 8 x 8 grid
}  // namespace

void CBallSpriteSheet::CutFromAtlas(TextureHandle atlas)
{
    SetFrameSize(32.0f, 32.0f);
    for (int n = 0; n < kBallFrames; ++n) {
        // Frame 10 gets u = 2/8 and v = 1/8.
        const float u = static_cast<float>(n % 8) * kBallCell;
        const float v = static_cast<float>(n / 8) * kBallCell;
        AddFrame(atlas, 32.0f, 32.0f, u, v, u + kBallCell, v + kBallCell);
    }
}
