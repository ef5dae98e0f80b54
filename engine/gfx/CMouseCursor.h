#pragma once
// The cursor the game draws itself (the system cursor stays hidden). Once per
// fixed step it reads the system cursor, keeps its tip inside the clip rectangle
// of the current screen (moving the system cursor back when it leaves), and it
// draws a textured square on top of every frame. Positions are game pixels.
#include <climits>
#include <cstdint>

#include "engine/gfx/CTextures.h"
#include "engine/gfx/CVec3.h"

class CMouseCursor {
public:
    // A previous position no pointer can report, so that the first Update takes
    // the pointer wherever it is, (0, 0) included.
    static constexpr int NO_POSITION = INT_MIN;

    static CMouseCursor* Instance();

    bool Init();  // always true
    void Destroy();
    void Update(float step);
    void Draw();

    // Bounds are inclusive; the tip moves inside at once and the system cursor is
    // confined to the rectangle.
    void SetClipRect(float minX, float minY, float maxX, float maxY);
    void SetVisible(bool visible) { bVisible = visible ? 1 : 0; }
    void SetHotspot(float dx, float dy);
    void SetSize(int size) { iSize = size; }

    CMouseCursor() = default;
    CMouseCursor(const CMouseCursor&) = delete;
    CMouseCursor& operator=(const CMouseCursor&) = delete;

    CVec3 vPosition;  // top-left corner of the drawn square
    CVec3 vHotspot;   // from the position to the tip
    CVec3 vTip;       // where the cursor points: position + hotspot
    CVec3 vClipMin;
    CVec3 vClipMax;
    int iCursorX = 0;  // system cursor position read in the last Update
    int iCursorY = 0;
    int iPrevX = NO_POSITION;
    int iPrevY = NO_POSITION;
    TextureHandle texture;
    int iSize = 32;
    uint8_t bMoved = 0;
    uint8_t bVisible = 1;

private:
    void ClampX();
    void ClampY();
    void WarpToTip();
};
