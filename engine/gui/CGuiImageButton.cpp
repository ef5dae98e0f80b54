/*
 * Keeps a picture in step with its control: size and layout events resize and place it, mouse
 * events change its frame, and a click broadcasts the command. SetToggle places the picture from
 * the text and picture widths, so alignment, image and text must be set before it; a later layout
 * event places the picture as if it had no text.
 */
#include "engine/gui/CGuiImageButton.h"

#include <cmath>
#include <cstdint>

#include "engine/core/CEngine.h"
#include "engine/gfx/CGfxOGL.h"

bool CGuiImageButton::LoadImage(const char* name)
{
    bool loaded = sprPicture.Load(name);
    // Runs even after a failed load. SetSize raises the size event, which writes the rounded size
    // back to the picture and places it.
    SetSize(static_cast<int>(std::lround(sprPicture.GetWidth())), static_cast<int>(std::lround(sprPicture.GetHeight())));
    return loaded;
}

void CGuiImageButton::SetOverrideColor(float r, float g, float b, float a)
{
    bColorOverride = 1;
    fOverrideColor[0] = r;
    fOverrideColor[1] = g;
    fOverrideColor[2] = b;
    fOverrideColor[3] = a;
}

void CGuiImageButton::OnEvent(int event)
{
    CGuiControl::OnEvent(event);
    switch (event) {
    case GUIEVENT_MOUSE_ENTER:
        sprPicture.SetFrame(1);
        break;
    case GUIEVENT_MOUSE_LEAVE:
        sprPicture.SetFrame(0);
        break;
    case GUIEVENT_CLICK:
        // Listeners get the address of iUserValue, not the number, and must read it through that
        // pointer.
        if (iCommand != -1)
            CEngine::Instance()->BroadcastMessage(iCommand, reinterpret_cast<intptr_t>(&iUserValue));
        break;
    case GUIEVENT_SIZE_CHANGED:
        sprPicture.SetSizeInt(iWidth, iHeight);
        // The width decides where a centred or right-aligned picture starts, so it is placed
        // again.
        OnEvent(GUIEVENT_LAYOUT_CHANGED);
        break;
    case GUIEVENT_LAYOUT_CHANGED:
        if (bLeft) {
            sprPicture.SetPosition(static_cast<float>(iX), static_cast<float>(iY));
        } else if (bRight) {
            sprPicture.SetPosition(static_cast<float>(iX - iWidth), static_cast<float>(iY));
        } else {
            sprPicture.SetPosition(static_cast<float>(iX - iWidth / 2), static_cast<float>(iY));
            iTextOffsetX = iWidth / 2;
        }
        break;
    case GUIEVENT_TOGGLE_CHANGED:
        if (bCentered) {
            // Treats picture, a gap of 10 and text as one group around iX: at 320, a picture 20
            // wide and text 90 wide make 120, so the picture starts at 260.
            const int pictureWidth = static_cast<int>(sprPicture.GetWidth());
            sprPicture.SetPosition(static_cast<float>(iX - (iTextWidth + pictureWidth + 10) / 2), static_cast<float>(iY));
            SetTextOffset(10 + pictureWidth / 2, 0);
        }
        break;
    default:
        break;
    }
}

bool CGuiImageButton::HitTest(int x, int y)
{
    if (y < iY || y > iY + iHeight)
        return false;
    if (bToggle) {
        // Picture and text together, from wherever the picture was placed.
        const float fx = static_cast<float>(x);
        const float pictureX = sprPicture.GetX();
        return fx >= pictureX && fx <= pictureX + static_cast<float>(iTextOffsetX + iTextWidth);
    }
    if (bLeft)
        return x >= iX && x <= iX + iWidth;
    if (bCentered) {
        iTextOffsetX = iWidth / 2;
        return x >= iX - iWidth / 2 && x <= iX + iWidth / 2;
    }
    return false;
}

void CGuiImageButton::Draw()
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    if (bToggle) {
        // A toggle picks from four frames, overriding the one OnEvent set: 0 plain, 1 checked, 2
        // hovered, 3 both.
        sprPicture.SetFrame((bHovered ? 2 : 0) + (bChecked ? 1 : 0));
        if (szText[0])
            DrawText(bHovered != 0);
    }
    BeginSlideTransform();
    if (bColorOverride)
        gfx->Color4f(fOverrideColor[0], fOverrideColor[1], fOverrideColor[2], fOverrideColor[3]);
    sprPicture.Draw();
    if (bColorOverride)
        gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndSlideTransform();
}
