#pragma once
// Shots played through the play field, and checks of the board, for the board's
// fuzz targets.
#include <cmath>
#include <cstdint>

#include "engine/core/CEngine.h"
#include "game/field/CBallBoard.h"
#include "game/field/CPlayField.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

inline void CheckGrid(const CBallBoard& board, const BallCell grid[BOARD_ROWS][BOARD_COLS])
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const BallCell& cell = grid[r][c];
            Check(cell.type >= BALL_EMPTY && cell.type <= BALL_TYPE_LAST);
            Check(cell.frame >= 0 && cell.frame < BALL_FRAMES);
            Check(board.IsPlayable(c, r) || cell.IsEmpty());
        }
}

// The ball cells also keep no frame in an empty cell.
inline void CheckCells(const CBallBoard& board)
{
    CheckGrid(board, board.cells);
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            Check(!board.cells[r][c].IsEmpty() || board.cells[r][c].frame == 0);
}

// Runs the effects and the falling balls to their end, as the play field's fixed steps
// do; whatever a file held, they always end.
inline void Settle(CBallBoard& board)
{
    const float step = CEngine::fTimeStep;
    for (int i = 0; i < 20000; ++i) {
        const BoardActivity effects = board.UpdateEffects(step);
        const BoardActivity falling = board.UpdateFallingBalls(step);
        board.UpdateParticles(step);
        if (effects != BOARD_BUSY && falling != BOARD_BUSY)
            return;
    }
    Check(false);
}

// A field laid out as play lays it out, without pictures.
inline void LayOut(CPlayField& field)
{
    for (int i = 0; i < 3; ++i)
        field.board.vOrigin[i] = CBallBoard::LEVEL_ORIGIN[i];
    field.board.vCellStep[0] = 32.0f;
    field.board.vCellStep[1] = 32.0f;
    field.ResetTurnState();
}

// Fires the given ball from the launcher at an angle between 10 and 170 degrees with
// the field's own shot, then runs the field's fixed steps until the turn has played
// out: the next ball is ready, or the level or the life has ended.
inline void PlayShot(CPlayField& field, uint8_t aim, uint8_t ball)
{
    const float step = CEngine::fTimeStep;
    field.iBallType = ball % 9 == 8 ? BALL_MULTICOLOUR : ball % 9;
    field.iBallFrame = 0;
    field.bBallLoaded = 1;
    const float angle = (10.0f + 160.0f * static_cast<float>(aim) / 255.0f) * 3.14159265f / 180.0f;
    const float* from = CPlayField::LAUNCHER_POS;
    const float to[3] = {from[0] - 16.0f + 100.0f * std::cos(angle), from[1] - 16.0f - 100.0f * std::sin(angle), 0.0f};
    field.FireBall(from, to);
    for (int i = 0; i < 20000; ++i) {
        field.Update(step);
        CheckCells(field.board);
        const bool turnOver = !field.bFlying && !field.board.bEffects && !field.board.bFalling &&
                              !field.bClearing && !field.bNextBallPending && !field.bShotLanded;
        if (turnOver || field.bSweeping || field.IsMessageBoxActive())
            return;
    }
    Check(false);
}

}  // namespace fuzz
