#pragma once
#include "engine/gfx/CSprite.h"
#include "engine/gui/CGuiControl.h"

// A horizontal slider for a value from 0 to 100, built from four pictures that its
// owner cuts and places; the slider itself only moves the knob.
class CGuiSlider : public CGuiControl {
public:
    bool IsInteractive() override { return true; }
    void Draw() override;
    bool HitTest(int x, int y) override;
    void OnEvent(int event) override;

    // Puts the knob's centre on the track at the current value.
    void PlaceKnob();
    void SetKnobOffsetY(float offset) { fKnobOffsetY = offset; }

    CSprite& LeftEnd() { return sprLeft; }
    CSprite& Middle() { return sprMiddle; }
    CSprite& RightEnd() { return sprRight; }
    CSprite& Knob() { return sprKnob; }

    float fValue = 50.0f;

private:
    float fKnobOffsetY = 0.0f;
    CSprite sprLeft;
    CSprite sprMiddle;
    CSprite sprRight;
    CSprite sprKnob;
};
