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

// The ceiling edge, drawn 32 pixels high across the play area from screen row 0 down,
// and the frame's beam show the same rows at the start of a level.
namespace ceiling {
constexpr int kRows = 32;                 // screen rows of the edge
constexpr double kEdgeTexels = 31.5;      // atlas rows the game stretches over them
constexpr int kBeamTop = frame::kScreenY; // first row of the beam
constexpr int kMouldingTop = 19;          // first row of the moulding under it
}  // namespace ceiling

RgbaImage DrawFrame();
RgbaImage DrawDarkPanel();
RgbaImage DrawCeilingFill(int iWidth, int iHeight);  // uniform from top to bottom
RgbaImage DrawCeilingEdge(int iWidth);               // kRows high, uniform from left to right
RgbaImage DrawFloor(int iWidth, int iHeight);        // opaque, tiles left to right

}  // namespace databuild
