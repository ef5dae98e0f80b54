#pragma once
#include "engine/gui/CGuiControl.h"

// A clickable text that broadcasts its command with the address of its user value.
class CGuiTextButton : public CGuiControl {
public:
    bool IsInteractive() override { return bEnabled != 0; }
    void Draw() override;
    bool HitTest(int x, int y) override;
    void OnEvent(int event) override;

    void SetEnabled(bool enabled) { bEnabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return bEnabled != 0; }

private:
    uint8_t bEnabled = 1;
};
