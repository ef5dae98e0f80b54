#pragma once
// Polled keyboard and mouse devices. A device must be acquired before it can be
// read; a read of a device that is not acquired fails and leaves the caller's
// buffer alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/PlatformTypes.h"

namespace platform::input {

// The interface release the engine asks for.
constexpr uint32_t kInputVersion = 0x0700;

constexpr size_t kKeyboardStateSize = 256;  // one byte per scan code, bit 7 = down

// The mouse record: motion since the previous read and four button bytes
// (0 left, 1 right, 2 middle, 3 the first extra button; bit 7 = down).
struct MouseState {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    uint8_t rgbButtons[4] = {};
};
static_assert(sizeof(MouseState) == 16);
constexpr size_t kMouseStateSize = sizeof(MouseState);

enum class DeviceKind { Keyboard, Mouse };

enum class AcquireResult {
    Acquired,         // taken now
    AlreadyAcquired,  // it was ours already; nothing changed
    Failed,
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    // The device is read whichever window has the focus and shared with others.
    virtual bool SetCooperativeLevel(WindowHandle window) = 0;
    // The record a read fills: kKeyboardStateSize or kMouseStateSize bytes.
    virtual bool SetDataFormat(size_t stateSize) = 0;
    virtual AcquireResult Acquire() = 0;
    // False only on a failure; unacquiring a device that is not acquired is no failure.
    virtual bool Unacquire() = 0;
    // Fills size bytes (a 256-byte key array or a MouseState). False when not
    // acquired, or size does not match the data format.
    virtual bool GetDeviceState(size_t size, void* data) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
    // The system keyboard or mouse; null when there is none.
    virtual std::unique_ptr<InputDevice> CreateDevice(DeviceKind kind) = 0;
};

using InputSystemFactory = std::function<std::unique_ptr<InputSystem>(InstanceHandle instance, uint32_t version)>;

// The input system for the program instance; null when it cannot be had (for
// example a version other than kInputVersion).
std::unique_ptr<InputSystem> CreateInputSystem(InstanceHandle instance, uint32_t version);

// Replaces what CreateInputSystem makes (a fake in tests); an empty function
// restores the SDL-backed system.
void SetInputSystemFactory(InputSystemFactory factory);

}  // namespace platform::input
