/*
 * Keeps two snapshots of the key states and compares them to find keys that have just gone down.
 * KeyPressed depends on Update running once per step, since each call moves the current snapshot
 * into the previous one.
 */
#include "engine/input/CInputKeyboard.h"

#include <cstring>

#include "engine/core/CLog.h"

bool CInputKeyboard::Create(WindowHandle window, platform::input::InputSystem* input)
{
    return CreateDevice(window, input, platform::input::DeviceKind::Keyboard, platform::input::kKeyboardStateSize,
                        "CInputKeyboard");
}

bool CInputKeyboard::Update()
{
    if (!pDevice) {
        std::memset(aState, 0, sizeof(aState));
        CLog::Instance()->Printf("CInputKeyboard::Update FAILED");
        return false;
    }
    std::memcpy(aPrevious, aState, sizeof(aState));
    if (!pDevice->GetDeviceState(sizeof(aState), aState)) {
        CLog::Instance()->Printf("CInputKeyboard::Update GetDeviceState FAILED");
        return false;
    }
    return true;
}

bool CInputKeyboard::KeyPressed(int code) const
{
    const int i = code & 0xFF;
    // 0x80 now and 0x00 before is a press; 0x80 in both is a held key and gives false.
    return (aState[i] & 0x80) != 0 && (aPrevious[i] & 0x80) == 0;
}
