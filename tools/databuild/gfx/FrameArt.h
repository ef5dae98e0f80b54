#pragma once
// The play field's surroundings: the pillar frame "stolpar", the translucent panel
// "dark", and the ceiling and floor strips of the atlas. They share one look: cream
// marble with gold trim over dark walnut.
#include "tools/databuild/gfx/Image.h"

namespace databuild {

namespace frame {
constexpr int kWidth = 512, kHeight = 450;        // drawn 1:1 at screen (64, 2)
constexpr int kScreenX = 64, kScreenY = 2;
constexpr int kLeftWall = 155 - kScreenX;         // inner faces where the ball bounces
constexpr int kRightWall = 485 - kScreenX;
}  // namespace frame

RgbaImage DrawFrame();
RgbaImage DrawDarkPanel();
RgbaImage DrawCeilingFill(int iWidth, int iHeight);  // uniform from top to bottom
RgbaImage DrawCeilingEdge(int iWidth, int iHeight);  // uniform from left to right
RgbaImage DrawFloor(int iWidth, int iHeight);        // opaque, tiles left to right

}  // namespace databuild
