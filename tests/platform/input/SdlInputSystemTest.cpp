// The SDL-backed devices keep the acquire rules: no read before an acquisition,
// a second acquisition is no fresh one, and the record size must match.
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

}  // namespace
}  // namespace platform::input
