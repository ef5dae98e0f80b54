#include "game/state/CGame.h"

#include <cstdint>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/files/CFileManager.h"
#include "engine/files/CMemoryFile.h"
#include "engine/files/FileFields.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "game/data/PlayerProfile.h"
#include "game/field/LevelAccuracy.h"
#include "game/field/ScoreAward.h"
#include "game/state/CBallSpriteSheet.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/SavedGame.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

// The extra-life base returns to 0 together with the score, because GrantExtraLife measures from
// it; a base kept from an earlier game would put the next life out of reach.
void ResetPlayer(PlayerProfile& p)
{
    p.iBallsRemoved = 0;
    p.iComboChain = 0;
    p.iScore = 0;
    p.iShots = 0;
    p.fTimePlayed = 0.0f;
    p.iExtraLifeBase = 0;
    p.bExtraLife = 0;
    p.iLives = 2;
}

}  // namespace

bool CGame::Enter()
{
    Stats.Reset();
    ExitPending = 0;
    QuitPending = 0;
    AllLevelsDone = 0;
    GameStarted = 0;
    bEndRoundPending = 0;
    SeedRandomFromTime();
    hud.Enter();
    if (CurrentPlayer)
        ResetPlayer(*CurrentPlayer);
    CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 370.0f);

    BallSprites.CutFromAtlas(TexpackFace);

    field.SetupVisuals();
    // A continued game loads the level its save names, never the one CurrentLevel
    // holds before it is read (none at all on the first game after the start).
    if (ContinueSavedGame)
        LoadSavedGame();
    else
        StartFirstLevel();
    hud.SetLevelText();
    QuitAfterSave = 0;
    return true;
}

void CGame::StartFirstLevel()
{
    LoadNextLevel(false);
    if (CurrentPlayer)
        ResetPlayer(*CurrentPlayer);
    if (field.bRoundOver)
        bEndRoundPending = 1;  // the first level is missing: the game ends at once
    else
        field.OnRoundEnd();
}

void CGame::Leave()
{
    hud.Leave();
    BallSprites.Clear();
}

void CGame::LoadNextLevel(bool advance)
{
    SeedRandomFromTime();
    // At INT32_MAX the number stays put, as the increment would overflow.
    if (advance && CurrentLevel < INT32_MAX)
        ++CurrentLevel;
    CurrentLevelName = IntToString(CurrentLevel) + ".lvl";
    // A number past LastLevel and a missing file end the run in the same way. With LastLevel at
    // 117, advancing from 117 gives 118 and sets bRoundOver.
    if (CurrentLevel <= LastLevel && LevelFileExists(CurrentLevelName)) {
        field.LoadLevel(CurrentLevelName);
        field.ChooseNextBall();
        field.ResetTurnState();
    } else {
        AllLevelsDone = 1;
        field.bRoundOver = 1;
        field.ResetTurnState();
    }
}

// Averages the finished level into the running accuracy, so recent levels weigh more: 60 followed
// by a level of 80 gives 70. A running value of 0 counts as no average yet, so 0 followed by 80
// gives 80, not 40.
void CGame::FoldLevelStats()
{
    const long long a = LevelAccuracy(Stats.iHits, Stats.iShots);
    // Values read back from a save may be anything: folded in 64 bits, kept to 0..100.
    const long long running = Stats.iAccuracy == 0 ? a : (static_cast<long long>(Stats.iAccuracy) + a) / 2;
    Stats.iAccuracy = static_cast<int32_t>(running < 0 ? 0 : running > 100 ? 100 : running);
    const long long combos = static_cast<long long>(Stats.iComboTotal) + Stats.iCombos;
    Stats.iComboTotal = static_cast<int32_t>(combos > INT32_MAX ? INT32_MAX : combos < 0 ? 0 : combos);
    Stats.iShots = 0;
    Stats.iHits = 0;
    Stats.iCombos = 0;
}

void CGame::OnMessage(int id, intptr_t param)
{
    switch (id) {
    case MSG_LEVEL_DONE:
        LoadNextLevel(true);
        field.ShowLevelDone();
        FoldLevelStats();
        break;
    case MSG_JOKER_ARRIVED:
        field.LoadJokerBall();
        break;
    case MSG_LEVEL_STARTED:
        SaveCurrentGame(false, false);
        break;
    case MSG_RESTART_LEVEL:
        // Cleared first, so the autosave of the restart stores the new attempt's counters.
        Stats.iShots = 0;
        Stats.iHits = 0;
        Stats.iCombos = 0;
        LoadNextLevel(false);
        // A level whose file is gone (a game continued from another pack) ends the
        // game as a missing level does, instead of restarting into a round that is over.
        if (field.bRoundOver)
            bEndRoundPending = 1;
        else
            field.StartLevel();
        break;
    case MSG_ADD_SCORE:
        field.AddScore(reinterpret_cast<const ScoreAward*>(param));
        break;
    case CMD_PAUSE:
        if (!field.bRoundOver)
            field.ShowPause();
        break;
    case STATE_MAINMENU:
        AskToLeave(false);
        break;
    case CMD_EXIT:
        AskToLeave(true);
        break;
    default:
        break;
    }
    hud.OnMessage(id, param);
}

void CGame::AskToLeave(bool quit)
{
    // While a box shows, or once the round is over (the clearing before the game-over
    // box runs), the exit waits: a finished game ends on the highscore screen.
    if (field.IsMessageBoxActive() || field.bRoundOver) {
        ExitPending = 1;
        if (quit)
            QuitPending = 1;
        return;
    }
    ExitGame(quit);
}

void CGame::ExitGame(bool quit)
{
    // The box that tells whether the game was saved leads on when it closes.
    if (MaySave()) {
        SaveCurrentGame(true, quit);
        return;
    }
    if (quit)
        QuitGame();
    else
        GoToMainMenu();
}

void CGame::OnDeactivate() { field.ShowPause(); }

// Escape takes the same route as the main-menu command, so it also waits for an open box and saves
// the game.
bool CGame::OnEscape()
{
    OnMessage(STATE_MAINMENU, 0);
    return true;
}

void CGame::Update(float dt)
{
    if (bEndRoundPending) {
        // Cleared first so that the round end is raised only once.
        bEndRoundPending = 0;
        field.OnRoundEnd();
        return;
    }
    if (field.IsPaused()) {
        // The HUD's timers keep running during a pause, so a blink or notice already begun goes
        // on.
        hud.OnUpdate(dt);
        field.Update(dt);
        GrantExtraLife();
        return;
    }
    if (!field.IsMessageBoxActive() && ExitPending && !field.bRoundOver) {
        ExitPending = 0;
        ExitGame(QuitPending != 0);
        return;
    }
    if (!field.HidesHud())
        hud.Update(dt);
    // Sampled before field.Update because the box may close during it; afterwards a closed
    // game-over box would look the same as one never shown.
    const bool gameOverShown = field.boxBanner.IsActive() && field.boxBanner.IsGameOver();
    field.Update(dt);
    // The game-over box has closed on its way to the highscore screen: an exit asked
    // for meanwhile is dropped, as for the all-levels-done box.
    if (gameOverShown && !field.boxBanner.IsActive())
        ExitPending = 0;
    GrantExtraLife();
}

// Grants at most one life per call and moves the base by one step, not up to the score. With a
// step of 100000 and a jump from 0 to 250000, two successive calls each give a life and the base
// rests at 200000. The HUD reads bExtraLife to announce it.
void CGame::GrantExtraLife()
{
    if (!CurrentPlayer)
        return;
    PlayerProfile& p = *CurrentPlayer;
    const long long step = GetDifficultySettings(Difficulty).iExtraLifeStep;
    if (static_cast<long long>(p.iScore) >= static_cast<long long>(p.iExtraLifeBase) + step) {
        const long long base = static_cast<long long>(p.iExtraLifeBase) + step;
        p.iExtraLifeBase = static_cast<int32_t>(base > INT32_MAX ? INT32_MAX : base);
        if (p.iLives < INT32_MAX)
            ++p.iLives;
        p.bExtraLife = 1;
    }
}

void CGame::Render()
{
    field.Render();
    if (field.IsPaused())
        return;
    MainFont.ResetCharSize();
    const int score = CurrentPlayer ? CurrentPlayer->iScore : 0;
    CGfxOGL* gfx = CGfxOGL::Instance();
    // A half-transparent black copy, 2 units right and down, is drawn first as the shadow of the
    // white score.
    gfx->Color4f(0.0f, 0.0f, 0.0f, 0.5f);
    MainFont.DrawIntRight(score, 472.0f, 419.0f);
    gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    MainFont.DrawIntRight(score, 470.0f, 417.0f);
    if (!field.HidesHud()) {
        hud.Render();
        hud.DrawHud();
    }
    MainFont.ResetCharSize();
}

bool CGame::MaySave() const
{
    return !EditorMode && !ContinueSavedGame && GameStarted && !field.bRoundOver && CurrentPlayer;
}

bool CGame::SaveCurrentGame(bool showSaved, bool quitAfter)
{
    if (!MaySave())
        return false;
    CMemoryFile save, board;
    filefields::WriteI32(&save, SAVEGAME_VERSION);
    SaveSessionState(&save);
    field.SaveState(&save, &board);
    SavePlayerState(&save, *CurrentPlayer);
    SaveStatsState(&save);
    // Both files or neither: a save beside an older board would restore a mixed game.
    const bool saved = ReplaceFilePair(CurrentPlayer->szSaveFile, save.Bytes(), CurrentPlayer->szLevelFile, board.Bytes());
    if (showSaved) {
        if (saved)
            field.ShowGameSaved();
        else
            field.ShowGameNotSaved();
        QuitAfterSave = quitAfter ? 1 : 0;
    }
    return saved;
}

void CGame::LoadSavedGame()
{
    std::vector<uint8_t> saveBytes, boardBytes;
    if (CurrentPlayer)
        FinishSavedGame(*CurrentPlayer);
    if (!CurrentPlayer || !ReadSaveImage(CurrentPlayer->szSaveFile, saveBytes)) {
        // Gone or changed since it was offered: nothing of it can be continued, so a
        // new game starts instead.
        ContinueSavedGame = 0;
        SetLevel(1);
        StartFirstLevel();
        return;
    }
    CMemoryFile save(std::move(saveBytes));
    save.Skip(SAVE_SESSION_OFFSET);
    LoadSessionState(&save);
    if (ReadExactFile(CurrentPlayer->szLevelFile, CBallBoard::SAVED_BOARD_SIZE, boardBytes)) {
        CMemoryFile board(std::move(boardBytes));
        if (field.LoadState(&save, &board)) {
            LoadPlayerState(&save, *CurrentPlayer);
            LoadStatsState(&save);
            field.StartLevel();
            ContinueSavedGame = 0;
            return;
        }
    }
    // Without its board, or with a board or field that play cannot have written, the
    // saved moment is lost: the saved level starts again from its level file, with the
    // saved score, lives and statistics.
    save.Rewind();
    save.Skip(SAVE_PLAYER_OFFSET);
    LoadPlayerState(&save, *CurrentPlayer);
    LoadStatsState(&save);
    ContinueSavedGame = 0;
    LoadNextLevel(false);
    if (field.bRoundOver)
        bEndRoundPending = 1;
    else
        field.StartLevel();
}
