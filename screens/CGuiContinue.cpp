/*
 * Builds the saved-game question and acts on the answer. Init lays the controls out as a chain,
 * each copying the style and position of an earlier one and moving from there, then adds them with
 * their slide-ins. A button's command comes back through OnMessage, which resumes the game,
 * discards the save and starts afresh, or returns to the main menu.
 */
#include "screens/CGuiContinue.h"

#include "engine/files/CFileManager.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

bool CGuiContinue::Init()
{
    SetUpMenuScreen(playField, {.bResetLevelChoice = true, .bClipCursor = true, .bResetContinue = true});

    static const int kLineTexts[4] = {TXT_SAVED_LINE1, TXT_SAVED_LINE2, TXT_SAVED_LINE3, TXT_SAVED_LINE4};
    txtLines[0].SetFont(&MainFont);
    txtLines[0].SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    txtLines[0].SetText(Language.GetText(kLineTexts[0]));
    txtLines[0].SetPosition(320, 40);
    txtLines[0].AlignCenter();
    // Each line starts from the one above, so the lines stand at y = 40, 72, 104 and 136, and the
    // question below at 200.
    for (int i = 1; i < 4; ++i) {
        txtLines[i].CopyStyle(txtLines[i - 1]);
        txtLines[i].SetText(Language.GetText(kLineTexts[i]));
        txtLines[i].MoveBy(0, 32);
    }
    txtQuestion.CopyStyle(txtLines[3]);
    txtQuestion.SetText(Language.GetText(TXT_SAVED_QUESTION));
    txtQuestion.MoveBy(0, 64);

    btnContinue.CopyStyle(txtQuestion);
    btnContinue.SetText(Language.GetText(TXT_CONTINUE));
    // Relative to the question at (320, 200) this gives (240, 280); the new-game button then lands
    // at (400, 280).
    btnContinue.MoveBy(-80, 80);
    btnContinue.SetCommand(CMD_CONTINUE_GAME);
    btnNewGame.CopyStyle(btnContinue);
    btnNewGame.SetText(Language.GetText(TXT_NEW_GAME));
    btnNewGame.MoveBy(160, 0);
    btnNewGame.SetCommand(CMD_NEW_GAME);
    btnGoBack.CopyStyle(btnContinue);
    btnGoBack.SetText(Language.GetText(TXT_GO_BACK));
    btnGoBack.SetPosition(320, 395);
    // The command is a value known only at run time, which is why OnMessage compares against
    // GetCommand() instead of a constant.
    btnGoBack.SetCommand(LastMenuState);

    for (int i = 0; i < 4; ++i)
        AddControl(&txtLines[i])->SlideIn(0.0f, -200.0f - 100.0f * static_cast<float>(i), 0.4f);
    AddControl(&txtQuestion)->SlideIn(0.0f, -600.0f, 0.4f);
    AddControl(&btnContinue)->SlideIn(-400.0f, 0.0f, 0.4f);
    AddControl(&btnNewGame)->SlideIn(500.0f, 0.0f, 0.4f);
    AddControl(&btnGoBack)->SlideIn(0.0f, 500.0f, 0.4f);
    return true;
}

void CGuiContinue::OnMessage(int id, intptr_t)
{
    if (HandleGlobalCommand(id))
        return;
    if (id == STATE_MAINMENU || id == btnGoBack.GetCommand()) {
        GoToMainMenu();
    } else if (id == CMD_CONTINUE_GAME) {
        CSoundBass* sound = CSoundBass::Instance();
        sound->Mod_Stop();
        sound->Mod_Free();
        // Set before the switch, so that the game state finds it when it starts.
        ContinueSavedGame = 1;
        ShowOnMain(STATE_GAME);
    } else if (id == CMD_NEW_GAME) {
        // Only a new game throws the saved one away; no other message may.
        if (CurrentPlayer) {
            CFileManager* files = CFileManager::Instance();
            files->DeleteFile(CurrentPlayer->szSaveFile);
            files->DeleteFile(CurrentPlayer->szLevelFile);
        }
        StartNewGame();
    }
}

bool CGuiContinue::OnEscape()
{
    ShowOnMain(STATE_MAINMENU);
    return true;
}

void CGuiContinue::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
