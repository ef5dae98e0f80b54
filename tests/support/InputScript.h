#pragma once
// Scripted input for tests that run the game one fixed step at a time: exactly the
// buttons and keys held for the next read, and the pointer put where the player points.
#include <initializer_list>

#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "platform/input/FakeInputSystem.h"

namespace testsupport {

// Holds the given mouse buttons (bit n = button n) and keys, releases every other one,
// and reads the devices as the engine does at the start of a step.
inline void HoldAndRead(platform::input::FakeInputState& input, int buttons,
                        std::initializer_list<int> keys = {})
{
    for (int b = 0; b < 3; ++b) {
        if (buttons & (1 << b))
            input.PressButton(b);
        else
            input.ReleaseButton(b);
    }
    for (int k = 0; k < 256; ++k)
        input.Release(k);
    for (int k : keys)
        input.Press(k);
    CInput::Instance()->Update();
}

// The cursor's tip at (x, y), seen as a move.
inline void PointAt(float x, float y)
{
    CMouseCursor* cursor = CMouseCursor::Instance();
    cursor->vTip.x = x;
    cursor->vTip.y = y;
    cursor->vTip.z = 0.0f;
    cursor->bMoved = 1;
}

}  // namespace testsupport
