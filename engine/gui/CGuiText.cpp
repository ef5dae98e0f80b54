/*
 * Draws a label unhighlighted, and nothing without font or text.
 */
#include "engine/gui/CGuiText.h"

void CGuiText::Draw()
{
    if (pFont && szText[0])
        DrawText(false);
}
