// The SDL-backed devices keep the acquire rules: no read before an acquisition,
// a second acquisition is no fresh one, and the record size must match.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"

namespace platform::input {
namespace {

TEST(SdlInputSystem, DevicesFollowTheAcquireRules)
{
    SetInputSystemFactory({});
    EXPECT_EQ(CreateInputSystem(nullptr, 0x0500), nullptr);
    auto system = CreateInputSystem(nullptr, kInputVersion);
    ASSERT_NE(system, nullptr);

    for (const DeviceKind kind : {DeviceKind::Keyboard, DeviceKind::Mouse}) {
        const size_t size = kind == DeviceKind::Keyboard ? kKeyboardStateSize : kMouseStateSize;
        auto device = system->CreateDevice(kind);
        ASSERT_NE(device, nullptr);
        uint8_t buffer[kKeyboardStateSize] = {};
        buffer[5] = 0x55;
        EXPECT_EQ(device->Acquire(), AcquireResult::Failed);  // no data format yet
        EXPECT_FALSE(device->SetDataFormat(size + 1));
        ASSERT_TRUE(device->SetDataFormat(size));
        EXPECT_TRUE(device->SetCooperativeLevel(nullptr));
        EXPECT_FALSE(device->GetDeviceState(size, buffer));
        EXPECT_EQ(buffer[5], 0x55);  // a failed read leaves the buffer alone
        EXPECT_EQ(device->Acquire(), AcquireResult::Acquired);
        EXPECT_EQ(device->Acquire(), AcquireResult::AlreadyAcquired);
        EXPECT_FALSE(device->GetDeviceState(size - 1, buffer));
        EXPECT_TRUE(device->GetDeviceState(size, buffer));
        EXPECT_TRUE(device->Unacquire());
        EXPECT_TRUE(device->Unacquire());  // not acquired: no failure
        EXPECT_FALSE(device->GetDeviceState(size, buffer));
    }
}

// A tap (pressed and let go between two reads, as a touchpad sends it) shows as held in
// exactly one read, so the press edge is seen; nothing pressed before the acquisition counts.
TEST(SdlInputSystem, PressLetGoBetweenReadsIsSeenOnce)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SetInputSystemFactory({});
    auto system = CreateInputSystem(nullptr, kInputVersion);
    ASSERT_NE(system, nullptr);
    auto mouse = system->CreateDevice(DeviceKind::Mouse);
    auto keyboard = system->CreateDevice(DeviceKind::Keyboard);
    ASSERT_TRUE(mouse->SetDataFormat(kMouseStateSize));
    ASSERT_TRUE(keyboard->SetDataFormat(kKeyboardStateSize));

    auto tap = [](Uint8 button, SDL_Scancode key) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = key;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    };
    MouseState state{};
    uint8_t keys[kKeyboardStateSize] = {};
    constexpr uint8_t kScanP = 0x19;

    tap(SDL_BUTTON_LEFT, SDL_SCANCODE_P);  // not acquired yet
    ASSERT_EQ(mouse->Acquire(), AcquireResult::Acquired);
    ASSERT_EQ(keyboard->Acquire(), AcquireResult::Acquired);
    ASSERT_TRUE(mouse->GetDeviceState(sizeof state, &state));
    ASSERT_TRUE(keyboard->GetDeviceState(sizeof keys, keys));
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(keys[kScanP], 0);

    tap(SDL_BUTTON_MIDDLE, SDL_SCANCODE_P);
    ASSERT_TRUE(mouse->GetDeviceState(sizeof state, &state));
    ASSERT_TRUE(keyboard->GetDeviceState(sizeof keys, keys));
    EXPECT_EQ(state.rgbButtons[0], 0);
    EXPECT_EQ(state.rgbButtons[2], 0x80);
    EXPECT_EQ(keys[kScanP], 0x80);
    ASSERT_TRUE(mouse->GetDeviceState(sizeof state, &state));
    ASSERT_TRUE(keyboard->GetDeviceState(sizeof keys, keys));
    EXPECT_EQ(state.rgbButtons[2], 0);
    EXPECT_EQ(keys[kScanP], 0);

    mouse.reset();
    keyboard.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace platform::input
