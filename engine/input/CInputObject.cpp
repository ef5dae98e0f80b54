/*
 * Owns one input device and takes it through creation, acquisition and release. CreateDevice is
 * the shared path for derived classes and stops at the first step that fails; the device then
 * stays in place until Destroy is called or another creation replaces it.
 */
#include "engine/input/CInputObject.h"

#include "engine/core/CLog.h"

using platform::input::AcquireResult;

bool CInputObject::Acquire()
{
    if (!pDevice)
        return false;
    if (pDevice->Acquire() != AcquireResult::Acquired) {
        CLog::Instance()->Printf("CInputObject::Acquire FAILED");
        return false;
    }
    return true;
}

void CInputObject::Unacquire()
{
    if (pDevice && !pDevice->Unacquire())
        CLog::Instance()->Printf("CInputObject::Unacquire FAILED");
}

void CInputObject::Destroy()
{
    CLog::Instance()->Printf("CInputObject::Destroy");
    if (pDevice) {
        // Must run before the reset, while there is still a device to unacquire.
        Unacquire();
        pDevice.reset();
    }
}

bool CInputObject::CreateDevice(WindowHandle window, platform::input::InputSystem* input,
                                platform::input::DeviceKind kind, size_t stateSize, const char* name)
{
    CLog* log = CLog::Instance();
    log->Printf("%s::Create", name);
    // A missing input system yields a null device and so takes the same failure path as a refused
    // creation.
    pDevice = input ? input->CreateDevice(kind) : nullptr;
    if (!pDevice) {
        log->Printf("%s::Create CreateDevice FAILED", name);
        return false;
    }
    if (!pDevice->SetCooperativeLevel(window)) {
        log->Printf("%s::Create SetCooperativeLevel FAILED", name);
        return false;
    }
    if (!pDevice->SetDataFormat(stateSize)) {
        log->Printf("%s::Create SetDataFormat FAILED", name);
        return false;
    }
    return Acquire();
}
