#pragma once
// Keyboard and mouse read from SDL's own state, which the window's event pump
// keeps current; a press that was let go again before the read still shows as held once.
#include "platform/input/InputSystem.h"

namespace platform::input {

std::unique_ptr<InputSystem> CreateSdlInputSystem();

}  // namespace platform::input
