#pragma once
// Keyboard and mouse read from SDL's own state, which the window's event pump
// keeps current.
#include "platform/input/InputSystem.h"

namespace platform::input {

std::unique_ptr<InputSystem> CreateSdlInputSystem();

}  // namespace platform::input
