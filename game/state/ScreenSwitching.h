#pragma once
// The operations through which screens switch to one another, and what every menu
// screen sets up before it builds its controls.

class CPlayField;

// The overlay emptied, `state` on main.
void ShowOnMain(int state);
// `state` on the overlay, main emptied.
void ShowOnOverlay(int state);
// Empties main and opens the main menu on the overlay.
void GoToMainMenu();
// Level 1, the menu music stopped and freed, overlay emptied, the game on main.
void StartNewGame();
// Asks the window to close; the normal shutdown follows.
void QuitGame();
// The hook for a command valid on every screen; there is none, so always false.
bool HandleGlobalCommand(int id);
// A menu screen's background: its backdrop play field.
void RenderPlayFieldBackground(CPlayField& backdrop);

// What a menu screen's Init does before it builds its controls.
struct MenuSetup {
    bool bResetLevelChoice = false;  // CurrentLevelName := "1.lvl", EditorMode := 0
    bool bClipCursor = false;        // the cursor may roam the whole screen
    bool bResetContinue = false;     // ContinueSavedGame := 0
    bool bPlayMusic = false;         // PlayMenuMusic
    int iLastMenuState = 0;          // LastMenuState := this id; 0 leaves it
};
// Does what setup asks in the order of MenuSetup, setting up the backdrop field in
// demo mode after the cursor clip.
void SetUpMenuScreen(CPlayField& backdrop, const MenuSetup& setup);
