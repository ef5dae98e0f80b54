/*
 * Checks the special balls of the board: arrows that sweep a row, explosions, the colour change
 * and the flight of the multicoloured ball. A test places balls, starts an effect through
 * ApplyPowerup or by landing a shot with LandNextToSpecials, then calls UpdateEffects with the
 * fixed step until it returns BOARD_JUST_ENDED. The expected step numbers come mostly from
 * FiringSteps, which repeats the timer arithmetic in the same float type. Board, player and host
 * come from BoardFixture; the host records sounds, messages, powerups and combo positions for the
 * checks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "BoardTestSupport.h"
#include "engine/core/CEngine.h"
#include "game/data/SoundEvents.h"
#include "game/state/StateIds.h"

namespace {

constexpr float DT = CEngine::fTimeStep;

// The steps (counted from 1) in which an accumulator of the fixed step passes its
// period, the way every game timer runs: add the step, lose one period when past it.
std::vector<int> FiringSteps(float period, int count)
{
    // The sums are replayed instead of computing period / DT: the test is "greater than", so float
    // rounding decides whether a period that is a whole number of steps fires on that step or one
    // later.
    std::vector<int> steps;
    float timer = 0.0f;
    for (int step = 1; static_cast<int>(steps.size()) < count; ++step) {
        timer += DT;
        if (timer > period) {
            // Only one period is taken off, so the overshoot carries into the next one and the
            // gaps between firings may differ by a step.
            timer -= period;
            steps.push_back(step);
        }
    }
    return steps;
}

class SpecialBalls : public ::testing::Test, public BoardFixture {
protected:
    // Gives the balls of row 1 something to hang from. Without it they would count as floating,
    // and a cell could become empty by falling instead of by the sweep under test.
    void CeilingOfObstacles()
    {
        for (int c = 0; c < BOARD_COLS; ++c)
            board.SetCell(BALL_OBSTACLE, 0, c, 0);
    }
    // Runs the effect step until the effects end; the step of the end, or -1.
    int RunUntilEnd(int limit = 2000)
    {
        // Counts from its own first call, so a test that has already stepped the board must add
        // those steps to the result.
        for (int step = 1; step <= limit; ++step)
            if (board.UpdateEffects(DT) == BOARD_JUST_ENDED)
                return step;
        return -1;
    }
};

TEST_F(SpecialBalls, LeftArrowSweepsOneCellEveryTenthOfASecond)
{
    CeilingOfObstacles();
    Place({{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 1, BALL_ARROW_LEFT}});
    board.ApplyPowerup(CellEvent{5, 1, BALL_ARROW_LEFT, 0}, 6);
    EXPECT_TRUE(board.cells[1][5].IsEmpty());
    EXPECT_TRUE(board.bArrowLeft);
    // The arrow's own cell is emptied at once, and the sweep starts one column further left.
    EXPECT_EQ(board.iEffectCol, 4);

    const std::vector<int> fire = FiringSteps(0.1f, 5);
    // Holds the step in which a column was first seen empty; -1 means not yet, and stays there to
    // fail the comparison if the sweep misses the column.
    std::vector<int> cleared(5, -1);
    int ended = -1;
    float expectedX = board.fArrowX;
    // Five steps more than needed, so an end that comes slightly late is reported with its step
    // number instead of as -1.
    for (int step = 1; step <= fire.back() + 5 && ended < 0; ++step) {
        if (board.UpdateEffects(DT) == BOARD_JUST_ENDED)
            ended = step;
        // The arrow's image travels 320 pixels per second while it sweeps.
        expectedX -= 320.0f * DT;
        // The step that ends the sweep also drops the flag, so the image position is compared only
        // while the sweep still runs.
        if (board.bArrowLeft) {
            EXPECT_FLOAT_EQ(board.fArrowX, expectedX) << step;
        }
        for (int c = 0; c < 5; ++c)
            if (cleared[c] < 0 && board.cells[1][c].IsEmpty())
                cleared[c] = step;
    }
    // The first firing clears column 4 and the fifth column 0: for k = 1, cleared[3] must equal
    // fire[1].
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(cleared[4 - k], fire[k]) << "column " << 4 - k;
    // The effect ends in the very step that clears column 0, without waiting another period.
    EXPECT_EQ(ended, fire.back());
    EXPECT_FALSE(board.bArrowLeft);
    EXPECT_FALSE(board.bEffects);
    EXPECT_EQ(host.CountSound(SFX_POWERUP_ARROW_EACH_BALL_HIT), 5);
}

TEST_F(SpecialBalls, LeftArrowInColumnZeroEndsAtOnceAndReleases)
{
    // Column 0 leaves nothing to sweep. The ball at (1, 2) is held only by the arrow's cell, so it
    // falls once that is emptied; it alone counts as removed, not the arrow.
    Place({{0, 2, BALL_ARROW_LEFT}, {1, 2, 3}});
    board.ApplyPowerup(CellEvent{0, 2, BALL_ARROW_LEFT, 0}, 1);
    EXPECT_FALSE(board.bArrowLeft);
    EXPECT_EQ(BallCount(), 0);
    EXPECT_EQ(player.iBallsRemoved, 1);
    // The effect flag outlives ApplyPowerup, so the end is still reported through the next effect
    // step.
    EXPECT_EQ(board.UpdateEffects(DT), BOARD_JUST_ENDED);
}

TEST_F(SpecialBalls, ExplosionBlowsTheNeighboursAwayInNeighbourOrder)
{
    // up-left, up-right, down-left, down-right, left, right of (4, 2)
    const int around[6][2] = {{3, 1}, {4, 1}, {3, 3}, {4, 3}, {3, 2}, {5, 2}};
    // Neighbour i gets type i, so its index is both its colour and its place in the expected
    // order.
    for (int i = 0; i < 6; ++i)
        board.SetCell(i, 0, around[i][0], around[i][1]);
    board.SetCell(BALL_EXPLOSION, 0, 4, 2);
    board.ApplyPowerup(CellEvent{4, 2, BALL_EXPLOSION, 0}, 0);
    EXPECT_TRUE(board.cells[2][4].IsEmpty());
    EXPECT_EQ(board.explosionQueue.size(), 6u);
    EXPECT_EQ(board.iEffectCol, 4);
    // The score is shown two rows below the explosion: 2 + 2 = 4.
    EXPECT_EQ(board.iEffectRow, 4);

    const std::vector<int> fire = FiringSteps(0.05f, 6);
    int ended = -1;
    for (int step = 1; step <= fire.back() && ended < 0; ++step) {
        if (board.UpdateEffects(DT) == BOARD_JUST_ENDED)
            ended = step;
        // The number of empty cells must equal the number of firings so far. None of these balls
        // is held by the ceiling, so the count would also jump ahead if floating balls were
        // released while the queue still runs.
        int gone = 0;
        for (int i = 0; i < 6; ++i)
            gone += board.cells[around[i][1]][around[i][0]].IsEmpty() ? 1 : 0;
        int expected = 0;
        for (int f : fire)
            expected += f <= step ? 1 : 0;
        ASSERT_EQ(gone, expected) << "step " << step;
        // With the count already matched, finding the first `expected` cells empty proves that
        // exactly these are gone, and so proves the order.
        for (int i = 0; i < expected; ++i)
            EXPECT_TRUE(board.cells[around[i][1]][around[i][0]].IsEmpty()) << "in order " << i;
    }
    EXPECT_EQ(ended, fire.back());
    EXPECT_EQ(host.CountSound(SFX_POWERUP_EXPLOSION_SMALL), 6);
}

TEST_F(SpecialBalls, ColourChangeLandingRecoloursEvenAnObstacle)
{
    Place({{3, 2, BALL_OBSTACLE}, {5, 2, 5}, {4, 2, BALL_CHANGE_COLOUR}});
    // The shot of type 2 lands at (4, 3), which touches the special ball at (4, 2). True means
    // that a special ball was set off.
    ASSERT_TRUE(board.LandNextToSpecials(4, 3, 2, 0));
    EXPECT_EQ(host.CountSound(SFX_BALL_STICK), 1);
    EXPECT_EQ(host.powerups, std::vector<int>{BALL_CHANGE_COLOUR});
    for (auto [c, r] : {std::pair{4, 2}, {3, 2}, {5, 2}, {4, 3}})
        EXPECT_EQ(board.cells[r][c], (BallCell{2, 0})) << c << "," << r;
    EXPECT_EQ(board.colourMarks.size(), 3u);  // the neighbours, not the special cell
    EXPECT_EQ(player.iScore, 250);
    EXPECT_EQ(player.iComboChain, 0);
    EXPECT_EQ(Stats.iHits, 1);
    EXPECT_EQ(host.texts.GetActiveCount(), 1);
    // The combo is shown at the centre of the special ball, not of the landing cell; for row 2
    // that is y = 32 + 28 * 2 + 14 = 102.
    float x = 0, y = 0;
    board.CellCentre(4, 2, x, y);
    ASSERT_EQ(host.combos.size(), 1u);
    EXPECT_FLOAT_EQ(host.combos[0].first, x);
    EXPECT_FLOAT_EQ(host.combos[0].second, y);

    // The marks last for one period of half a second, and their end is the end of the effect.
    EXPECT_EQ(RunUntilEnd(), FiringSteps(0.5f, 1)[0]);
    EXPECT_TRUE(board.colourMarks.empty());
}

TEST_F(SpecialBalls, OrdinaryLandingBesideAnObstaclePlaysTheObstacleSound)
{
    Place({{3, 0, BALL_OBSTACLE}});
    // False tells the caller that no special ball was touched. The obstacle sound takes the place
    // of the sticking sound instead of joining it.
    EXPECT_FALSE(board.LandNextToSpecials(4, 0, 1, 0));
    EXPECT_EQ(host.CountSound(SFX_BALL_HIT_OBSTACLE), 1);
    EXPECT_EQ(host.CountSound(SFX_BALL_STICK), 0);
    EXPECT_FALSE(board.bEffects);
}

TEST_F(SpecialBalls, MulticolouredBallFliesBackToTheLauncher)
{
    Place({{4, 2, BALL_MULTICOLOUR}});
    board.ApplyPowerup(CellEvent{4, 2, BALL_MULTICOLOUR, 0}, 3);
    EXPECT_TRUE(board.bJokerFlight);
    EXPECT_TRUE(board.cells[2][4].IsEmpty());
    // Only the length of the velocity is checked here; the direction shows in the arrival time
    // below.
    const float speed = std::hypot(board.vJokerVel[0], board.vJokerVel[1]);
    EXPECT_NEAR(speed, 500.0f, 0.01f);

    // From (288, 88) to (304, 404) at 500 pixels per second, arriving within 4.5 pixels.
    const float distance = std::hypot(304.0f - 288.0f, 404.0f - 88.0f);
    // The way is 16 pixels across and 316 down, about 316.4 in all or 0.633 seconds. Arriving up
    // to 4.5 pixels early shortens it by about 0.009 seconds, which the tolerance of two steps
    // absorbs.
    const int ended = RunUntilEnd();
    EXPECT_NEAR(ended, distance / (500.0f * DT), 2.0);
    EXPECT_FALSE(board.bJokerFlight);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], (std::pair<int, intptr_t>{MSG_JOKER_ARRIVED, 0}));
    EXPECT_EQ(host.CountSound(SFX_POWERUP_MULTICOLORBALL_ARRIVED), 1);
}

TEST_F(SpecialBalls, TwoArrowsFromOneLandingBothSweepAndEnd)
{
    CeilingOfObstacles();
    Place({{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, BALL_ARROW_LEFT}, {5, 1, BALL_ARROW_RIGHT},
           {6, 1, 3}, {7, 1, 4}, {8, 1, 5}});
    // The shot lands between the two arrows and under two obstacles, yet the obstacle sound plays
    // once. The score is 250 for each arrow.
    ASSERT_TRUE(board.LandNextToSpecials(4, 1, 6, 0));
    EXPECT_EQ(host.CountSound(SFX_BALL_HIT_OBSTACLE), 1);
    EXPECT_EQ(host.powerups, (std::vector<int>{BALL_ARROW_LEFT, BALL_ARROW_RIGHT}));
    EXPECT_EQ(player.iScore, 500);
    EXPECT_EQ(host.texts.GetActiveCount(), 2);
    EXPECT_TRUE(board.cells[1][4].IsEmpty());  // the shot was used up
    EXPECT_TRUE(board.bArrowLeft);
    EXPECT_TRUE(board.bArrowRight);

    // The left sweep needs three firings for columns 2, 1 and 0, the right one four for columns 6
    // to 9, so the fourth firing ends the effects.
    const std::vector<int> fire = FiringSteps(0.1f, 4);
    // Stops at the first firing, where both sweeps must have cleared exactly one cell.
    for (int step = 1; step <= fire[0]; ++step)
        board.UpdateEffects(DT);
    EXPECT_TRUE(board.cells[1][2].IsEmpty());
    EXPECT_TRUE(board.cells[1][6].IsEmpty());
    EXPECT_FALSE(board.cells[1][1].IsEmpty());
    EXPECT_FALSE(board.cells[1][7].IsEmpty());

    // The right sweep also visits the empty tenth cell before it leaves the row.
    EXPECT_EQ(fire[0] + RunUntilEnd(), fire[3]);
    for (int c = 0; c < BOARD_COLS; ++c)
        EXPECT_TRUE(board.cells[1][c].IsEmpty()) << c;
    EXPECT_FALSE(board.bArrowLeft || board.bArrowRight || board.bEffects);
}

TEST_F(SpecialBalls, TwoLeftArrowsFromOneLandingEachSweepTheirOwnRow)
{
    // Left arrows up-left (3, 1) and down-left (3, 3) of the landing cell (4, 2); the
    // balls of row 1 hang from the ceiling, those of rows 2 and 3 from row 1.
    CeilingOfObstacles();
    Place({{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, BALL_ARROW_LEFT},
           {0, 2, 3}, {1, 2, 3}, {2, 2, 3},
           {0, 3, 4}, {1, 3, 5}, {2, 3, 6}, {3, 3, BALL_ARROW_LEFT}});
    ASSERT_TRUE(board.LandNextToSpecials(4, 2, 6, 0));
    EXPECT_EQ(host.powerups, (std::vector<int>{BALL_ARROW_LEFT, BALL_ARROW_LEFT}));
    EXPECT_TRUE(board.bArrowLeft);

    // Three firings are enough, since both sweeps run side by side over columns 2, 1 and 0.
    const std::vector<int> fire = FiringSteps(0.1f, 3);
    for (int step = 1; step <= fire[0]; ++step)
        board.UpdateEffects(DT);
    EXPECT_TRUE(board.cells[1][2].IsEmpty());
    EXPECT_TRUE(board.cells[3][2].IsEmpty());
    EXPECT_FALSE(board.cells[1][1].IsEmpty());
    EXPECT_FALSE(board.cells[3][1].IsEmpty());

    // Both rows are swept to their ends: the visit of column 0 releases nothing, so the
    // lower sweep still finds (0, 3), and row 2 falls when the effects end.
    EXPECT_EQ(fire[0] + RunUntilEnd(), fire[2]);
    for (int r : {1, 2, 3})
        for (int c = 0; c < BOARD_COLS; ++c)
            EXPECT_TRUE(board.cells[r][c].IsEmpty()) << c << "," << r;
    // Three hits in each of the two swept rows. The removed count holds only the three balls of
    // row 2 that fell, not the swept ones.
    EXPECT_EQ(host.CountSound(SFX_POWERUP_ARROW_EACH_BALL_HIT), 6);
    EXPECT_EQ(player.iBallsRemoved, 3);
    EXPECT_FALSE(board.bArrowLeft || board.bEffects);
}

TEST_F(SpecialBalls, ExplosionDuringASweepLeavesTheSweepInItsRow)
{
    CeilingOfObstacles();
    for (int c = 0; c < 8; ++c)
        board.SetCell(c % 8, 0, c, 1);
    board.ApplyPowerup(CellEvent{8, 1, BALL_ARROW_LEFT, 0}, 0);
    // Lets the sweep get under way, so that the explosion starts while the arrow is partway along
    // row 1.
    for (int step = 0; step < 20; ++step)
        board.UpdateEffects(DT);
    // An explosion at the bottom: its score shows below the grid, at row 13.
    Place({{4, 11, 1}, {4, 12, 2}});
    board.SetCell(BALL_EXPLOSION, 0, 5, 11);
    board.ApplyPowerup(CellEvent{5, 11, BALL_EXPLOSION, 0}, 0);
    // Again two rows below, 11 + 2 = 13. The explosion has now overwritten the effect cell, so a
    // sweep that took its row from there would leave row 1.
    EXPECT_EQ(board.iEffectRow, 13);
    float x = 0, y = 0;
    board.CellCentre(board.iEffectCol, board.iEffectRow, x, y);
    EXPECT_FLOAT_EQ(y, 32 + 28 * 13 + 14);

    EXPECT_GT(RunUntilEnd(), 0);
    // An empty row 1 shows that the sweep kept its own row to the end.
    for (int c = 0; c < BOARD_COLS; ++c)
        EXPECT_TRUE(board.cells[1][c].IsEmpty()) << c;
    EXPECT_TRUE(board.cells[11][4].IsEmpty());
    EXPECT_EQ(board.cells[0][0].type, BALL_OBSTACLE);  // nothing landed on cell (0, 0)
}

TEST_F(SpecialBalls, SweepRestoredFromTheSavedFlagsEnds)
{
    struct Case {
        uint8_t left, right;
        int col, row;
        float timer;
    };
    // The first three are plausible states. The others hold columns and rows outside the grid and
    // timers that cannot count normally: a NaN is never greater than the period, and taking 0.1
    // from 1e30f leaves it unchanged.
    const Case cases[] = {
        {1, 0, 3, 1, 0.05f},
        {0, 1, 3, 1, 0.0f},
        {1, 1, 4, 6, 0.02f},
        {1, 1, INT_MIN, INT_MAX, std::nanf("")},
        {0, 1, INT_MAX, -7, 1e30f},
    };
    for (const Case& k : cases) {
        CBallBoard fresh;
        for (int c = 0; c < BOARD_COLS; ++c)
            fresh.SetCell(BALL_OBSTACLE, 0, c, 0);
        // The fields are set by hand, as after loading, so ApplyPowerup has not prepared this
        // sweep. UpdateEffects must bring it to an end from these values alone.
        fresh.bEffects = 1;
        fresh.bArrowLeft = k.left;
        fresh.bArrowRight = k.right;
        fresh.iEffectCol = k.col;
        fresh.iEffectRow = k.row;
        fresh.fArrowTimer = k.timer;
        int ended = -1;
        for (int step = 1; step <= 2000 && ended < 0; ++step)
            if (fresh.UpdateEffects(DT) == BOARD_JUST_ENDED)
                ended = step;
        EXPECT_GT(ended, 0) << k.col << "," << k.row;
        // A column or row outside the grid must not be turned into cell (0, 0).
        EXPECT_EQ(fresh.cells[0][0].type, BALL_OBSTACLE);
    }
}

TEST_F(SpecialBalls, EffectFlagWithNothingLeftEndsInOneStep)
{
    board.bEffects = 1;
    // A NaN fails every ordered comparison, so a flash timer with this value must not keep the
    // effects alive. The second call shows that the end is reported once.
    board.fFlashTimer = std::nanf("");
    EXPECT_EQ(board.UpdateEffects(DT), BOARD_JUST_ENDED);
    EXPECT_EQ(board.UpdateEffects(DT), BOARD_IDLE);
}

}  // namespace
