// The two message boxes of the field: the screens shown in them, pause, and what
// follows when a box closes.
#include <string>

#include "engine/core/CEngine.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/gfx/CMouseCursor.h"
#include "game/data/CHighscore.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/data/TextIds.h"
#include "game/field/CPlayField.h"
#include "game/field/LevelAccuracy.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"


namespace {

// Fills the two message boxes, ticks them and carries the game on when one closes. The methods
// that show a screen clear their box, add its lines and set the mode last, since that opens the
// box. BoxStep serves the pause box first and holds the banner still meanwhile; when the banner
// closes, its mode decides what follows, in most cases OnRoundEnd, which starts a level or leads
// to the editor or the highscores. Globals such as Stats, ContinueSavedGame and EditorMode steer
// the choices.
const char* Text(int id) { return Language.GetText(id); }

std::string WithNumber(int id, int value) { return std::string(Text(id)) + IntToString(value); }

// Tested from the highest limit down, so 89 gives the 5000 text. ShowLevelDone asks only from 50
// percent up, which leaves 50 to 69 for the last line. This is only the text; no points are added
// here.
const char* BonusText(int accuracy)
{
    if (accuracy == 100)
        return "Bonus 25000";
    if (accuracy >= 90)
        return "Bonus 10000";
    if (accuracy >= 80)
        return "Bonus 5000";
    if (accuracy >= 70)
        return "Bonus 2500";
    return "Bonus 1000";
}

}  // namespace

void CPlayField::StartLevel()
{
    // A continued game skips the reset, because its descent, counter and effects come from the
    // saved state and have to go on from there.
    if (!ContinueSavedGame) {
        bJokerLoaded = 0;
        // Every start of a level passes here: nothing of the attempt or the level
        // before goes on, neither an effect, a falling ball nor half a descent.
        board.StopEffects();
        bDescending = 0;
        iDescentLeft = 0;
        fDescentTimer = 0.0f;
        // The board's origin, the descent in pixels and the ceiling sprites describe the same
        // descent and have to go back to the start together.
        for (int i = 0; i < 3; ++i)
            board.vOrigin[i] = CBallBoard::LEVEL_ORIGIN[i];
        iDescentPixels = 0;
        sprCeilingEdge.SetPosition(157.0f, 0.0f);
        FitDarkPanel();
        sprCeilingFill.SetPosition(157.0f, 0.0f);
        sprCeilingFill.SetSize(326.0f, 0.0f);
        moveDownCounter.Reset();
        board.iFreeRows = BOARD_ROWS - 1;
    }
    boxBanner.Clear();
    fIdleTime = 0.0f;
    bCountdown = 0;
    const std::string level = WithNumber(TXT_LEVEL, CurrentLevel);
    if (ContinueSavedGame) {
        boxBanner.AddLine(Text(TXT_LOAD_GAME), 150);
        boxBanner.AddLine(level.c_str(), 210);
        // The index follows the order in which the lines were added, counted from 0 after the
        // Clear above.
        boxBanner.AnimateLine(0, 0.0f, -400.0f, 0.4f);
        boxBanner.AnimateLine(1, 0.0f, -400.0f, 0.4f);
    } else {
        boxBanner.AddLine(level.c_str(), 180);
        boxBanner.AnimateLine(0, 0.0f, -400.0f, 0.4f);
    }
    boxBanner.SetMode(CUTSCENE_LEVEL_START);
    CEngine::Instance()->BroadcastMessage(MSG_LEVEL_STARTED, 0);
}

void CPlayField::ShowLevelDone()
{
    SFX_LEVEL_DONE.Play();
    boxBanner.Clear();
    // With no shot fired there is nothing to be perfect at.
    const bool shot = Stats.iShots > 0;
    int title = TXT_WELL_DONE;
    // The first match wins: 12 hits from 12 shots give the perfect title even if the board never
    // moved down. Without a shot the level can still get the title for no descent.
    if (shot && Stats.iHits == Stats.iShots) {
        title = TXT_PERFECT;
        SFX_LEVEL_DONE_PERFECT.Play();
    } else if (iDescentPixels == 0) {
        // Integer division, so this holds from 308 to 335 pixels of descent.
        title = TXT_PERFECT_BONUS;
    } else if (iDescentPixels / 28 == 11) {
        title = TXT_THAT_WAS_CLOSE;
    }
    boxBanner.AddLineHighlighted(Text(title), 130, true);
    const int accuracy = LevelAccuracy(Stats.iHits, Stats.iShots);
    const std::string accuracyLine = WithNumber(TXT_ACCURACY, accuracy) + "%";
    boxBanner.AddLine(accuracyLine.c_str(), 180);
    const bool bonus = shot && accuracy >= 50;
    if (bonus)
        boxBanner.CreateLine(BonusText(accuracy), 215, 24, true);
    // A level won without a match has no combo to take one off.
    const int combos = Stats.iCombos - 1 < 0 ? 0 : Stats.iCombos - 1;
    const std::string combosLine = WithNumber(TXT_COMBOS, combos);
    // The bonus line takes the place at 215, so the combos move down to 243 when there is one.
    boxBanner.AddLine(combosLine.c_str(), bonus ? 243 : 215);
    boxBanner.SetMode(CUTSCENE_LEVEL_DONE);
}

// Takes accuracy and combos from the totals in Stats as they stand, where ShowLevelDone works them
// out from the level's hits and shots.
void CPlayField::ShowAllLevelsDone()
{
    boxBanner.Clear();
    boxBanner.AddLineHighlighted(Text(TXT_ALL_LEVELS_DONE), 130, true);
    const std::string accuracyLine = WithNumber(TXT_ACCURACY, Stats.iAccuracy) + "%";
    boxBanner.AddLine(accuracyLine.c_str(), 180);
    const std::string combosLine = WithNumber(TXT_COMBOS, Stats.iComboTotal);
    boxBanner.AddLine(combosLine.c_str(), 215);
    boxBanner.SetMode(CUTSCENE_ALL_LEVELS_DONE);
    SFX_GAME_DONE.Play();
}

// Uses the pause box, so BoxStep stops ticking the banner while the message is up. The mode is
// what makes BoxStep leave the game when the box closes.
void CPlayField::ShowGameSaved()
{
    boxPause.Clear();
    boxPause.AddLine(Text(TXT_GAME_SAVED), 180);
    boxPause.SetMode(CUTSCENE_GAME_SAVED);
}

void CPlayField::ShowGameNotSaved()
{
    boxPause.Clear();
    boxPause.AddLine(Text(TXT_GAME_NOT_SAVED), 180);
    boxPause.SetMode(CUTSCENE_GAME_SAVED);
}

void CPlayField::ShowPause()
{
    // The game-saved box leads out of the game when it closes; a pause put over it
    // would lose that exit and leave the board hidden.
    if (boxPause.IsActive() && boxPause.IsGameSaved())
        return;
    boxPause.Clear();
    boxPause.AddLine(Text(TXT_PAUSED), 180);
    boxPause.AddLine(Text(TXT_PRESS_TO_RESUME), 240);
    boxPause.AnimateLine(0, -500.0f, 0.0f, 0.4f);
    boxPause.AnimateLine(1, 700.0f, 0.0f, 0.4f);
    boxPause.SetMode(CUTSCENE_PAUSE);
}

void CPlayField::FireworkBurst()
{
    // The factor just below 9 keeps the column within 0 to 8: a Random() of 32767 gives 8.99, cut
    // to 8. The row works the same way: with 12 free rows the highest value is 11.99, cut to 11.
    const int col = static_cast<int>(static_cast<float>(Random()) * 8.99f / 32767.0f);
    const int row = static_cast<int>(static_cast<double>(Random()) /
                                     (32767.0 / (static_cast<double>(board.iFreeRows) - 0.01)));
    float x = 0.0f, y = 0.0f;
    board.CellCentre(col, row, x, y);
    board.burstParticles.vEmitterPos[0] = x;
    board.burstParticles.vEmitterPos[1] = y;
    board.burstParticles.vEmitterPos[2] = 0.0f;
    board.burstParticles.Emit(20);
    SFX_POWERUP_EXPLOSION_SMALL.Play();
}

void CPlayField::BoxStep(float dt)
{
    if (boxPause.IsActive()) {
        // Read before Tick, so the choice does not depend on what closing the box does to its
        // mode. An ordinary pause that closes needs nothing more; play simply goes on.
        const bool saved = boxPause.IsGameSaved();
        if (boxPause.Tick(dt) && saved) {
            boxBanner.Clear();
            if (QuitAfterSave) {
                QuitGame();
            } else {
                GoToMainMenu();
                // A save that leads to the menu uses up its exception: the flag is set again, so
                // the next save quits unless it is cleared before.
                QuitAfterSave = 1;
            }
        }
        // While the pause box is up, the banner neither counts down nor sets off fireworks.
        return;
    }
    if (boxBanner.IsAllLevelsDone() && boxBanner.bBurst) {
        // Cleared before the burst so that one raised flag gives one burst.
        boxBanner.bBurst = 0;
        FireworkBurst();
    }
    if (!boxBanner.Tick(dt))
        return;
    switch (boxBanner.iMode) {
    case CUTSCENE_LEVEL_DONE:
        // ShowAllLevelsDone opens the same box again in another mode, so the round end comes only
        // when that second screen closes.
        if (bRoundOver && AllLevelsDone)
            ShowAllLevelsDone();
        else
            OnRoundEnd();
        break;
    case CUTSCENE_ALL_LEVELS_DONE:
        OnRoundEnd();
        break;
    case CUTSCENE_GAME_OVER:
        CEngine::Instance()->BroadcastMessage(MSG_GUI_HIDE, 0);
        // Gives the mouse the whole 640 by 480 screen again; OnRoundEnd limits it to the upper 370
        // pixels for play.
        CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 480.0f);
        OnRoundEnd();
        break;
    default:
        break;
    }
}

// With the round not over it starts the level CurrentLevel names. Otherwise a game from the editor
// returns there without touching the highscores, and any other goes to the highscore screen.
void CPlayField::OnRoundEnd()
{
    if (!bRoundOver) {
        CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 370.0f);
        CEngine::Instance()->BroadcastMessage(MSG_GUI_SHOW, 0);
        StartLevel();
        return;
    }
    if (EditorMode) {
        CEngine::Instance()->BroadcastMessage(STATE_EDITOR, 0);
        return;
    }
    const int32_t score = CurrentPlayer ? CurrentPlayer->GetScore() : 0;
    NewHighscoreRank = HighscoreList.FindRank(static_cast<uint32_t>(score));
    // A rank of -1 means the score has no place in the list, and then nothing is recorded.
    if (NewHighscoreRank != -1) {
        char name[PlayerProfile::NAME_SIZE] = {};
        // Copies at most NAME_SIZE - 1 characters into a zeroed buffer, so the name is terminated
        // even when the player's fills its whole array. Without a player it stays empty and the
        // score is 0.
        if (CurrentPlayer)
            for (int i = 0; i < PlayerProfile::NAME_SIZE - 1 && CurrentPlayer->szName[i]; ++i)
                name[i] = CurrentPlayer->szName[i];
        HighscoreList.RecordResult(static_cast<uint32_t>(score), CurrentLevel - 1, name);
    }
    HighscoreAfterGame = 1;
    ShowOnOverlay(STATE_HIGHSCORE);
}

bool CPlayField::IsMessageBoxActive() const { return boxBanner.IsActive() || boxPause.IsActive(); }

// Clear leaves the mode as it was, so a closed box can still say pause; IsActive has to be tested
// with it.
bool CPlayField::IsPaused() const { return boxPause.IsActive() && boxPause.IsPause(); }

bool CPlayField::HidesHud() const
{
    return (boxBanner.IsActive() && (boxBanner.IsGameOver() || boxBanner.IsAllLevelsDone())) ||
           (boxPause.IsActive() && boxPause.IsGameSaved());
}

void CPlayField::HideMessageBoxes()
{
    boxBanner.Leave();
    boxPause.Leave();
}
