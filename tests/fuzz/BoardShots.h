#pragma once
// Shots played on a ball board the way the play field plays them, for the board's
// fuzz targets.
#include <cmath>
#include <cstdint>

#include "engine/core/CEngine.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "game/field/CFloatingTextList.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

// The play field's part in a shot, without drawing or sound.
class CQuietHost final : public CBoardHost {
public:
    void PlayPowerupSound(int) override {}
    void ShowCombo(float, float) override {}
    CFloatingTextList* FloatingTexts() override { return &texts; }
    void PlaySound(CSoundEffect&) override {}
    void BroadcastMessage(int, intptr_t) override {}

    CFloatingTextList texts;
};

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

// Fires from the launcher at an angle between 10 and 170 degrees, flies with the
// walls' bounces and lands as the play field does; every shot reaches the board.
inline void PlayShot(CBallBoard& board, uint8_t aim, uint8_t ball)
{
    const float step = CEngine::fTimeStep;
    const int type = ball % 9 == 8 ? BALL_MULTICOLOUR : ball % 9;
    const float angle = (10.0f + 160.0f * static_cast<float>(aim) / 255.0f) * 3.14159265f / 180.0f;
    float pos[3] = {320.0f - 16.0f, 440.0f - 16.0f, 0.0f};
    float vel[3] = {750.0f * std::cos(angle), -750.0f * std::sin(angle), 0.0f};
    for (int i = 0; i < 5000; ++i) {
        for (int k = 0; k < 3; ++k)
            pos[k] += vel[k] * step;
        if (pos[0] >= 453.0f)
            vel[0] = -vel[0];
        if (pos[0] <= 155.0f)
            vel[0] = -vel[0];
        int col = 0, row = 0;
        if (!board.HitTest(pos, col, row))
            continue;
        if (col < 0 || row < 0) {
            board.DropShotBall(pos, type, 0);
        } else {
            Check(board.IsPlayable(col, row) && board.cells[row][col].IsEmpty());
            if (!board.LandNextToSpecials(col, row, type, 0)) {
                board.SetCell(type, 0, col, row);
                board.ResolveMatch(type, 0, col, row);
            }
        }
        Settle(board);
        CheckCells(board);
        return;
    }
    Check(false);
}

}  // namespace fuzz
