#pragma once
// What the keyboard and the mouse have in common: one polled device that must be
// acquired before it can be read.
#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/input/InputSystem.h"

class CInputObject {
public:
    virtual ~CInputObject() = default;

    virtual bool Create(WindowHandle window, platform::input::InputSystem* input) = 0;
    virtual bool Update() = 0;

    // False without a device, and for anything but a fresh acquisition (also
    // when the device was acquired already).
    bool Acquire();
    void Unacquire();
    // Unacquires and releases the device.
    void Destroy();

    bool HasDevice() const { return pDevice != nullptr; }

protected:
    // The shared creation steps: device, cooperative level, data format, acquire.
    bool CreateDevice(WindowHandle window, platform::input::InputSystem* input, platform::input::DeviceKind kind,
                      size_t stateSize, const char* name);

    std::unique_ptr<platform::input::InputDevice> pDevice;
};
