/*
 * Builds the editor's button panel and keeps it in step with the level files. Init places the
 * command buttons from a table, then adds one button for each level file found in sequence from
 * number 1. Clicks leave as command ids handled by CEditor, whose broadcasts come back here to add
 * a button, mark the current level or show the result of a save. iLevelCount, iNextX, iNextY and
 * sNextName together describe the next level button, so they have to advance as one.
 */
#include "game/editor/CGuiEditor.h"

#include <algorithm>

#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/gfx/CMouseCursor.h"
#include "game/editor/CEditor.h"
#include "game/editor/LevelFiles.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

// The member pointer lets one constant table describe buttons that live inside each CGuiEditor
// object.
struct CommandButton {
    CGuiTextButton CGuiEditor::*button;
    const char* text;
    int x, y;  // centre
    int command;
};

// In the order they join the screen.
const CommandButton kCommands[] = {
    {&CGuiEditor::btnNew, "New", 190, 380, CMD_EDITOR_NEW},
    {&CGuiEditor::btnClear, "Clear", 190, 410, CMD_EDITOR_CLEAR},
    {&CGuiEditor::btnMoveUp, "Move up", 300, 380, CMD_EDITOR_MOVE_UP},
    {&CGuiEditor::btnMoveDown, "Move down", 300, 410, CMD_EDITOR_MOVE_DOWN},
    {&CGuiEditor::btnMainMenu, "Main Menu", 300, 440, STATE_MAINMENU},
    {&CGuiEditor::btnSave, "Save", 440, 380, CMD_EDITOR_SAVE},
    {&CGuiEditor::btnPlay, "Play", 440, 410, CMD_EDITOR_PLAY},
    {&CGuiEditor::btnPlayCont, "Play Cont.", 440, 440, CMD_EDITOR_PLAY_CONTINUE},
};

const char* const kSaveText = "Save";
const char* const kSaveFailedText = "Save failed";

// The level buttons: 22 pixels apart in columns 38 apart, the middle of the screen
// left to the board.
constexpr int kLevelStep = 22;
// A column starts at 0 and wraps once the next position passes this limit: 440 is still used, 462
// is not, which gives 21 buttons.
constexpr int kLevelBottom = 460;
constexpr int kColumnStep = 38;
constexpr int kGapStart = 100, kGapEnd = 200, kRightColumns = 526;
constexpr int kLevelCharWidth = 32, kLevelCharHeight = 30;

}  // namespace

bool CGuiEditor::Init()
{
    // The panel starts after the editor, so its wider limit is the one in force.
    CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 480.0f);

    const CGuiTextButton* previous = nullptr;
    for (const CommandButton& c : kCommands) {
        CGuiTextButton& button = this->*c.button;
        // Only the first button is styled by hand; the others copy the one before, so a style
        // change there reaches the whole row of commands.
        if (previous) {
            button.CopyStyle(*previous);
        } else {
            button.SetFont(&MainFont);
            button.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
            button.AlignCenter();
        }
        button.SetText(c.text);
        button.SetPosition(c.x, c.y);
        button.SetCommand(c.command);
        AddControl(&button);
        previous = &button;
    }

    BuildLevelList();
    // Sent once the level buttons exist, so that the current level is marked from the start.
    CEngine::Instance()->BroadcastMessage(MSG_EDITOR_REFRESH, 0);
    return true;
}

void CGuiEditor::BuildLevelList()
{
    // Holds the number of the next button to add, not how many there are, so it starts at 1 and
    // ends at MAX_LEVELS + 1 in a full pack.
    iLevelCount = 1;
    iNextX = 5;
    iNextY = 0;
    sNextName = LevelFileName(1);
    // A gap in the numbering ends the list, even if higher-numbered files exist.
    for (int added = 0; added < MAX_LEVELS && LevelFileExists(sNextName); ++added)
        AddLevelButton();
}

void CGuiEditor::AddLevelButton()
{
    if (iLevelCount > MAX_LEVELS)
        return;
    CGuiTextButton& button = btnLevels[iLevelCount - 1];
    button.SetFont(&MainFont);
    button.SetCharSize(kLevelCharWidth, kLevelCharHeight);
    button.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    button.SetPosition(iNextX, iNextY);
    button.SetText(sNextName.substr(0, sNextName.find(".lvl")).c_str());
    button.SetCommand(CMD_EDITOR_OPEN);
    // The level number that goes with CMD_EDITOR_OPEN; it is one more than the button's array
    // index.
    button.SetUserValue(iLevelCount);
    button.SetPlaysSounds(false);
    button.SetToggle(true);
    AddControl(&button);

    iNextY += kLevelStep;
    if (iNextY > kLevelBottom) {
        iNextX += kColumnStep;
        // Columns run 5, 43, 81; the next would be 119, which falls in the gap and jumps to 526,
        // then 564 and so on.
        if (iNextX > kGapStart && iNextX < kGapEnd)
            iNextX = kRightColumns;
        iNextY = 0;
    }
    if (++iLevelCount > MAX_LEVELS)
        RemoveControl(&btnNew);  // the pack is full
    sNextName = LevelFileName(iLevelCount);
}

void CGuiEditor::OnMessage(int id, intptr_t param)
{
    switch (id) {
    case MSG_EDITOR_LEVEL_ADDED:
        AddLevelButton();
        break;
    case MSG_EDITOR_REFRESH: {
        // All marks are cleared first, so at most one level button stays checked.
        for (CGuiTextButton& button : btnLevels)
            button.SetChecked(false);
        CLog::Instance()->Printf("editor gui: %s", CurrentLevelName.c_str());
        const int n = LevelNumber(CurrentLevelName);
        // The range test protects the array index, and the file test leaves a new, unsaved level
        // unmarked.
        if (n >= 1 && n <= MAX_LEVELS && LevelFileExists(CurrentLevelName))
            btnLevels[n - 1].SetChecked(true);
        break;
    }
    case MSG_EDITOR_SAVED:
        // A failure stays on the button until a later save succeeds.
        btnSave.SetText(param ? kSaveText : kSaveFailedText);
        break;
    case CMD_EXIT:
        QuitGame();
        break;
    default:
        break;
    }
}

// Compares addresses, so it tells whether this very control is on the screen; btnNew gives false
// after a full pack has removed it.
bool CGuiEditor::Shows(const CGuiControl& control) const
{
    return std::find(vControls.begin(), vControls.end(), &control) != vControls.end();
}
