// The board's descent, the warning before it, the idle countdown and the lost life.
#include <cmath>

#include "engine/core/CEngine.h"
#include "engine/core/Random.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/data/CLanguage.h"
#include "game/data/TextIds.h"
#include "game/field/CPlayField.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"

namespace {

constexpr float SHAKE_PERIOD = 0.08f;
constexpr float SHAKE_SOUND_PERIOD = 1.5f;
constexpr float DESCENT_PERIOD = 0.01f;
constexpr int DESCENT_STEP = 2;
constexpr float CLEAR_PERIOD = 0.025f;
constexpr float CLEAR_SOUND_GAP = 0.1f;

bool RowHoldsBall(const CBallBoard& board, int row)
{
    for (int c = 0; c < BOARD_COLS; ++c)
        if (!board.Cell(c, row)->IsEmpty())
            return true;
    return false;
}

// Half away from zero, then truncated.
float RoundAway(float x) { return std::trunc(x > 0.0f ? x + 0.5f : x - 0.5f); }

}  // namespace

void CPlayField::CheckDangerRow()
{
    // The order matters: a ball in the danger row costs a life at once, and neither descent nor
    // warning is started then.
    if (RowHoldsBall(board, board.iFreeRows)) {
        LoseLife();
        return;
    }
    if (moveDownCounter.bLimitReached) {
        StartMoveDown();
    } else if (moveDownCounter.Remaining() == 1) {
        // One shot is left. With a limit of 8, the check after shot 7 starts the warning and the
        // one after shot 8 the descent.
        bWarning = 1;
        SFX_SHAKE_LEVEL.Play();
        fShakeTimer = 0.0f;
        fShakeSoundTimer = 0.0f;
        fShakeX = 0.0f;
        fShakeY = 0.0f;
    }
}

void CPlayField::WarningShake(float dt)
{
    fShakeTimer += dt;
    if (fShakeTimer > SHAKE_PERIOD) {
        // Subtracting the period instead of zeroing the timer keeps the left-over time, so the
        // average rate holds.
        fShakeTimer -= SHAKE_PERIOD;
        const float s = fShakeSoundTimer;
        // The range drifts as the sound timer s grows: at s = 0 the offset is 0 to 2 pixels, at s
        // = 1.5 it is -1 or 0. It starts over with each repeat of the sound.
        fShakeX = RoundAway(static_cast<float>(Random()) / (32767.0f / (2.0f - s - 0.01f)) - 0.5f * s);
        fShakeY = RoundAway(static_cast<float>(Random()) / (32767.0f / (2.0f - s - 0.01f)) - 0.5f * s);
    }
    fShakeSoundTimer += dt;
    if (fShakeSoundTimer > SHAKE_SOUND_PERIOD) {
        fShakeSoundTimer -= SHAKE_SOUND_PERIOD;
        SFX_SHAKE_LEVEL.Play();
    }
}

void CPlayField::IdleCountdown(float dt)
{
    // fIdleTime has two meanings: it counts up while waiting for a shot, and once bCountdown is
    // set it counts down the current one-second beat.
    if (bCountdown) {
        fIdleTime -= dt;
        if (fIdleTime < 0.0f) {
            fIdleTime += 1.0f;
            --iCountdownBeats;
            if (iCountdownBeats <= 0) {
                StartMoveDown();
                bCountdown = 0;
            } else {
                SFX_COUNTDOWN.Play();
            }
        }
        return;
    }
    fIdleTime += dt;
    if (GetShotTimeLimit() < fIdleTime) {
        SFX_COUNTDOWN.Play();
        fIdleTime = 1.0f;
        bCountdown = 1;
        // Five beats of one second: a sound now and after each of the first four, then the descent
        // in place of a sixth.
        iCountdownBeats = 5;
    }
}

void CPlayField::StartMoveDown()
{
    bWarning = 0;
    // A descent forced by idling clears the shot count as well, so the player gets the full number
    // of shots again.
    moveDownCounter.Reset();
    bDescending = 1;
    // One row's height, which MoveDownStep works off in small steps.
    iDescentLeft = static_cast<int32_t>(CBallBoard::ROW_HEIGHT);
    fDescentTimer = 0.0f;
}

void CPlayField::MoveDownStep(float dt)
{
    if (!bDescending)
        return;
    fDescentTimer += dt;
    if (!(fDescentTimer > DESCENT_PERIOD))
        return;
    // At most one 2-pixel step per call; time beyond the period carries over to the next.
    fDescentTimer -= DESCENT_PERIOD;
    board.vOrigin[1] += static_cast<float>(DESCENT_STEP);
    iDescentPixels += DESCENT_STEP;
    FitDarkPanel();
    sprCeilingEdge.MoveBy(0.0f, static_cast<float>(DESCENT_STEP));
    sprCeilingFill.SetPosition(157.0f, 0.0f);
    // The fill reaches from the top to the ceiling edge, so it is sized after the edge has moved.
    sprCeilingFill.SetSize(326.0f, std::trunc(sprCeilingEdge.GetY()));
    iDescentLeft -= DESCENT_STEP;
    if (iDescentLeft > 0)
        return;
    bDescending = 0;
    // The board now sits one row lower, so the danger row is one index less. Going from 12 to 11,
    // a ball in row 11 that was still allowed before costs a life.
    --board.iFreeRows;
    SFX_MOVE_LEVEL_DOWN.Play();
    if (RowHoldsBall(board, board.iFreeRows))
        LoseLife();
}

void CPlayField::LoseLife()
{
    // A descent and the next ball's check can both find the same ball in the danger
    // row within one step: the life is taken once.
    if (bClearing)
        return;
    board.iClearCol = 0;
    board.iClearRow = 0;
    board.fClearTimer = 0.0f;
    // Starts above the sound gap so that the first ball cleared is heard.
    board.fClearSoundTimer = 1.0f;
    if (CurrentPlayer)
        --CurrentPlayer->iLives;
    // Lives may drop to 0 and play goes on; the game is over below 0. The end timer of -1 finishes
    // as soon as the board is empty, while the 0.5 of a lost game adds a short wait.
    if (CurrentPlayer && CurrentPlayer->iLives >= 0) {
        fClearingEndTimer = -1.0f;
        bClearing = 1;
        CEngine::Instance()->BroadcastMessage(MSG_LIFE_LOST, 0);
    } else {
        fClearingEndTimer = 0.5f;
        bClearing = 1;
        bRoundOver = 1;
    }
}

void CPlayField::ClearingStep(float dt)
{
    if (board.iClearRow < BOARD_ROWS) {
        board.fClearSoundTimer += dt;
        board.fClearTimer += dt;
        if (board.fClearTimer < CLEAR_PERIOD)
            return;
        board.fClearTimer -= CLEAR_PERIOD;
        // Resumes at the cell cleared last, which is empty by now and gets skipped. Only this
        // first row starts at the saved column; the loop sets col to 0 for the rows after it.
        int col = board.iClearCol < 0 || board.iClearCol >= BOARD_COLS ? 0 : board.iClearCol;
        for (int row = board.iClearRow < 0 ? 0 : board.iClearRow; row < BOARD_ROWS; ++row, col = 0) {
            for (; col < BOARD_COLS; ++col) {
                if (board.cells[row][col].IsEmpty())
                    continue;
                board.SetCell(BALL_EMPTY, 0, col, row);
                board.EmitAtCell(col, row, 30);
                // Balls go every 0.025 seconds, so without this gap the explosion sounds would
                // pile up.
                if (board.fClearSoundTimer > CLEAR_SOUND_GAP) {
                    SFX_POWERUP_EXPLOSION_SMALL.Play();
                    board.fClearSoundTimer = 0.0f;
                }
                board.iClearCol = col;
                board.iClearRow = row;
                // One ball per period; empty cells are passed over without costing time.
                return;
            }
        }
        board.iClearCol = 0;
        // Marks the board as done, so later steps skip the search and only run the end timer.
        board.iClearRow = BOARD_ROWS;
    }
    fClearingEndTimer -= dt;
    if (!(fClearingEndTimer < 0.0f))
        return;
    bClearing = 0;
    if (CurrentPlayer && CurrentPlayer->iLives < 0) {
        SFX_GAME_OVER.Play();
        boxBanner.Clear();
        boxBanner.AddLine(Language.GetText(TXT_GAME_OVER), 210);
        // bRoundOver is already set by LoseLife, so closing this box takes OnRoundEnd past the
        // level start.
        boxBanner.SetMode(CUTSCENE_GAME_OVER);
    } else {
        CEngine::Instance()->BroadcastMessage(MSG_RESTART_LEVEL, 0);
    }
}
