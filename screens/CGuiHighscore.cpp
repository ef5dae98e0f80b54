/*
 * Shows the loaded highscore table and, after a finished game, deletes that game's save files.
 * Init builds four columns of cells from the title's style, and FillRows copies the entries of
 * HighscoreList into them. A mouse button, space or return moves on in OnUpdate: from the menu
 * first to the normal-mode table, otherwise to the main menu. Globals set before the screen opens
 * choose between the two uses, and Init clears the ones that hold for a single visit.
 */
#include "screens/CGuiHighscore.h"

#include <string>

#include "engine/files/CFileManager.h"
#include "engine/input/CInput.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"
#include "platform/input/ScanCodes.h"

namespace {

using platform::input::kKeyReturn;
using platform::input::kKeySpace;

// A stored name may fill its whole field without a terminator.
std::string EntryName(const HighscoreEntry& entry)
{
    // The length check comes first, so a name without a terminator is never read past its field.
    size_t length = 0;
    while (length < sizeof(entry.name) && entry.name[length])
        ++length;
    return std::string(entry.name, length);
}

// Sets up the first cell of a column from the title, every later one from the cell above.
void LayOutColumn(CGuiText* cells, const CGuiText& title, CFont* font, int dx, void (CGuiControl::*align)())
{
    // With the title at (320, 50) and dx -150 the first rank cell stands at (170, 95), and each
    // later row 24 lower. Font, size and alignment are set on the first cell alone and reach the
    // others by copying.
    for (int row = 0; row < CGuiHighscore::kRows; ++row) {
        CGuiText& cell = cells[row];
        if (row == 0) {
            cell.CopyStyle(title);
            cell.SetFont(font);
            cell.SetCharSize(20, 20);
            (cell.*align)();
            cell.MoveBy(dx, 45);
        } else {
            cell.CopyStyle(cells[row - 1]);
            cell.MoveBy(0, 24);
        }
        // The rank counts from 0 here, while the number shown is row + 1. A rank of -1 matches no
        // row and leaves the whole column white.
        if (row == NewHighscoreRank)
            cell.SetColor(1.0f, 1.0f, 0.0f, 1.0f);
        else
            cell.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

}  // namespace

const char* GetDifficultyName()
{
    if (Difficulty == DIFFICULTY_CHILD_MODE)
        return Language.GetText(TXT_CHILD_MODE);
    if (Difficulty == DIFFICULTY_NORMAL_MODE)
        return Language.GetText(TXT_NORMAL_MODE);
    return "";
}

void CGuiHighscore::SetTitle()
{
    const std::string title = std::string(Language.GetText(TXT_HIGHSCORE_TITLE)) + " " + GetDifficultyName();
    txtTitle.SetText(title.c_str());
}

void CGuiHighscore::FillRows()
{
    // Overwrites the text of every cell but no position or colour, so it can run again when the
    // table changes.
    for (int row = 0; row < kRows; ++row) {
        const HighscoreEntry& entry = HighscoreList.entries[row];
        txtRank[row].SetNumber(row + 1);
        txtName[row].SetText(EntryName(entry).c_str());
        txtScore[row].SetNumber(static_cast<int>(entry.score));
        txtLevel[row].SetNumber(entry.level);
    }
}

bool CGuiHighscore::Init()
{
    // Taken over and cleared at once, so that a later visit from the menu does not count as the
    // end of a game and delete the save.
    bAfterGame = HighscoreAfterGame != 0;
    HighscoreAfterGame = 0;
    // The menu's tour starts with the child-mode table. This must come before SetTitle and
    // FillRows, which show the current difficulty and table.
    if (HighscoreFromMenu)
        SetDifficulty(DIFFICULTY_CHILD_MODE);
    SetUpMenuScreen(playField, {});

    txtTitle.SetFont(&MainFont);
    txtTitle.SetPosition(320, 50);
    SetTitle();
    txtTitle.AlignCenter();
    AddControl(&txtTitle);

    LayOutColumn(txtRank, txtTitle, &MainFont, -150, &CGuiControl::AlignLeft);
    LayOutColumn(txtName, txtTitle, &MainFont, -130, &CGuiControl::AlignLeft);
    LayOutColumn(txtScore, txtTitle, &ScaledFont, 120, &CGuiControl::AlignRight);
    LayOutColumn(txtLevel, txtTitle, &MainFont, 135, &CGuiControl::AlignLeft);
    FillRows();
    for (CGuiText* column : {txtRank, txtName, txtScore, txtLevel}) {
        for (int row = 0; row < kRows; ++row)
            AddControl(&column[row]);
    }

    // Only a game that has ended discards its save; a look at the tables from the
    // menu keeps the game the player may still continue.
    if (bAfterGame && CurrentPlayer) {
        CFileManager* files = CFileManager::Instance();
        files->DeleteFile(CurrentPlayer->szSaveFile);
        files->DeleteFile(CurrentPlayer->szLevelFile);
    }

    txtFooter.CopyStyle(txtTitle);
    txtFooter.SetText(Language.GetText(TXT_CLICK_MOUSE));
    txtFooter.SetPosition(320, 395);
    txtFooter.SetCharSize(24, 24);
    AddControl(&txtFooter);

    // The slides are set only after all copying, because CopyStyle would carry the title's
    // slide-in along. Each row gets 0.05 more than the one above, and each column 0.1 more than
    // the one to its left.
    txtTitle.SlideIn(0.0f, -150.0f, 0.3f);
    txtFooter.SlideIn(0.0f, 200.0f, 0.3f);
    for (int row = 0; row < kRows; ++row) {
        const float delay = 0.05f * static_cast<float>(row);
        txtRank[row].SlideIn(400.0f, 0.0f, 0.2f + delay);
        txtName[row].SlideIn(400.0f, 0.0f, 0.3f + delay);
        txtScore[row].SlideIn(400.0f, 0.0f, 0.4f + delay);
        txtLevel[row].SlideIn(400.0f, 0.0f, 0.5f + delay);
    }

    // Cleared only now, since LayOutColumn needs the rank to colour the new entry.
    NewHighscoreRank = -1;
    return true;
}

bool CGuiHighscore::LeavePressed() const
{
    CInput* input = CInput::Instance();
    return input->MouseButtonPressed(0) || input->MouseButtonPressed(1) ||
           input->ioKeyboard.KeyPressed(kKeySpace) || input->ioKeyboard.KeyPressed(kKeyReturn);
}

void CGuiHighscore::OnUpdate(float)
{
    if (!LeavePressed())
        return;
    // Holds for one press only: once the difficulty is normal mode, the next press goes on to the
    // main menu.
    if (HighscoreFromMenu && Difficulty < DIFFICULTY_NORMAL_MODE) {
        SetDifficulty(DIFFICULTY_NORMAL_MODE);
        FillRows();
        SetTitle();
        return;
    }
    GoToMainMenu();
}

bool CGuiHighscore::OnEscape()
{
    if (bAfterGame) {
        GoToMainMenu();
    } else {
        // Escape leaves straight away, without passing through the normal-mode table.
        ShowOnMain(STATE_MAINMENU);
    }
    return true;
}

void CGuiHighscore::OnMessage(int id, intptr_t param)
{
    if (HandleGlobalCommand(id))
        return;
    CGuiState::OnMessage(id, param);
}

void CGuiHighscore::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
