/*
 * Follows the system cursor, holds the tip within a clip rectangle and draws a textured square at
 * the resulting position. Update reads the pointer and passes changed axes to ClampX and ClampY,
 * which correct tip and position and push the system cursor back through WarpToTip. SetClipRect
 * runs the same clamps at once, and Draw uses the position they leave. Init must come first, as it
 * loads the texture and sets the clip limits.
 */
#include "engine/gfx/CMouseCursor.h"

#include <cmath>

#include "engine/core/CAppWindow.h"
#include "engine/gfx/CGfxOGL.h"
#include "platform/input/SystemCursor.h"

CMouseCursor* CMouseCursor::Instance()
{
    static CMouseCursor instance;
    return &instance;
}

bool CMouseCursor::Init()
{
    vPosition.Set(400.0f, 300.0f, 0.0f);
    SetHotspot(0.0f, 0.0f);
    texture = CTextures::Instance()->LoadTexture("mousecursor", 0);
    SetSize(32);
    vClipMin.Set(0.0f, 0.0f, 0.0f);
    // A missing texture hides the cursor instead of failing Init.
    bVisible = texture.serial != 0 ? 1 : 0;
    vClipMax.Set(static_cast<float>(CGfxOGL::Instance()->GetWidth()),
                 static_cast<float>(CGfxOGL::Instance()->GetHeight()), 0.0f);
    iPrevX = NO_POSITION;
    iPrevY = NO_POSITION;
    return true;
}

void CMouseCursor::Destroy() { CTextures::Instance()->DeleteTexture(texture); }

void CMouseCursor::SetHotspot(float dx, float dy)
{
    vHotspot.Set(dx, dy, 0.0f);
    vTip.Set(vPosition.x + vHotspot.x, vPosition.y + vHotspot.y, vPosition.z + vHotspot.z);
}

void CMouseCursor::Update(float)
{
    bMoved = 0;
    // The platform cursor already speaks game pixels of the window's frame, in
    // either display mode.
    int x = 0;
    int y = 0;
    platform::input::Cursor()->GetPosition(x, y);
    iCursorX = x;
    iCursorY = y;
    if (iCursorX != iPrevX) {
        bMoved = 1;
        vPosition.x = vTip.x = static_cast<float>(iCursorX);
        ClampX();
    }
    if (iCursorY != iPrevY) {
        bMoved = 1;
        vPosition.y = vTip.y = static_cast<float>(iCursorY);
        ClampY();
    }
    // The raw reading is stored, not the clamped tip, so a warp can count as movement in the next
    // Update.
    iPrevX = iCursorX;
    iPrevY = iCursorY;
}

void CMouseCursor::ClampX()
{
    if (vTip.x < vClipMin.x) {
        vTip.x = vClipMin.x;
        // Position is derived back from the tip: clipped to 0 with a hotspot of 4, the square
        // starts at -4.
        vPosition.x = vTip.x - vHotspot.x;
        WarpToTip();
    }
    if (vTip.x > vClipMax.x) {
        vTip.x = vClipMax.x;
        vPosition.x = vTip.x - vHotspot.x;
        WarpToTip();
    }
}

void CMouseCursor::ClampY()
{
    if (vTip.y < vClipMin.y) {
        vTip.y = vClipMin.y;
        vPosition.y = vTip.y - vHotspot.y;
        WarpToTip();
    }
    if (vTip.y > vClipMax.y) {
        vTip.y = vClipMax.y;
        vPosition.y = vTip.y - vHotspot.y;
        WarpToTip();
    }
}

void CMouseCursor::WarpToTip()
{
    // std::lround rounds halves away from zero.
    const int x = static_cast<int>(std::lround(vTip.x));
    const int y = static_cast<int>(std::lround(vTip.y));
    platform::input::Cursor()->SetPosition(x, y);
}

void CMouseCursor::SetClipRect(float minX, float minY, float maxX, float maxY)
{
    vClipMin.x = minX;
    vClipMin.y = minY;
    vClipMax.x = maxX;
    vClipMax.y = maxY;
    // A tip outside the new rectangle is pulled in before Confine is called.
    ClampX();
    ClampY();
    g_rcCursorClip = {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX),
                      static_cast<int>(maxY)};
    platform::input::Cursor()->Confine(g_rcCursorClip);
}

void CMouseCursor::Draw()
{
    if (!bVisible)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->EnsureTransforms();
    gfx->Enable(GL_BLEND);
    gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CTextures::Instance()->Bind(texture);
    gfx->ResetTransform();
    gfx->Translatef(vPosition.x, vPosition.y, 0.0f);
    const float s = static_cast<float>(iSize);
    gfx->Begin(GL_TRIANGLE_STRIP);
    gfx->TexCoord2f(0.0f, 0.0f);
    // With a size of 32 the corners run from -0.5 to 31.5, half a pixel up and left but still 32
    // wide.
    gfx->Vertex2f(-0.5f, -0.5f);
    gfx->TexCoord2f(0.0f, 1.0f);
    gfx->Vertex2f(-0.5f, s - 0.5f);
    gfx->TexCoord2f(1.0f, 0.0f);
    gfx->Vertex2f(s - 0.5f, -0.5f);
    gfx->TexCoord2f(1.0f, 1.0f);
    gfx->Vertex2f(s - 0.5f, s - 0.5f);
    gfx->End();
    gfx->ResetTransform();
}
