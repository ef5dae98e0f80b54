/*
 * Does the work controls have in common: measuring and drawing text, alignment, colours and the
 * slide-in. A setter that changes text, size, place or toggle stores the new value first and then
 * calls the virtual OnEvent, so an override sees finished state. Text width is measured when the
 * text or character size is set, then reused by alignment, drawing and hit tests. A slide
 * displaces drawing alone, while iX and iY stay at the resting place.
 */
#include "engine/gui/CGuiControl.h"

#include <cstdio>
#include <cstring>

#include "engine/core/CEngine.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"

CGuiControl::CGuiControl()
{
    bVisible = 1;
    iX = iY = 0;
    iWidth = iHeight = 0;
    bCentered = 0;
    bLeft = 1;
    bRight = 0;
    bHovered = 0;
    bChecked = 0;
    bToggle = 0;
    bPlaysSounds = 1;
    iCommand = -1;
    iUserValue = 0;
    iTextWidth = 0;
    iTextOffsetX = iTextOffsetY = 0;
    pFont = nullptr;
    bColorSet = bHoverColorSet = 0;
    for (int i = 0; i < 4; ++i)
        fColor[i] = fHoverColor[i] = 1.0f;
    bOwnCharSize = 0;
    iCharWidth = iCharHeight = -1;
    bSliding = 0;
    for (int i = 0; i < 3; ++i)
        fSlideOffset[i] = fSlideStep[i] = 0.0f;
    fSlideTimeLeft = 0.0f;
    szText[0] = '\0';
}

bool CGuiControl::HitTest(int, int)
{
    return false;
}

void CGuiControl::OnEvent(int event)
{
    switch (event) {
    case GUIEVENT_MOUSE_ENTER:
        bHovered = 1;
        break;
    case GUIEVENT_MOUSE_LEAVE:
        bHovered = 0;
        break;
    case GUIEVENT_CLICK:
        // The button overrides call this base before they broadcast the command, so a listener
        // already finds the new checked state.
        if (bToggle)
            bChecked = bChecked ? 0 : 1;
        break;
    default:
        break;
    }
}

void CGuiControl::SetText(const char* text)
{
    if (!text)
        return;
    const size_t length = std::strlen(text);
    // Text over 127 characters is refused whole: the old text stays and no event is raised.
    if (length > static_cast<size_t>(kMaxText))
        return;
    std::memmove(szText, text, length + 1);  // the text may be the control's own
    UpdateTextWidth();
    OnEvent(GUIEVENT_TEXT_CHANGED);
}

void CGuiControl::SetNumber(int value)
{
    std::snprintf(szText, sizeof(szText), "%d", value);
    UpdateTextWidth();
    OnEvent(GUIEVENT_TEXT_CHANGED);
}

void CGuiControl::SetSize(int w, int h)
{
    iWidth = w;
    iHeight = h;
    if (bCentered)
        iTextOffsetX = iTextWidth / 2;
    OnEvent(GUIEVENT_SIZE_CHANGED);
}

void CGuiControl::SetPosition(int x, int y)
{
    iX = x;
    iY = y;
    OnEvent(GUIEVENT_LAYOUT_CHANGED);
}

void CGuiControl::MoveBy(int dx, int dy)
{
    iX += dx;
    iY += dy;
    OnEvent(GUIEVENT_LAYOUT_CHANGED);
}

void CGuiControl::AlignCenter()
{
    bCentered = 1;
    bLeft = bRight = 0;
    iTextOffsetX = iTextWidth / 2;
    OnEvent(GUIEVENT_LAYOUT_CHANGED);
}

void CGuiControl::AlignLeft()
{
    bLeft = 1;
    bCentered = bRight = 0;
    iTextOffsetX = 0;
    OnEvent(GUIEVENT_LAYOUT_CHANGED);
}

void CGuiControl::AlignRight()
{
    bRight = 1;
    bCentered = bLeft = 0;
    iTextOffsetX = 0;
    OnEvent(GUIEVENT_LAYOUT_CHANGED);
}

void CGuiControl::SetToggle(bool toggle)
{
    bToggle = toggle ? 1 : 0;
    OnEvent(GUIEVENT_TOGGLE_CHANGED);
}

void CGuiControl::SetColor(float r, float g, float b, float a)
{
    fColor[0] = r;
    fColor[1] = g;
    fColor[2] = b;
    fColor[3] = a;
    bColorSet = 1;
}

void CGuiControl::SetHoverColor(float r, float g, float b, float a)
{
    fHoverColor[0] = r;
    fHoverColor[1] = g;
    fHoverColor[2] = b;
    fHoverColor[3] = a;
    bHoverColorSet = 1;
}

void CGuiControl::SetTextOffset(int x, int y)
{
    // Centred text without a toggle keeps half its width here whatever x is passed, because
    // CGuiTextButton::HitTest uses it as half the clickable width.
    iTextOffsetX = (bCentered && !bToggle) ? iTextWidth / 2 : x;
    iTextOffsetY = y;
}

void CGuiControl::SetCharSize(int w, int h)
{
    iCharWidth = w;
    iCharHeight = h;
    // A width of -1 returns to the font's own size. No event is raised, so a text button keeps its
    // box until its text is set or SizeToText is called.
    bOwnCharSize = (w != -1) ? 1 : 0;
    UpdateTextWidth();
}

// Takes over look, place, alignment and a running slide; text, command, user value and hover state
// stay this control's own and the check is cleared. No event is raised, and the copied text width
// is that of the other control's text, so set the text afterwards to measure it.
CGuiControl& CGuiControl::CopyStyle(const CGuiControl& other)
{
    const uint8_t hovered = bHovered;
    const int32_t command = iCommand;
    const int32_t userValue = iUserValue;
    char text[sizeof(szText)];
    std::memcpy(text, szText, sizeof(text));

    bVisible = other.bVisible;
    iX = other.iX;
    iY = other.iY;
    iWidth = other.iWidth;
    iHeight = other.iHeight;
    bCentered = other.bCentered;
    bLeft = other.bLeft;
    bRight = other.bRight;
    bToggle = other.bToggle;
    bPlaysSounds = other.bPlaysSounds;
    iTextWidth = other.iTextWidth;
    iTextOffsetX = other.iTextOffsetX;
    iTextOffsetY = other.iTextOffsetY;
    pFont = other.pFont;
    bColorSet = other.bColorSet;
    bHoverColorSet = other.bHoverColorSet;
    std::memcpy(fColor, other.fColor, sizeof(fColor));
    std::memcpy(fHoverColor, other.fHoverColor, sizeof(fHoverColor));
    bOwnCharSize = other.bOwnCharSize;
    iCharWidth = other.iCharWidth;
    iCharHeight = other.iCharHeight;
    bSliding = other.bSliding;
    std::memcpy(fSlideOffset, other.fSlideOffset, sizeof(fSlideOffset));
    std::memcpy(fSlideStep, other.fSlideStep, sizeof(fSlideStep));
    fSlideTimeLeft = other.fSlideTimeLeft;

    bHovered = hovered;
    iCommand = command;
    iUserValue = userValue;
    std::memcpy(szText, text, sizeof(szText));
    bChecked = 0;
    return *this;
}

void CGuiControl::SlideIn(float dx, float dy, float duration)
{
    const float step = CEngine::fTimeStep;
    bSliding = 1;
    fSlideOffset[0] = dx;
    fSlideOffset[1] = dy;
    fSlideOffset[2] = 0.0f;
    fSlideTimeLeft = duration;
    // The step is per update call, not per second: with dx -100, duration 0.5 and a time step of
    // 0.01, each call adds 2 and 50 calls bring the offset to 0.
    fSlideStep[0] = -dx / duration * step;
    fSlideStep[1] = -dy / duration * step;
    fSlideStep[2] = 0.0f;
}

// Returns whether the control is still moving. Call it once per engine time step: dt only counts
// down the remaining time, while the offset moves by the fixed step.
bool CGuiControl::UpdateSlide(float dt)
{
    if (!bSliding)
        return false;
    fSlideTimeLeft -= dt;
    // The leftover offset need not be cleared, since the slide transform ignores it once bSliding
    // is off.
    if (fSlideTimeLeft < 0.0f) {
        bSliding = 0;
        return false;
    }
    for (int i = 0; i < 3; ++i)
        fSlideOffset[i] += fSlideStep[i];
    return true;
}

void CGuiControl::UpdateTextWidth()
{
    if (!pFont)
        return;  // measured again once a font is set and the text changes
    // The font is shared, and another control may have left its own character size in it, so the
    // size is set or reset before each use.
    if (bOwnCharSize)
        pFont->SetCharSize(iCharWidth, iCharHeight);
    else
        pFont->ResetCharSize();
    iTextWidth = pFont->GetTextWidth(szText);
    if (bCentered)
        iTextOffsetX = iTextWidth / 2;
}

void CGuiControl::SizeToText()
{
    if (!pFont)
        return;
    SetSize(iTextWidth, pFont->GetCharHeight());
}

void CGuiControl::BeginSlideTransform() const
{
    if (!bSliding)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->ResetTransform();
    gfx->Translatef(fSlideOffset[0], fSlideOffset[1], fSlideOffset[2]);
}

void CGuiControl::EndSlideTransform() const
{
    if (bSliding)
        CGfxOGL::Instance()->ResetTransform();
}

void CGuiControl::DrawText(bool highlighted)
{
    if (!pFont)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    BeginSlideTransform();
    bool tinted = false;
    if (highlighted && bHoverColorSet) {
        gfx->Color4f(fHoverColor[0], fHoverColor[1], fHoverColor[2], fHoverColor[3]);
        tinted = true;
    } else if (bColorSet) {
        gfx->Color4f(fColor[0], fColor[1], fColor[2], fColor[3]);
        tinted = true;
    }
    if (bOwnCharSize)
        pFont->SetCharSize(iCharWidth, iCharHeight);
    else
        pFont->ResetCharSize();
    // Right-aligned text is placed from the control's right edge, centred text from iX. The offset
    // is added to the centre only with a toggle, as otherwise it is half the text width: a text 90
    // wide centred on 320 has offset 45 but is still placed at 320.
    const float top = static_cast<float>(iY + iTextOffsetY);
    if (bRight)
        pFont->DrawTextRightWidth(szText, static_cast<float>(iX + iWidth - iTextOffsetX), top, iTextWidth);
    else if (bCentered && bToggle)
        pFont->DrawTextCenteredWidth(szText, static_cast<float>(iX + iTextOffsetX), top, iTextWidth);
    else if (bCentered)
        pFont->DrawTextCenteredWidth(szText, static_cast<float>(iX), top, iTextWidth);
    else
        pFont->DrawText(szText, static_cast<float>(iX + iTextOffsetX), top);
    // Back to white, so the tint does not carry over to whatever is drawn next.
    if (tinted)
        gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    EndSlideTransform();
}
