#pragma once
// Keyboard and mouse buttons, polled once per fixed step before any state is
// updated, so that every state sees the same picture during a step. The pointer's
// position comes from the cursor (CMouseCursor), not from here.
#include <cstdint>
#include <memory>

#include "engine/input/CInputKeyboard.h"
#include "engine/input/CInputMouse.h"
#include "platform/PlatformTypes.h"

class CInput {
public:
    static CInput* Instance();

    // Creates the input system and both devices and acquires them. Nothing made
    // before a failure is released here; Destroy does that.
    bool Create(InstanceHandle instance, WindowHandle window);
    void Destroy();
    // Keyboard, then mouse; results ignored.
    void Acquire();
    void Unacquire();
    // The per-step poll: clears the click-consumed flag, then reads both devices.
    void Update();

    // False while a GUI screen has taken this step's click.
    bool MouseButtonPressed(int button) const;

    CInput() = default;
    ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    InstanceHandle hInstance = nullptr;
    WindowHandle hWnd = nullptr;
    std::unique_ptr<platform::input::InputSystem> pInputSystem;
    uint8_t bClickConsumed = 0;
    CInputKeyboard ioKeyboard;
    CInputMouse ioMouse;
};
