#pragma once
#include "engine/gui/CGuiImageButton.h"

// A picture that is drawn and slides in like a button but never takes the mouse.
class CGuiImage : public CGuiImageButton {
public:
    bool IsInteractive() override { return false; }
};
