#pragma once
// The mouse buttons (and motion, which nothing uses) of this fixed step and of the
// one before. Buttons: 0 left, 1 right, 2 middle, 3 the first extra button.
#include "engine/input/CInputObject.h"

class CInputMouse : public CInputObject {
public:
    using State = platform::input::MouseState;

    bool Create(WindowHandle window, platform::input::InputSystem* input) override;
    bool Update() override;

    // Down in this step and up in the step before; buttons outside 0..3 are never pressed.
    bool ButtonPressed(int button) const;
    bool ButtonDown(int button) const;

    State msCurrent;
    State msPrevious;
};
