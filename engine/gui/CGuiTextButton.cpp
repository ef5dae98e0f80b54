/*
 * Fits the clickable box to the text: a text event calls SizeToText, whose size event does not
 * change the text, so the chain ends there.
 */
#include "engine/gui/CGuiTextButton.h"

#include <cstdint>

#include "engine/core/CEngine.h"

void CGuiTextButton::Draw()
{
    if (pFont && szText[0])
        DrawText(bHovered || (bToggle && bChecked));
}

bool CGuiTextButton::HitTest(int x, int y)
{
    if (y < iY || y > iY + iHeight)
        return false;
    if (bLeft)
        return x >= iX && x <= iX + iWidth;
    // For centred text the offset is half the text width, so the clickable span follows the text.
    if (bCentered)
        return x >= iX - iTextOffsetX && x <= iX + iTextOffsetX;
    return false;
}

void CGuiTextButton::OnEvent(int event)
{
    CGuiControl::OnEvent(event);
    if (event == GUIEVENT_TEXT_CHANGED)
        SizeToText();
    else if (event == GUIEVENT_CLICK && iCommand != -1)
        CEngine::Instance()->BroadcastMessage(iCommand, reinterpret_cast<intptr_t>(&iUserValue));
}
