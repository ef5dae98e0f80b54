/*
 * Lays out the main menu as a chain of controls hanging from the logo and routes their commands.
 * Most button commands are state ids, so OnMessage can often hand the id on unchanged to open a
 * screen. Play, child mode and the player's save file all depend on CurrentPlayer, which may be
 * null and is tested before each use. Flags such as HighscoreFromMenu and ContinueSavedGame carry
 * information to the next screen and are set before the switch.
 */
#include "screens/CGuiMenu.h"

#include "engine/core/CEngine.h"
#include "engine/files/CFileManager.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/SavedGame.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"
#include "screens/MenuLayout.h"
#include "screens/MoreGames.h"

namespace {

// The line at the foot of the menu, one per language.
const char* NoticeText()
{
    // The accented letters are single bytes written as hex escapes. Such an escape runs on through
    // any hex digits after it, so if the next letter is a to f the literal must be split there.
    if (Language.GetLanguage() == LANGUAGE_SWEDISH)
        return "Tre bollar i samma f\xE4rg spricker - t\xF6m \xF6versta raden!";
    return "Three balls of one colour pop - clear the top row!";
}

const char* ChildModeText()
{
    // Without a current player the switch reads as off, which matches the difficulty that Play
    // then uses.
    const bool on = CurrentPlayer && CurrentPlayer->bChildMode;
    return Language.GetText(on ? TXT_CHILD_MODE_ON : TXT_CHILD_MODE_OFF);
}

}  // namespace

bool CGuiMenu::Init()
{
    // Cleared whenever the menu is built; the highscore button sets it again just before it opens
    // that screen.
    HighscoreFromMenu = 0;
    SetUpMenuScreen(playField, {.bResetLevelChoice = true,
                                .bClipCursor = true,
                                .bResetContinue = true,
                                .bPlayMusic = true,
                                .iLastMenuState = STATE_MAINMENU});

    PlaceMenuLogo(imgLogo);

    struct Row {
        CGuiTextButton* button;
        const char* text;
        int dy;
        int command;
    };
    const Row rows[] = {
        {&btnPlay, Language.GetText(TXT_PLAY), 70, STATE_GAME},
        {&btnChangePlayer, Language.GetText(TXT_CHANGE_PLAYER), 36, STATE_PLAYER},
        {&btnChildMode, ChildModeText(), 36, CMD_TOGGLE_CHILD_MODE},
        {&btnHighscore, Language.GetText(TXT_HIGHSCORE), 36, STATE_HIGHSCORE},
        {&btnOptions, Language.GetText(TXT_GAME_OPTIONS), 36, STATE_OPTIONS},
        {&btnMoreGames, Language.GetText(TXT_MORE_GAMES), 36, CMD_MORE_GAMES},
        {&btnExit, Language.GetText(TXT_EXIT_GAME), 36, CMD_EXIT},
    };
    // The logo must be placed before this loop, since the first row copies from it. Play lands 70
    // below the logo and the others follow in steps of 36, so Exit, the seventh, is at 70 + 6 * 36
    // = 286 below it.
    const CGuiControl* previous = &imgLogo;
    for (const Row& row : rows) {
        row.button->CopyStyle(*previous);
        row.button->SetText(row.text);
        row.button->MoveBy(0, row.dy);
        row.button->SetCommand(row.command);
        previous = row.button;
    }

    // Takes btnExit as its reference, so it has to follow the loop that places that button.
    PlaceCurrentPlayer(txtCurrentPlayer, btnPlayerName, btnExit);

    txtNotice.SetFont(&MainFont);
    txtNotice.SetCharSize(16, 16);
    txtNotice.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    txtNotice.SetPosition(320, 458);
    txtNotice.SetText(NoticeText());
    txtNotice.AlignCenter();
    // The shadow repeats the notice in black, two pixels right and down, at (322, 460). It has the
    // same slide and duration as the notice, so the two stay together while moving.
    txtNoticeShadow.CopyStyle(txtNotice);
    txtNoticeShadow.SetText(txtNotice.GetText());
    txtNoticeShadow.MoveBy(2, 2);
    txtNoticeShadow.SetColor(0.0f, 0.0f, 0.0f, 1.0f);

    AddRisingControls(*this, {&imgLogo, &btnPlay, &btnChangePlayer, &btnChildMode, &btnHighscore, &btnOptions,
                              &btnMoreGames, &btnExit, &txtCurrentPlayer, &btnPlayerName});
    AddControl(&txtNoticeShadow)->SlideIn(0.0f, 100.0f, 1.1f);
    AddControl(&txtNotice)->SlideIn(0.0f, 100.0f, 1.1f);
    return true;
}

void CGuiMenu::StopMenuMusic()
{
    // Playback is stopped before the module is freed. Commands that merely open an overlay do not
    // come through here.
    CSoundBass* sound = CSoundBass::Instance();
    sound->Mod_Stop();
    sound->Mod_Free();
}

void CGuiMenu::OnMessage(int id, intptr_t)
{
    // Global commands get the first look; when one is handled, the switch below never sees it.
    if (HandleGlobalCommand(id))
        return;
    switch (id) {
    case STATE_GAME: {
        const bool child = CurrentPlayer && CurrentPlayer->bChildMode;
        // Set ahead of the branch, so the difficulty is in place whether the continue question or
        // a new game follows.
        SetDifficulty(child ? DIFFICULTY_CHILD_MODE : DIFFICULTY_NORMAL_MODE);
        // The order matters: the null test guards the read of szSaveFile, and HasSavedGame is
        // asked only once the file is known to exist.
        if (CurrentPlayer && CFileManager::Instance()->FileExists(CurrentPlayer->szSaveFile) && HasSavedGame()) {
            ShowOnOverlay(STATE_CONTINUE);
        } else {
            StartNewGame();
        }
        break;
    }
    case STATE_PLAYER:
    case STATE_OPTIONS:
    case STATE_MULTIPLAYER:
        ShowOnOverlay(id);
        break;
    case CMD_TOGGLE_CHILD_MODE:
        if (CurrentPlayer) {
            CurrentPlayer->bChildMode = CurrentPlayer->bChildMode ? 0 : 1;
            // The label was fixed when Init ran, so it has to be set again after the flag changes.
            btnChildMode.SetText(ChildModeText());
        }
        break;
    case STATE_HIGHSCORE:
        HighscoreAfterGame = 0;
        HighscoreFromMenu = 1;
        ShowOnOverlay(STATE_HIGHSCORE);
        break;
    case CMD_MORE_GAMES: {
        StopMenuMusic();
        const bool swedish = Language.GetLanguage() == LANGUAGE_SWEDISH;
        const char* address =
            swedish ? GetMoreGamesAddressSwedish(MORE_GAMES_KEY) : GetMoreGamesAddressEnglish(MORE_GAMES_KEY);
        // A null address just leaves nothing to open; the game quits either way.
        if (address)
            CEngine::Instance()->SetOpenOnExit(address);
        QuitGame();
        break;
    }
    case CMD_EXIT:
        StopMenuMusic();
        QuitGame();
        break;
    // No row in Init carries this id or CMD_CONTINUE_SAVED_GAME, so both arrive from somewhere
    // other than those buttons.
    case STATE_EDITOR:
        ShowOnMain(STATE_EDITOR);
        StopMenuMusic();
        break;
    case CMD_CONTINUE_SAVED_GAME:
        // Raised before the game state is requested, so that it is already set when that state
        // starts.
        ContinueSavedGame = 1;
        ShowOnMain(STATE_GAME);
        StopMenuMusic();
        break;
    default:
        break;
    }
}

bool CGuiMenu::OnEscape()
{
    QuitGame();
    return true;
}

void CGuiMenu::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
