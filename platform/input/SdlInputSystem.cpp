#include "platform/input/SdlInputSystem.h"

#include <SDL.h>

#include <cstring>

#include "platform/input/ScanCodes.h"

namespace platform::input {
namespace {

class SdlDevice final : public InputDevice {
public:
    explicit SdlDevice(DeviceKind kind) : eKind(kind) {}

    bool SetCooperativeLevel(WindowHandle) override { return true; }

    bool SetDataFormat(size_t stateSize) override
    {
        const size_t expected = eKind == DeviceKind::Keyboard ? kKeyboardStateSize : kMouseStateSize;
        if (stateSize != expected)
            return false;
        iFormat = stateSize;
        return true;
    }

    AcquireResult Acquire() override
    {
        if (iFormat == 0)
            return AcquireResult::Failed;
        if (bAcquired)
            return AcquireResult::AlreadyAcquired;
        bAcquired = true;
        if (eKind == DeviceKind::Mouse) {
            // Motion counts from the moment the device is taken.
            SDL_GetRelativeMouseState(nullptr, nullptr);
        }
        return AcquireResult::Acquired;
    }

    bool Unacquire() override
    {
        bAcquired = false;
        return true;
    }

    bool GetDeviceState(size_t size, void* data) override
    {
        if (!bAcquired || !data || size != iFormat)
            return false;
        if (eKind == DeviceKind::Keyboard)
            ReadKeyboard(static_cast<uint8_t*>(data));
        else
            ReadMouse(*static_cast<MouseState*>(data));
        return true;
    }

private:
    static void ReadKeyboard(uint8_t* state)
    {
        std::memset(state, 0, kKeyboardStateSize);
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        if (!keys)
            return;
        for (int i = 0; i < count; ++i) {
            if (!keys[i])
                continue;
            const uint8_t code = ScanCodeFromSdl(i);
            if (code != 0)
                state[code] = 0x80;
        }
    }

    static void ReadMouse(MouseState& state)
    {
        int dx = 0;
        int dy = 0;
        SDL_GetRelativeMouseState(&dx, &dy);
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        state.lX = dx;
        state.lY = dy;
        state.lZ = 0;
        state.rgbButtons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
        state.rgbButtons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
        state.rgbButtons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
        state.rgbButtons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    }

    DeviceKind eKind;
    size_t iFormat = 0;
    bool bAcquired = false;
};

class SdlInputSystem final : public InputSystem {
public:
    std::unique_ptr<InputDevice> CreateDevice(DeviceKind kind) override { return std::make_unique<SdlDevice>(kind); }
};

InputSystemFactory& Factory()
{
    static InputSystemFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<InputSystem> CreateSdlInputSystem() { return std::make_unique<SdlInputSystem>(); }

std::unique_ptr<InputSystem> CreateInputSystem(InstanceHandle instance, uint32_t version)
{
    if (Factory())
        return Factory()(instance, version);
    if (version != kInputVersion)
        return nullptr;
    return CreateSdlInputSystem();
}

void SetInputSystemFactory(InputSystemFactory factory) { Factory() = std::move(factory); }

}  // namespace platform::input
