// Faults of the field's rules mended here, each with the smallest board that shows it.
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace fieldtest {
namespace {

class FieldFaults : public FieldFixture {
protected:
    CPlayField& Ready(const Level& level = Level().Put(0, 0, 1))
    {
        CPlayField& f = PlayField("fault.lvl", level);
        f.boxBanner.Clear();
        return f;
    }
};

// A descent that brings a ball into the danger row in the same step in which the
// next ball's check finds it there costs one life, not two.
TEST_F(FieldFaults, ABallReachingTheDangerRowCostsOneLife)
{
    CPlayField& f = Ready(Level().Put(4, 0, 1).Put(4, 11, 2));
    player.iLives = 2;
    f.bDescending = 1;
    f.iDescentLeft = 2;
    f.fDescentTimer = 0.0099f;
    f.bNextBallPending = 1;
    Step(f);
    EXPECT_EQ(f.board.iFreeRows, 11);
    EXPECT_TRUE(f.bClearing);
    EXPECT_EQ(player.iLives, 1);
    EXPECT_EQ(listener->Count(MSG_LIFE_LOST), 1);
}

// A sweep that starts with no row above the danger row ends at once.
TEST_F(FieldFaults, SweepWithNoFreeRowEnds)
{
    CPlayField& f = Ready();
    f.board.iFreeRows = 0;
    f.bSweeping = 1;
    ASSERT_TRUE(StepUntil(f, [&] { return listener->Count(MSG_LEVEL_DONE) > 0; }, 200));
    EXPECT_TRUE(listener->awards.empty());
}

// The sweep of a full board pays 25 x (2^12 - 1) in twelve rows, and the doubling
// bonus stops at the largest value instead of wrapping round.
TEST_F(FieldFaults, RowBonusDoublesWithoutWrappingRound)
{
    CPlayField& f = Ready();
    f.bSweeping = 1;
    ASSERT_TRUE(StepUntil(f, [&] { return listener->Count(MSG_LEVEL_DONE) > 0; }, 2000));
    ASSERT_EQ(listener->awards.size(), 12u);
    EXPECT_EQ(player.iScore, 25 * 4095);

    CPlayField& g = Ready();
    listener->awards.clear();
    g.board.iRowBonus = INT32_MAX / 2 + 1;
    g.board.iFreeRows = 1;
    g.bSweeping = 1;
    ASSERT_TRUE(StepUntil(g, [&] { return g.bSweepDone != 0; }, 200));
    ASSERT_EQ(listener->awards.size(), 1u);
    EXPECT_EQ(g.board.iRowBonus, INT32_MAX);
}

// The game-saved box leads out of the game; losing the focus over it must not turn
// it into the pause box.
TEST_F(FieldFaults, NoPauseOverTheGameSavedBox)
{
    CPlayField& f = Ready();
    f.ShowGameSaved();
    f.ShowPause();  // what the game does when the window loses the focus
    EXPECT_TRUE(f.boxPause.IsGameSaved());
    EXPECT_TRUE(f.HidesHud());
    ASSERT_TRUE(StepUntil(f, [&] { return !f.IsMessageBoxActive(); }, 200));
    EXPECT_EQ(QuitAfterSave, 1);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_MAINMENU);
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_NONE);
}

// A burst interval of 0 still gives one firework burst per step, not endless ones.
TEST_F(FieldFaults, OneFireworkBurstPerStepAtMost)
{
    CPlayField& f = Ready();
    f.ShowAllLevelsDone();
    Sounds();
    for (int i = 0; i < 5; ++i) {
        f.boxBanner.fBurstInterval = 0.0f;
        Step(f);
        EXPECT_EQ(Count(Sounds(), SFX_POWERUP_EXPLOSION_SMALL), 1) << i;
    }
}

// A shot aimed at its own start point keeps the direction of the last shot.
TEST_F(FieldFaults, ShotWithoutDistanceKeepsTheLastDirection)
{
    CPlayField& f = Ready();
    const float from[3] = {320.0f, 418.0f, 0.0f};
    const float right[3] = {400.0f, 300.0f, 0.0f};
    f.FireBall(from, right);
    const float vx = f.vBallVel[0], vy = f.vBallVel[1];
    const float same[3] = {304.0f, 402.0f, 0.0f};
    f.FireBall(from, same);
    EXPECT_NEAR(f.vBallVel[0], vx, 1e-3f);
    EXPECT_NEAR(f.vBallVel[1], vy, 1e-3f);
    EXPECT_NEAR(std::hypot(f.vBallVel[0], f.vBallVel[1]), 750.0f, 1e-2f);
}

// With the grid full the shot ball falls away and the next ball still comes.
TEST_F(FieldFaults, ShotIntoAFullGridStillDealsTheNextBall)
{
    Level full;
    for (int row = 0; row < BOARD_ROWS; ++row)
        for (int col = 0; col < BOARD_COLS; ++col)
            if (!(row % 2 == 1 && row < BOARD_ROWS - 1 && col == BOARD_COLS - 1))
                full.Put(col, row, BALL_OBSTACLE);
    CPlayField& f = Ready(full);
    f.board.iFreeRows = BOARD_ROWS;  // no danger row on the grid: the turn goes on
    const float from[3] = {320.0f, 418.0f, 0.0f};
    const float up[3] = {304.0f, 0.0f, 0.0f};
    f.FireBall(from, up);
    ASSERT_TRUE(StepUntil(f, [&] { return f.bNextBallPending != 0; }, 200));
    EXPECT_EQ(f.board.fallingBalls.size(), 1u);
    ASSERT_TRUE(UntilReady(f, 200));
}

}  // namespace
}  // namespace fieldtest
