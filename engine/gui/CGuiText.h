#pragma once
#include "engine/gui/CGuiControl.h"

// A label: drawn, never hovered or clicked.
class CGuiText : public CGuiControl {
public:
    bool IsInteractive() override { return false; }
    void Draw() override;
};
