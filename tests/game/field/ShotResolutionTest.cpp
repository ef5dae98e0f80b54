#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "game/data/SoundEvents.h"

namespace {

class ShotResolution : public ::testing::Test, public BoardFixture {
protected:
    // A ball position given relative to the board origin.
    bool Snap(float rx, float ry, int& col, int& row)
    {
        const float pos[3] = {160 + rx, 32 + ry, 0};
        return board.SnapBall(pos, col, row);
    }
    void FillPlayable()
    {
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < board.Columns(r); ++c)
                board.SetCell(BALL_OBSTACLE, 0, c, r);
    }
};

TEST_F(ShotResolution, SnapBallRanking)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<int, int, int>> balls;
        float rx, ry;
        int col, row;
    };
    const std::vector<Case> cases = {
        {"above the top on an empty board: the ceiling holds", {}, 96, -5, 3, 0},
        {"equal distance and kind: the estimated cell before its left neighbour", {}, 80, 0, 3, 0},
        // (5, 4) lies beside a ball and nearer; (5, 3) and (4, 3) hang under (5, 2) at equal
        // distance, and (5, 3) comes first in the candidate order.
        {"held from above beats beside, whatever the distance",
         {{4, 4, 1}, {5, 2, 1}},
         160,
         100,
         5,
         3},
        // (5, 4) lies beside (4, 4) and nearer; (4, 3) rests on it.
        {"resting on a ball below beats beside", {{4, 4, 1}}, 160, 100, 4, 3},
    };
    for (const Case& k : cases) {
        board.ClearCells();
        for (const auto& [c, r, t] : k.balls)
            board.SetCell(t, 0, c, r);
        int col = -1, row = -1;
        ASSERT_TRUE(Snap(k.rx, k.ry, col, row)) << k.what;
        EXPECT_EQ(col, k.col) << k.what;
        EXPECT_EQ(row, k.row) << k.what;
    }
}

TEST_F(ShotResolution, TheTenthCellOfAShiftedRowIsNeverChosen)
{
    // Of the candidates in reach only the invisible (9, 1) is free; the nearest free
    // playable cell takes the ball instead.
    Place({{9, 2, 3}});
    int col = -1, row = -1;
    ASSERT_TRUE(Snap(296, 44, col, row));
    EXPECT_EQ(col, 8);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(board.cells[1][9].IsEmpty());
}

TEST_F(ShotResolution, ContactWithoutACellNamesNoCell)
{
    FillPlayable();
    const float pos[3] = {200, 20, 0};
    int col = 0, row = 0;
    EXPECT_FALSE(board.SnapBall(pos, col, row));
    ASSERT_TRUE(board.HitTest(pos, col, row));
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    // The shot then falls away instead of landing.
    board.DropShotBall(pos, 2, 0);
    EXPECT_EQ(board.fallingBalls.size(), 1u);
    EXPECT_TRUE(board.bFalling);
}

TEST_F(ShotResolution, HitTestContactLimit)
{
    Place({{2, 0, 1}});
    // 20^2 + 20^2 = 800 touches; one pixel further does not.
    const float touching[3] = {160 + 64 + 20, 32 + 20, 0};
    const float apart[3] = {160 + 64 + 21, 32 + 20, 0};
    int col = -1, row = -1;
    EXPECT_TRUE(board.HitTest(touching, col, row));
    EXPECT_FALSE(board.HitTest(apart, col, row));
}

TEST_F(ShotResolution, ThreeOfAKindPopAndTwoStay)
{
    Place({{0, 0, 2}, {1, 0, 2}});
    board.SetCell(2, 0, 2, 0);
    board.ResolveMatch(2, 0, 2, 0);
    EXPECT_EQ(BallCount(), 0);
    EXPECT_EQ(player.iBallsRemoved, 3);
    EXPECT_EQ(player.iComboChain, 1);
    EXPECT_EQ(Stats.iCombos, 1);
    EXPECT_EQ(board.fallingBalls.size(), 3u);
    EXPECT_EQ(host.CountSound(SFX_BALL_REMOVE), 1);

    board.fallingBalls.clear();
    Place({{5, 0, 4}});
    board.SetCell(4, 0, 6, 0);
    board.ResolveMatch(4, 0, 6, 0);
    EXPECT_EQ(BallCount(), 2);
    EXPECT_EQ(player.iBallsRemoved, 0);
    EXPECT_EQ(player.iComboChain, 0);
    EXPECT_TRUE(board.fallingBalls.empty());
}

TEST_F(ShotResolution, EqualTypeWithAnotherFrameNeverMatches)
{
    board.SetCell(3, 1, 0, 0);
    board.SetCell(3, 1, 1, 0);
    board.SetCell(3, 0, 2, 0);
    board.ResolveMatch(3, 0, 2, 0);
    EXPECT_EQ(BallCount(), 3);
    EXPECT_EQ(player.iComboChain, 0);
}

TEST_F(ShotResolution, MulticolouredBallTakesEveryTouchingGroup)
{
    // red red JOKER blue blue, and a green one under the joker
    Place({{0, 0, 0}, {1, 0, 0}, {3, 0, 1}, {4, 0, 1}, {1, 1, 5}, {7, 0, 6}});
    board.SetCell(BALL_MULTICOLOUR, 0, 2, 0);
    board.ResolveMatch(BALL_MULTICOLOUR, 0, 2, 0);
    EXPECT_EQ(player.iBallsRemoved, 6);
    EXPECT_EQ(BallCount(), 1);  // the unrelated ball at (7, 0)
    EXPECT_EQ(host.CountSound(SFX_BALL_REMOVE_MULTIBALL), 1);
    // Each popped ball trails sparks from an emitter of its own.
    EXPECT_EQ(board.emitters.size(), 6u);
    EXPECT_EQ(board.sparkParticles.GetLive(), 6);
}

TEST_F(ShotResolution, MulticolouredBallWithOneBallPopsBoth)
{
    Place({{3, 0, 7}});
    board.SetCell(BALL_MULTICOLOUR, 0, 4, 0);
    board.ResolveMatch(BALL_MULTICOLOUR, 0, 4, 0);
    EXPECT_EQ(BallCount(), 0);
    EXPECT_EQ(player.iComboChain, 1);
}

TEST_F(ShotResolution, MulticolouredBallBesideObstaclesOnlyVanishes)
{
    Place({{3, 0, BALL_OBSTACLE}, {5, 0, BALL_OBSTACLE}});
    board.SetCell(BALL_MULTICOLOUR, 0, 4, 0);
    board.ResolveMatch(BALL_MULTICOLOUR, 0, 4, 0);
    EXPECT_TRUE(board.cells[0][4].IsEmpty());
    EXPECT_EQ(BallCount(), 2);
    EXPECT_EQ(host.CountSound(SFX_POWERUP_MULTICOLORBALL_MISSED), 1);
    EXPECT_EQ(board.burstParticles.GetLive(), 30);
    EXPECT_EQ(player.iBallsRemoved, 0);
}

TEST_F(ShotResolution, DropFloatingReleasesWhatLostItsHold)
{
    // Column of red from the ceiling holding a blue cluster; an obstacle chain holds
    // another cluster; a special ball holds one too.
    Place({{0, 0, 0}, {0, 1, 0}, {1, 2, 3}, {1, 3, 3},
           {5, 0, BALL_OBSTACLE}, {5, 1, 4}, {5, 2, 4},
           {8, 0, BALL_ARROW_LEFT}, {8, 1, 6}});
    board.SetCell(0, 0, 0, 2);
    board.ResolveMatch(0, 0, 0, 2);
    EXPECT_EQ(player.iBallsRemoved, 5);  // 3 popped, 2 fell
    EXPECT_TRUE(board.cells[2][1].IsEmpty());
    EXPECT_TRUE(board.cells[3][1].IsEmpty());
    EXPECT_EQ(board.cells[2][5].type, 4);
    EXPECT_EQ(board.cells[1][8].type, 6);
    EXPECT_EQ(board.fallingBalls.size(), 5u);
    // A fall from row 3 has 800 pixels per second squared.
    EXPECT_FLOAT_EQ(board.fallingBalls.back()->gravity, 800.0f);
}

TEST_F(ShotResolution, BallInATenthCellFallsAtTheFirstConnectionTest)
{
    Place({{9, 0, 1}});
    board.cells[1][9] = BallCell{1, 0};
    board.DropFloating();
    EXPECT_TRUE(board.cells[1][9].IsEmpty());
    EXPECT_EQ(board.cells[0][9].type, 1);
    EXPECT_EQ(player.iBallsRemoved, 1);
}

}  // namespace
