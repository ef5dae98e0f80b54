/*
 * Simulates a keyboard and a mouse on top of one FakeInputState shared by the test, the system and
 * its devices. The test changes keys or failure flags there, and the next call on a device sees
 * them. A device must be given a data format and be acquired before it can be read.
 * FakeInputInstall routes system creation here for as long as it lives.
 */
#include "platform/input/FakeInputSystem.h"

#include <cstring>

namespace platform::input {
namespace {

class FakeDevice final : public InputDevice {
public:
    // The kind becomes the index into the state's two-element arrays: 0 for the keyboard, 1 for
    // anything else.
    FakeDevice(std::shared_ptr<FakeInputState> state, DeviceKind kind)
        : pState(std::move(state)), iKind(kind == DeviceKind::Keyboard ? 0 : 1)
    {
    }
    // Without this a later device of the same kind would find itself already acquired, since the
    // flag lives in the shared state.
    ~FakeDevice() override { pState->bAcquired[iKind] = false; }

    bool SetCooperativeLevel(WindowHandle) override { return !pState->bFailCooperativeLevel[iKind]; }

    bool SetDataFormat(size_t stateSize) override
    {
        if (pState->bFailDataFormat[iKind])
            return false;
        iFormat = stateSize;
        return true;
    }

    AcquireResult Acquire() override
    {
        if (pState->bFailAcquire[iKind])
            return AcquireResult::Failed;
        if (pState->bAcquired[iKind])
            return AcquireResult::AlreadyAcquired;
        pState->bAcquired[iKind] = true;
        return AcquireResult::Acquired;
    }

    bool Unacquire() override
    {
        pState->bAcquired[iKind] = false;
        return true;
    }

    bool GetDeviceState(size_t size, void* data) override
    {
        // iFormat is 0 until SetDataFormat succeeds, so a read before that fails here or at the
        // size checks below.
        if (!pState->bAcquired[iKind] || pState->bFailRead[iKind] || !data || size != iFormat)
            return false;
        if (iKind == 0) {
            if (size != kKeyboardStateSize)
                return false;
            std::memcpy(data, pState->keys, kKeyboardStateSize);
        } else {
            if (size != kMouseStateSize)
                return false;
            *static_cast<MouseState*>(data) = pState->mouse;
        }
        // Only reads that delivered data get this far, so failed attempts are not counted.
        ++pState->iReads[iKind];
        return true;
    }

private:
    std::shared_ptr<FakeInputState> pState;
    int iKind;
    size_t iFormat = 0;
};

class FakeSystem final : public InputSystem {
public:
    explicit FakeSystem(std::shared_ptr<FakeInputState> state) : pState(std::move(state)) {}

    std::unique_ptr<InputDevice> CreateDevice(DeviceKind kind) override
    {
        if (pState->bFailCreate[kind == DeviceKind::Keyboard ? 0 : 1])
            return nullptr;
        return std::make_unique<FakeDevice>(pState, kind);
    }

private:
    std::shared_ptr<FakeInputState> pState;
};

}  // namespace

std::unique_ptr<InputSystem> CreateFakeInputSystem(std::shared_ptr<FakeInputState> state)
{
    return std::make_unique<FakeSystem>(std::move(state));
}

FakeInputInstall::FakeInputInstall(std::shared_ptr<FakeInputState> state)
{
    // The lambda holds its own reference to the state, which keeps it alive while installed.
    // bFailSystem is looked at on each call, so a test can switch it after installing.
    SetInputSystemFactory([state](InstanceHandle, uint32_t version) -> std::unique_ptr<InputSystem> {
        if (state->bFailSystem || version != kInputVersion)
            return nullptr;
        return CreateFakeInputSystem(state);
    });
}

// Passes an empty factory, not the one that was set before this guard.
FakeInputInstall::~FakeInputInstall() { SetInputSystemFactory({}); }

}  // namespace platform::input
