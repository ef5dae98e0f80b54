/*
 * Answers polled keyboard and mouse reads by merging two sources: SDL's state at the moment of the
 * read, and presses gathered by an event watch since the previous one. A device goes through
 * SetDataFormat, then Acquire, then repeated GetDeviceState calls, each of which uses up the
 * gathered presses. Events must be pumped between reads, or both sources stand still. Creation
 * passes through a replaceable factory, with the SDL system as the fallback.
 */
#include "platform/input/SdlInputSystem.h"

#include <SDL.h>

#include <cstring>

#include "platform/input/ScanCodes.h"

namespace platform::input {
namespace {

// SDL's state tables only show what is held at the moment of the read, and a read comes
// once per step: a press released before the next read (a touchpad tap, a quick click or
// key stroke) would never be seen. Presses are therefore also noted as their events pass
// and count as held in the next read.
class SdlDevice final : public InputDevice {
public:
    // SDL keeps the raw this pointer, so the device must stay at one address, hence no copying.
    // The destructor removes the watch with the same callback and pointer pair, before SDL could
    // call into a dead object.
    explicit SdlDevice(DeviceKind kind) : eKind(kind) { SDL_AddEventWatch(&SdlDevice::NotePress, this); }
    ~SdlDevice() override { SDL_DelEventWatch(&SdlDevice::NotePress, this); }
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    bool SetCooperativeLevel(WindowHandle) override { return true; }

    bool SetDataFormat(size_t stateSize) override
    {
        const size_t expected = eKind == DeviceKind::Keyboard ? kKeyboardStateSize : kMouseStateSize;
        if (stateSize != expected)
            return false;
        // Stays 0 until a size is accepted, which is how Acquire knows that no format was set. It
        // survives Unacquire, so a device can be taken again without setting it anew.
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
        // Presses noted during an earlier acquisition but never read are dropped here.
        uPressedButtons = 0;
        std::memset(abPressedKeys, 0, sizeof abPressedKeys);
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
    static int SDLCALL NotePress(void* self, SDL_Event* event)
    {
        auto* device = static_cast<SdlDevice*>(self);
        if (!device->bAcquired)
            return 0;
        // SDL_BUTTON(n) is bit n - 1, so 1 to 32 are the numbers that fit the 32-bit mask; the
        // right button, 3, sets 0x4.
        if (device->eKind == DeviceKind::Mouse && event->type == SDL_MOUSEBUTTONDOWN && event->button.button >= 1 &&
            event->button.button <= 32)
            device->uPressedButtons |= SDL_BUTTON(event->button.button);
        else if (device->eKind == DeviceKind::Keyboard && event->type == SDL_KEYDOWN) {
            const int code = event->key.keysym.scancode;
            if (code >= 0 && code < SDL_NUM_SCANCODES)
                device->abPressedKeys[code] = true;
        }
        return 0;
    }

    void ReadKeyboard(uint8_t* state)
    {
        std::memset(state, 0, kKeyboardStateSize);
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
            const bool held = keys && i < count && keys[i];
            if (!held && !abPressedKeys[i])
                continue;
            const uint8_t code = ScanCodeFromSdl(i);
            if (code != 0)
                state[code] = 0x80;
        }
        // A tap therefore shows in one read only, while a key still down keeps showing through
        // SDL's table.
        std::memset(abPressedKeys, 0, sizeof abPressedKeys);
    }

    void ReadMouse(MouseState& state)
    {
        int dx = 0;
        int dy = 0;
        // This call also resets SDL's motion counter, which all mouse devices here share:
        // whichever reads first takes the motion.
        SDL_GetRelativeMouseState(&dx, &dy);
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr) | uPressedButtons;
        uPressedButtons = 0;
        state.lX = dx;
        state.lY = dy;
        state.lZ = 0;
        // SDL numbers middle before right, the record right before middle, so the bits are picked
        // by name rather than shifted across.
        state.rgbButtons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
        state.rgbButtons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
        state.rgbButtons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
        state.rgbButtons[3] = (buttons & SDL_BUTTON_X1MASK) ? 0x80 : 0;
    }

    DeviceKind eKind;
    size_t iFormat = 0;
    bool bAcquired = false;
    Uint32 uPressedButtons = 0;              // mouse: pressed since the last read
    bool abPressedKeys[SDL_NUM_SCANCODES] = {};  // keyboard: pressed since the last read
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
    // An installed factory receives the version unchecked; the comparison below guards only the
    // SDL system.
    if (Factory())
        return Factory()(instance, version);
    if (version != kInputVersion)
        return nullptr;
    return CreateSdlInputSystem();
}

void SetInputSystemFactory(InputSystemFactory factory) { Factory() = std::move(factory); }

}  // namespace platform::input
