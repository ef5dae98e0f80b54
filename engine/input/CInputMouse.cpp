/*
 * Keeps the mouse state of two successive polls and derives button presses from the difference.
 * Update shifts the states before it reads, so a second call within a step would lose the press
 * edge.
 */
#include "engine/input/CInputMouse.h"

#include "engine/core/CLog.h"

bool CInputMouse::Create(WindowHandle window, platform::input::InputSystem* input)
{
    return CreateDevice(window, input, platform::input::DeviceKind::Mouse, platform::input::kMouseStateSize,
                        "CInputMouse");
}

bool CInputMouse::Update()
{
    if (!pDevice) {
        msCurrent = State{};
        CLog::Instance()->Printf("CInputMouse::Update FAILED");
        return false;
    }
    msPrevious = msCurrent;
    if (!pDevice->GetDeviceState(sizeof(State), &msCurrent)) {
        CLog::Instance()->Printf("CInputMouse::Update GetDeviceState FAILED");
        return false;
    }
    return true;
}

bool CInputMouse::ButtonPressed(int button) const
{
    // The button indexes rgbButtons directly, so the range test comes first: 3 is accepted, while
    // 4 and -1 give false.
    if (button < 0 || button > 3)
        return false;
    return (msCurrent.rgbButtons[button] & 0x80) != 0 && (msPrevious.rgbButtons[button] & 0x80) == 0;
}

bool CInputMouse::ButtonDown(int button) const
{
    if (button < 0 || button > 3)
        return false;
    return (msCurrent.rgbButtons[button] & 0x80) != 0;
}
