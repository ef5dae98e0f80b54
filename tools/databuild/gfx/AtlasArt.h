#pragma once
// The shared 256 x 256 atlas "texpack_face": ball pictures, launcher, HUD icons, the
// particle glow, the slider parts, the lives icon, the ceiling and the floor.
#include "tools/databuild/gfx/Image.h"

namespace databuild {

// Pixel rectangles of the atlas, as the game cuts them.
struct AtlasRect {
    int x0, y0, x1, y1;
};

namespace atlas {
constexpr int kSize = 256;
constexpr AtlasRect Ball(int type) {
    return type < 8 ? AtlasRect{32 * type, 0, 32 * type + 32, 32}
                    : AtlasRect{32 * (type - 8), 32, 32 * (type - 8) + 32, 64};
}
constexpr AtlasRect kLauncher{192, 32, 256, 96};
constexpr AtlasRect kPause{0, 64, 32, 96}, kPauseHover{32, 64, 64, 96};
constexpr AtlasRect kMenu{64, 64, 96, 96}, kMenuHover{96, 64, 128, 96};
constexpr AtlasRect kExit{128, 64, 160, 96}, kExitHover{160, 64, 192, 96};
constexpr AtlasRect kParticle{64, 96, 128, 160};
constexpr AtlasRect kSliderLeft{192, 96, 202, 128}, kSliderMiddle{202, 96, 246, 128},
    kSliderRight{246, 96, 256, 128};
constexpr int kSliderHoverDy = 32;
constexpr AtlasRect kLives{0, 128, 32, 160};
constexpr AtlasRect kKnob{32, 128, 47, 143}, kKnobHover{47, 128, 62, 143};
constexpr AtlasRect kCeilingFill{0, 164, 256, 192};
constexpr AtlasRect kCeilingEdge{0, 192, 256, 224};
constexpr AtlasRect kFloor{0, 224, 256, 256};
}  // namespace atlas

RgbaImage BuildAtlas();

}  // namespace databuild
