/*
 * Moves the engine between screens by filling one of its two state slots, main or overlay, and
 * emptying the other, so the two helpers below never leave both showing.
 */
#include "game/state/ScreenSwitching.h"

#include "engine/core/CEngine.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/SoundEvents.h"
#include "game/field/CPlayField.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"

void ShowOnMain(int state)
{
    CEngine::Instance()->SetOverlayState(STATE_NONE);
    CEngine::Instance()->SetMainState(state);
}

void ShowOnOverlay(int state)
{
    CEngine::Instance()->SetOverlayState(state);
    CEngine::Instance()->SetMainState(STATE_NONE);
}

void GoToMainMenu() { ShowOnOverlay(STATE_MAINMENU); }

void StartNewGame()
{
    // The level is set before the switch, so level 1 is already in place when the game state
    // becomes the main one.
    SetLevel(1);
    CSoundBass::Instance()->Mod_Stop();
    CSoundBass::Instance()->Mod_Free();
    ShowOnMain(STATE_GAME);
}

void QuitGame() { CEngine::Instance()->Quit(); }

bool HandleGlobalCommand(int) { return false; }

void RenderPlayFieldBackground(CPlayField& backdrop) { backdrop.Render(); }

void SetUpMenuScreen(CPlayField& backdrop, const MenuSetup& setup)
{
    if (setup.bResetLevelChoice) {
        CurrentLevelName = "1.lvl";
        EditorMode = 0;
    }
    if (setup.bClipCursor)
        CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 480.0f);
    // Demo mode is switched on first so that SetupVisuals runs on a field already marked as a
    // backdrop.
    backdrop.bDemoMode = 1;
    backdrop.SetupVisuals();
    if (setup.bResetContinue)
        ContinueSavedGame = 0;
    if (setup.bPlayMusic)
        PlayMenuMusic();
    if (setup.iLastMenuState != 0)
        LastMenuState = setup.iLastMenuState;
}
