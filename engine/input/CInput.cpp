/*
 * Gathers the keyboard and the mouse behind one shared object that is polled as a unit. Create
 * builds the input system first because both devices are made from it, and Destroy releases it
 * last for the same reason. Update feeds both devices, and MouseButtonPressed answers from that
 * poll unless the click flag is set.
 */
#include "engine/input/CInput.h"

#include "engine/core/CLog.h"

CInput* CInput::Instance()
{
    static CInput instance;
    return &instance;
}

CInput::~CInput() = default;

bool CInput::Create(InstanceHandle instance, WindowHandle window)
{
    CLog* log = CLog::Instance();
    log->Printf("CInput::Create");
    hInstance = instance;
    hWnd = window;
    pInputSystem = platform::input::CreateInputSystem(instance, platform::input::kInputVersion);
    if (!pInputSystem) {
        log->Printf("CInput::Create DirectInputCreate FAILED");
        return false;
    }
    if (!ioKeyboard.Create(window, pInputSystem.get())) {
        log->Printf("CInput::Create ioKeyboard.Create FAILED");
        return false;
    }
    if (!ioMouse.Create(window, pInputSystem.get())) {
        log->Printf("CInput::Create ioMouse.Create FAILED");
        return false;
    }
    return true;
}

void CInput::Destroy()
{
    CLog::Instance()->Printf("CInput::Destroy");
    ioKeyboard.Destroy();
    ioMouse.Destroy();
    pInputSystem.reset();
}

void CInput::Acquire()
{
    ioKeyboard.Acquire();
    ioMouse.Acquire();
}

void CInput::Unacquire()
{
    ioKeyboard.Unacquire();
    ioMouse.Unacquire();
}

void CInput::Update()
{
    // Cleared on each poll, so a click taken in one step cannot hide a press in the next.
    bClickConsumed = 0;
    ioKeyboard.Update();
    ioMouse.Update();
}

bool CInput::MouseButtonPressed(int button) const
{
    if (bClickConsumed)
        return false;
    return ioMouse.ButtonPressed(button);
}
