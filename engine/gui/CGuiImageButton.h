#pragma once
#include "engine/gfx/CSprite.h"
#include "engine/gui/CGuiControl.h"

// A clickable picture. Frame 0 of the picture is its normal look, frame 1 hovered.
class CGuiImageButton : public CGuiControl {
public:
    bool IsInteractive() override { return true; }
    void Draw() override;
    bool HitTest(int x, int y) override;
    void OnEvent(int event) override;

    bool LoadImage(const char* name);
    void SetOverrideColor(float r, float g, float b, float a);
    void ClearOverrideColor() { bColorOverride = 0; }
    CSprite& Picture() { return sprPicture; }

protected:
    uint8_t bColorOverride = 0;
    float fOverrideColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    CSprite sprPicture;
};
