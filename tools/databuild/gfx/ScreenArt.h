#pragma once
// Whole pictures: the backdrop "bakgrund", the intro splash "qel_logo", the title
// "logga" and the mouse pointer "mousecursor".
#include "tools/databuild/gfx/Image.h"

namespace databuild {

constexpr int kTitleMaxHeight = 64;  // the menu's first button sits 70 pixels below its top

RgbaImage DrawBackground();   // 640 x 480, opaque
RgbaImage DrawIntroLogo();    // 640 x 480, opaque
RgbaImage DrawTitle();        // about 330 x 62, with alpha
RgbaImage DrawCursor();       // 32 x 32, tip at pixel (0, 0)

}  // namespace databuild
