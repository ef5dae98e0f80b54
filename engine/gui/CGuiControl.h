/*
 * Holds the state controls share and splits the work with subclasses: the setters for text, size,
 * layout and toggle store a value and then call the virtual OnEvent, where a subclass refits its
 * box or pictures. A screen uses IsInteractive and HitTest to find the control under the cursor,
 * sends it mouse events through OnEvent, and calls Draw while bVisible is set.
 */
#pragma once
#include <cstdint>

#include "engine/gui/GuiEvent.h"

class CFont;

// Base of every piece of text and every clickable thing on a screen, placed in the
// 640 x 480 screen space. Controls are members of their screen and never own their font.
class CGuiControl {
public:
    // Does not count the terminating zero, for which szText has one more byte.
    static constexpr int kMaxText = 127;

    CGuiControl();
    virtual ~CGuiControl() = default;
    CGuiControl(const CGuiControl&) = delete;
    CGuiControl& operator=(const CGuiControl&) = delete;

    virtual bool IsInteractive() = 0;
    virtual void Draw() = 0;
    virtual bool HitTest(int x, int y);
    virtual void OnEvent(int event);

    void SetText(const char* text);
    void SetNumber(int value);
    void SetSize(int w, int h);
    void SetPosition(int x, int y);
    void MoveBy(int dx, int dy);
    void AlignCenter();
    void AlignLeft();
    void AlignRight();
    void SetToggle(bool toggle);
    void SetChecked(bool checked) { bChecked = checked ? 1 : 0; }
    void SetCommand(int id) { iCommand = id; }
    void SetUserValue(int value) { iUserValue = value; }
    // Measures nothing: set the font before the text, or the text width stays 0 until
    // UpdateTextWidth runs.
    void SetFont(CFont* font) { pFont = font; }
    void SetPlaysSounds(bool plays) { bPlaysSounds = plays ? 1 : 0; }
    void SetColor(float r, float g, float b, float a);
    void SetHoverColor(float r, float g, float b, float a);
    void SetTextOffset(int x, int y);
    void SetCharSize(int w, int h);
    CGuiControl& CopyStyle(const CGuiControl& other);
    void SlideIn(float dx, float dy, float duration);
    // The control jumps to its resting place, because the offset is applied only while bSliding is
    // set.
    void StopSlide() { bSliding = 0; }

    int GetTextWidth() const { return iTextWidth; }
    bool PlaysSounds() const { return bPlaysSounds != 0; }
    void UpdateTextWidth();
    void SizeToText();
    bool UpdateSlide(float dt);
    void DrawText(bool highlighted);

    const char* GetText() const { return szText; }
    int GetX() const { return iX; }
    int GetY() const { return iY; }
    int GetWidth() const { return iWidth; }
    int GetHeight() const { return iHeight; }
    int GetCommand() const { return iCommand; }
    int GetUserValue() const { return iUserValue; }
    int GetTextOffsetX() const { return iTextOffsetX; }
    bool IsHovered() const { return bHovered != 0; }
    bool IsChecked() const { return bChecked != 0; }
    bool IsToggle() const { return bToggle != 0; }
    bool IsCentered() const { return bCentered != 0; }
    bool IsSliding() const { return bSliding != 0; }
    const float* GetSlideOffset() const { return fSlideOffset; }

    uint8_t bVisible;

protected:
    // While sliding, drawing is displaced by the slide offset.
    void BeginSlideTransform() const;
    void EndSlideTransform() const;

    // iX is the left edge of a left-aligned control and the middle of a centred one; iY is the
    // top.
    int32_t iX, iY;
    int32_t iWidth, iHeight;
    // One of the three is set at a time; each Align call clears the other two.
    uint8_t bCentered, bLeft, bRight;
    uint8_t bHovered;
    uint8_t bChecked;
    uint8_t bToggle;
    uint8_t bPlaysSounds;
    // With -1 a click broadcasts nothing.
    int32_t iCommand;
    int32_t iUserValue;
    int32_t iTextWidth;
    int32_t iTextOffsetX, iTextOffsetY;
    CFont* pFont;
    uint8_t bColorSet, bHoverColorSet;
    float fColor[4];
    float fHoverColor[4];
    uint8_t bOwnCharSize;
    int32_t iCharWidth, iCharHeight;
    uint8_t bSliding;
    float fSlideOffset[3];
    // Added to the offset on each UpdateSlide call, so it already includes the time step.
    float fSlideStep[3];
    float fSlideTimeLeft;
    char szText[kMaxText + 1];
};
