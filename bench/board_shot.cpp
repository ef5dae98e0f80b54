// Speed of the board's hardest shot and of one board update under a full particle load.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/core/CEngine.h"
#include "engine/core/Random.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/field/CPlayField.h"

namespace {

void Layout(CBallBoard& board)
{
    board.vOrigin[0] = 160.0f;
    board.vOrigin[1] = 32.0f;
    board.vCellStep[0] = 32.0f;
    board.vCellStep[1] = 32.0f;
}

// One colour fills every playable cell but (0, 1): the shot there snaps, pops all
// 125 balls and tests the connections of an empty board.
void FullBoardOfOneColour(CBallBoard& board)
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < board.Columns(r); ++c)
            board.SetCell(0, 0, c, r);
    board.SetCell(BALL_EMPTY, 0, 0, 1);
}

// Row 0 is one colour holding a full board of another: the pop of row 0 leaves 115
// balls for the connection test, and every one of them falls.
void CeilingHoldingTheBoard(CBallBoard& board)
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < board.Columns(r); ++c)
            board.SetCell(r == 0 ? 0 : 1, 0, c, r);
    board.SetCell(BALL_EMPTY, 0, 0, 1);
}

// The last step of a shot through the play field: the ball flies into the free
// cell (0, 1), lands, and the board resolves it.
void ResolveShot(benchmark::State& state, void (*setUp)(CBallBoard&))
{
    PlayerProfile player;
    CurrentPlayer = &player;
    CPlayField field;
    CBallBoard& board = field.board;
    Layout(board);
    field.ResetTurnState();
    setUp(board);
    BallCell start[BOARD_ROWS][BOARD_COLS];
    std::memcpy(start, board.cells, sizeof start);
    const float below[3] = {160.0f + 16.0f, 32.0f + 30.0f + 750.0f * CEngine::fTimeStep, 0.0f};
    const float up[3] = {below[0], 0.0f, 0.0f};
    for (auto _ : state) {
        std::memcpy(board.cells, start, sizeof start);
        board.fallingBalls.clear();
        board.bFalling = 0;
        field.iBallType = 0;
        field.bBallLoaded = 1;
        field.FireBall(CPlayField::LAUNCHER_POS, up);
        for (int i = 0; i < 3; ++i)
            field.vBallPos[i] = below[i];
        field.Update(CEngine::fTimeStep);
        benchmark::DoNotOptimize(board.fallingBalls.size());
    }
    CurrentPlayer = nullptr;
}

void BM_ShotPopsAFullBoard(benchmark::State& state) { ResolveShot(state, FullBoardOfOneColour); }
void BM_ShotDropsAFullBoard(benchmark::State& state) { ResolveShot(state, CeilingHoldingTheBoard); }

void BM_BoardUpdateWith500Particles(benchmark::State& state)
{
    CBallBoard board;
    Layout(board);
    SeedRandom(1);
    // Without decay the burst keeps all 500 alive, so every update moves all of them.
    board.burstParticles.fDecay = 0.0f;
    for (int i = 0; i < 17; ++i)
        board.EmitAtCell(i % 10, i % 12, 30);
    for (int i = 0; i < 5; ++i)
        board.AddFallingBall(1, 0, 200.0f, 40.0f, 500.0f);
    board.bFalling = 1;
    for (auto _ : state) {
        board.UpdateParticles(CEngine::fTimeStep);
        board.UpdateFallingBalls(CEngine::fTimeStep);
        board.UpdateEffects(CEngine::fTimeStep);
        benchmark::DoNotOptimize(board.burstParticles.GetLive());
    }
    state.counters["live"] = board.burstParticles.GetLive();
}

}  // namespace

BENCHMARK(BM_ShotPopsAFullBoard);
BENCHMARK(BM_ShotDropsAFullBoard);
BENCHMARK(BM_BoardUpdateWith500Particles);
