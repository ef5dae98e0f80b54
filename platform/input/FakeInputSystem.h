#pragma once
// An input system for tests: the keys and buttons are whatever the test holds
// down in FakeInputState, and any step of device set-up can be made to fail.
#include <memory>

#include "platform/input/InputSystem.h"

namespace platform::input {

struct FakeInputState {
    uint8_t keys[kKeyboardStateSize] = {};  // bit 7 = down
    MouseState mouse;

    bool bFailSystem = false;  // CreateInputSystem gives null
    bool bFailCreate[2] = {};  // CreateDevice gives null, per DeviceKind
    bool bFailCooperativeLevel[2] = {};
    bool bFailDataFormat[2] = {};
    bool bFailAcquire[2] = {};
    bool bFailRead[2] = {};  // reads fail although acquired

    bool bAcquired[2] = {};  // set by the devices
    int iReads[2] = {};      // successful reads

    void Press(int code) { keys[code & 0xFF] = 0x80; }
    void Release(int code) { keys[code & 0xFF] = 0; }
    void PressButton(int button) { mouse.rgbButtons[button & 3] = 0x80; }
    void ReleaseButton(int button) { mouse.rgbButtons[button & 3] = 0; }
};

std::unique_ptr<InputSystem> CreateFakeInputSystem(std::shared_ptr<FakeInputState> state);

// Makes CreateInputSystem hand out fake systems over state until the returned
// guard goes away, which restores the SDL-backed system.
class FakeInputInstall {
public:
    explicit FakeInputInstall(std::shared_ptr<FakeInputState> state);
    ~FakeInputInstall();
    FakeInputInstall(const FakeInputInstall&) = delete;
    FakeInputInstall& operator=(const FakeInputInstall&) = delete;
};

}  // namespace platform::input
