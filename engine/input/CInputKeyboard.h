#pragma once
// The keyboard: the key state of this fixed step and of the one before, one byte
// per keyboard scan code (platform/input/ScanCodes.h), bit 7 = down.
#include <cstdint>

#include "engine/input/CInputObject.h"

class CInputKeyboard : public CInputObject {
public:
    bool Create(WindowHandle window, platform::input::InputSystem* input) override;
    // previous := state, then a fresh read into state. A failed read keeps state,
    // so no key shows an edge in this step.
    bool Update() override;

    // Down in this step and up in the step before; only the low byte of code counts.
    bool KeyPressed(int code) const;
    bool KeyDown(int code) const { return (aState[code & 0xFF] & 0x80) != 0; }

    uint8_t aState[256] = {};
    uint8_t aPrevious[256] = {};
};
