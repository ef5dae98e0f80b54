#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BoardTestSupport.h"

namespace {

class BoardGeometry : public ::testing::Test, public BoardFixture {};

TEST_F(BoardGeometry, ClearedBoardIsEmptyEverywhereIncludingTheTenthCells)
{
    board.SetCell(3, 0, 9, 1);
    board.ClearCells();
    EXPECT_EQ(BallCount(), 0);
    for (const auto& row : board.cells)
        for (const BallCell& cell : row)
            EXPECT_EQ(cell, (BallCell{BALL_EMPTY, 0}));
}

// Neighbours are exactly the playable cells whose centres lie one ball apart
// (32 pixels sideways, about 32.2 diagonally), in the order up-left, up-right,
// down-left, down-right, left, right.
TEST_F(BoardGeometry, NeighbourRuleMatchesTheGeometryOfTheCentres)
{
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < board.Columns(r); ++c) {
            float x = 0, y = 0;
            board.CellCentre(c, r, x, y);
            std::set<std::pair<int, int>> expected;
            for (int r2 = 0; r2 < BOARD_ROWS; ++r2) {
                for (int c2 = 0; c2 < board.Columns(r2); ++c2) {
                    float x2 = 0, y2 = 0;
                    board.CellCentre(c2, r2, x2, y2);
                    const float d = std::hypot(x2 - x, y2 - y);
                    if ((c2 != c || r2 != r) && d < 33.0f)
                        expected.insert({c2, r2});
                }
            }
            std::set<std::pair<int, int>> actual;
            for (int dir = 0; dir < 6; ++dir) {
                int nc = 0, nr = 0;
                if (!board.Neighbour(c, r, dir, nc, nr))
                    continue;
                actual.insert({nc, nr});
                float x2 = 0, y2 = 0;
                board.CellCentre(nc, nr, x2, y2);
                const float dy = y2 - y;
                const float dx = x2 - x;
                const bool up = dir == 0 || dir == 1, down = dir == 2 || dir == 3;
                const bool left = dir == 0 || dir == 2 || dir == 4;
                EXPECT_EQ(dy < 0, up) << c << "," << r << " dir " << dir;
                EXPECT_EQ(dy > 0, down) << c << "," << r << " dir " << dir;
                EXPECT_EQ(dx < 0, left) << c << "," << r << " dir " << dir;
            }
            EXPECT_EQ(actual, expected) << "cell " << c << "," << r;
        }
    }
}

TEST_F(BoardGeometry, TenthCellOfAShiftedRowIsNobodysNeighbour)
{
    int nc = 0, nr = 0;
    EXPECT_FALSE(board.Neighbour(8, 1, 5, nc, nr));  // right of (8, 1)
    EXPECT_FALSE(board.Neighbour(9, 0, 3, nc, nr));  // down-right of (9, 0)
    EXPECT_FALSE(board.Neighbour(9, 2, 1, nc, nr));  // up-right of (9, 2)
    ASSERT_TRUE(board.Neighbour(0, 1, 0, nc, nr));
    EXPECT_EQ(std::make_pair(nc, nr), std::make_pair(0, 0));
}

TEST_F(BoardGeometry, CellAtPointBoundaries)
{
    struct Case {
        float x, y;
        bool ok;
        int col, row;
    };
    const Case cases[] = {
        {160, 32, true, 0, 0},             // the origin
        {176, 60, true, 0, 1},             // first column of a shifted row
        {175, 60, false, 0, 0},            // left of a shifted row's first ball
        {130, 32, true, 0, 0},             // truncation toward zero on an unshifted row
        {160, 5, true, 0, 0},              // less than a row above the origin
        {160, 3, false, 0, 0},             // more than a row above
        {479.5f, 32, true, 9, 0},          // last column of row 0
        {480, 32, false, 0, 0},            // right of row 0
        {176 + 32 * 8 + 31, 60, true, 8, 1},
        {176 + 32 * 9, 60, false, 0, 0},   // the tenth cell of a shifted row
        {200, 32 + 28 * 11 + 27, true, 0, 11},
        {200, 32 + 28 * 12, false, 0, 0},  // row 12 is never answered
        {200, 32 + 28 * 12 + 20, false, 0, 0},
    };
    for (const Case& k : cases) {
        int col = -5, row = -5;
        const bool ok = board.CellAtPoint(k.x, k.y, col, row);
        EXPECT_EQ(ok, k.ok) << k.x << "," << k.y;
        if (ok && k.ok) {
            EXPECT_EQ(col, k.col) << k.x << "," << k.y;
            EXPECT_EQ(row, k.row) << k.x << "," << k.y;
        }
    }
}

TEST_F(BoardGeometry, CellCornersAndCentres)
{
    float x = 0, y = 0;
    board.CellCentre(0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 176);
    EXPECT_FLOAT_EQ(y, 46);
    board.CellCorner(3, 1, x, y);
    EXPECT_FLOAT_EQ(x, 160 + 96 + 16);
    EXPECT_FLOAT_EQ(y, 60);
    // Below the grid the rows keep alternating (the score of an explosion in row 11).
    board.CellCorner(0, 13, x, y);
    EXPECT_FLOAT_EQ(x, 176);
    EXPECT_FLOAT_EQ(y, 32 + 28 * 13);
}

TEST_F(BoardGeometry, OutOfRangeCellAccessIsHarmless)
{
    board.SetCell(4, 0, 0, 0);
    for (auto [c, r] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 13}, {3, 14}}) {
        BallCell* cell = board.Cell(c, r);
        EXPECT_TRUE(cell->IsEmpty());
        *cell = BallCell{7, 0};  // written and forgotten
        EXPECT_TRUE(board.Cell(c, r)->IsEmpty());
        board.SetCell(6, 0, c, r);
    }
    EXPECT_EQ(*board.Cell(0, 0), (BallCell{4, 0}));
    EXPECT_EQ(BallCount(), 1);
}

}  // namespace
