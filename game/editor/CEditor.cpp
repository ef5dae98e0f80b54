/*
 * Runs the level editor: a play field in editor view is edited directly, while commands arriving
 * as messages save, open, reorder or play level files. sLevelName is the file being edited, and
 * the global CurrentLevelName is the copy the button panel reads. That copy is therefore set
 * before a refresh is broadcast. Playing goes through saving first, then passes the level range to
 * the game in globals and switches the main state.
 */
#include "game/editor/CEditor.h"

#include "engine/core/CEngine.h"
#include "engine/gfx/CMouseCursor.h"
#include "game/editor/LevelFiles.h"
#include "game/state/CBallSpriteSheet.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

void Broadcast(int id, intptr_t param = 0) { CEngine::Instance()->BroadcastMessage(id, param); }

}  // namespace

bool CEditor::Enter()
{
    // Stays 1 during a test play; only Play with continueToEnd sets it to 0.
    EditorMode = 1;
    // The field leaves its board undrawn while this is set, and a visit to the main
    // menu after leaving a game leaves it set.
    QuitAfterSave = 0;
    CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 370.0f);

    BallSprites.CutFromAtlas(TexpackFace);

    field.bEditorView = 1;
    field.SetupVisuals();
    CEngine::Instance()->SetOverlayState(STATE_EDITOR_GUI);
    // This picks a free name first, then the level last worked on replaces it if its file still
    // exists. Returning from a test play thus reopens the same level.
    FindFreeLevel();
    if (LevelFileExists(CurrentLevelName)) {
        sLevelName = CurrentLevelName;
        field.LoadLevel(CurrentLevelName);
    }
    return true;
}

void CEditor::Leave() { BallSprites.Clear(); }

bool CEditor::OnEscape()
{
    GoToMainMenu();
    return true;
}

void CEditor::Render() { field.Render(); }

void CEditor::Update(float dt) { field.EditorInput(dt); }

// Stops at the first gap: with levels 1, 2 and 4 on disk, iFirstFree becomes 3. In a full pack it
// ends at MAX_LEVELS + 1, which MoveLevel's upper bound relies on.
void CEditor::FindFreeLevel()
{
    iFirstFree = 1;
    sLevelName = LevelFileName(iFirstFree);
    while (iFirstFree <= MAX_LEVELS && LevelFileExists(sLevelName))
        sLevelName = LevelFileName(++iFirstFree);
    if (iFirstFree > MAX_LEVELS) {
        sLevelName = LevelFileName(1);
        field.LoadLevel(sLevelName);
    }
}

bool CEditor::SaveLevel()
{
    // Has to be asked before writing, because afterwards the file exists either way.
    const bool isNew = !LevelFileExists(sLevelName);
    // The file is written first: a level gets its button only once it is on disk.
    const bool written = field.board.SaveLevel(sLevelName) && LevelFileHolds(sLevelName, field.board);
    if (written && isNew) {
        CurrentLevelName = sLevelName;
        // The button is added before the refresh, so the refresh can mark it as the current level.
        Broadcast(MSG_EDITOR_LEVEL_ADDED);
        Broadcast(MSG_EDITOR_REFRESH);
    }
    Broadcast(MSG_EDITOR_SAVED, written ? 1 : 0);
    return written;
}

void CEditor::MoveLevel(int by)
{
    CurrentLevelName = sLevelName;
    const int n = LevelNumber(sLevelName);
    const int target = n + by;
    // Keeps the move inside the unbroken run of levels from 1 to iFirstFree - 1. With iFirstFree
    // at 4, level 2 can move down to 3, but level 3 stays where it is.
    const bool allowed = by < 0 ? n > 1 : n < iFirstFree - 1;
    // The name follows the level only when both files were swapped.
    if (allowed && SwapLevelFiles(LevelFileName(target), LevelFileName(n)))
        sLevelName = LevelFileName(target);
    CurrentLevelName = sLevelName;
    Broadcast(MSG_EDITOR_REFRESH);
}

void CEditor::Play(bool continueToEnd)
{
    // Only a level that is on disk as edited can be played.
    if (!SaveLevel())
        return;
    CurrentLevelName = sLevelName;
    const int n = LevelNumber(sLevelName);
    if (continueToEnd) {
        EditorMode = 0;
        LastLevel = MAX_LEVELS;
    } else {
        LastLevel = n + 1;
    }
    FirstLevel = n;
    CurrentLevel = n;
    CEngine::Instance()->SetOverlayState(STATE_NONE);
    CEngine::Instance()->SetMainState(STATE_GAME);
}

void CEditor::OnMessage(int id, intptr_t param)
{
    switch (id) {
    case CMD_EDITOR_NEW:
        // Clearing comes first because FindFreeLevel loads level 1 when the pack is full; the
        // other order would wipe that level from the field.
        field.ClearCells();
        FindFreeLevel();
        CurrentLevelName = sLevelName;
        Broadcast(MSG_EDITOR_REFRESH);
        break;
    case CMD_EDITOR_CLEAR:
        field.ClearCells();
        break;
    case CMD_EDITOR_OPEN:
        if (!param)
            break;
        // param is the address of the level number, not the number itself, hence the null check
        // above.
        sLevelName = LevelFileName(*reinterpret_cast<const int32_t*>(param));
        field.LoadLevel(sLevelName);
        CurrentLevelName = sLevelName;
        Broadcast(MSG_EDITOR_REFRESH);
        break;
    case CMD_EDITOR_SAVE:
        SaveLevel();
        break;
    case CMD_EDITOR_PLAY:
        Play(false);
        break;
    case CMD_EDITOR_PLAY_CONTINUE:
        Play(true);
        break;
    case CMD_EDITOR_MOVE_UP:
        MoveLevel(-1);
        break;
    case CMD_EDITOR_MOVE_DOWN:
        MoveLevel(+1);
        break;
    case STATE_MAINMENU:
        GoToMainMenu();
        break;
    default:
        break;
    }
}
