/*
 * Runs the logo through fade-in, hold and fade-out, one step per update. The two fade flags pick
 * the phase, and with both false the logo is holding. Each fade changes the level by dt, so it
 * lasts about one second. When the level drops below zero, the next screen is requested once.
 */
#include "screens/CIntro.h"

#include "engine/core/CStateManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"
#include "platform/input/ScanCodes.h"

using platform::input::kKeyNumpadEnter;
using platform::input::kKeyReturn;
using platform::input::kKeySpace;

bool CIntro::Init()
{
    bSkipRequested = false;
    imgLogo.LoadImage("qel_logo");
    CGfxOGL* gfx = CGfxOGL::Instance();
    imgLogo.Picture().SetSizeInt(gfx->GetWidth(), gfx->GetHeight());
    imgLogo.SetPosition(0, 0);
    AddControl(&imgLogo);
    CMouseCursor::Instance()->SetVisible(false);
    fHoldTime = 0.0f;
    fFadeLevel = 0.0f;
    bFadingIn = true;
    bFadingOut = false;
    bFinished = false;
    return true;
}

void CIntro::Deinit()
{
    // Puts the drawing colour back to opaque white so that no tint carries over to the next
    // screen.
    CGfxOGL::Instance()->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

bool CIntro::SkipPressed() const
{
    CInput* input = CInput::Instance();
    return input->MouseButtonPressed(0) || input->MouseButtonPressed(1) ||
           input->ioKeyboard.KeyPressed(kKeySpace) || input->ioKeyboard.KeyPressed(kKeyNumpadEnter) ||
           input->ioKeyboard.KeyPressed(kKeyReturn);
}

void CIntro::OnUpdate(float dt)
{
    // Keeps the next screen from being requested again if updates still arrive after the fade.
    if (bFinished)
        return;
    // Applied before the level changes, so the first update draws the logo black.
    imgLogo.SetOverrideColor(fFadeLevel, fFadeLevel, fFadeLevel, 1.0f);
    if (SkipPressed()) {
        // Only remembered here: a press during the fade-in lets the fade finish, and the hold then
        // ends on its first update.
        bSkipRequested = true;
        return;
    }
    if (bFadingIn) {
        fFadeLevel += dt;
        if (fFadeLevel > 1.0f) {
            bFadingIn = false;
            fFadeLevel = 1.0f;
        }
        return;
    }
    if (bFadingOut) {
        fFadeLevel -= dt;
        if (fFadeLevel < 0.0f) {
            CMouseCursor::Instance()->SetVisible(true);
            bFinished = true;
            ShowOnMain(STATE_STARTUP);
        }
        return;
    }
    fHoldTime += dt;
    if (bSkipRequested || fHoldTime > kHoldSeconds)
        bFadingOut = true;
}
