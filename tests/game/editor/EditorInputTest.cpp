// Cell editing in the editor: the keys that choose the ball, the row rotations and
// the mouse on the grid, seen through the running editor and its panel.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"

namespace editortest {
namespace {

class EditorInput : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        MountLevels();
        OpenEditor();  // no level 1: an empty grid
    }
    CBallBoard& Board() { return Editor()->field.board; }
    // The centre of a cell on the screen.
    void AimAt(int col, int row)
    {
        float x = 0.0f, y = 0.0f;
        Board().CellCentre(col, row, x, y);
        PointAt(x, y);
    }
};

TEST_F(EditorInput, EachKeyChoosesItsBallAndPlacingUsesTheCurrentFrame)
{
    const struct {
        int key;
        int type;
    } keys[] = {{0x10, 0}, {0x11, 1}, {0x12, 2}, {0x13, 3}, {0x1E, 4}, {0x1F, 5}, {0x20, 6},
                {0x21, 7}, {0x2C, 8}, {0x2D, 9}, {0x2E, 10}, {0x2F, 11}, {0x02, BALL_MULTICOLOUR},
                {0x03, BALL_OBSTACLE}};
    int col = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.type);
        Tap(k.key);
        EXPECT_EQ(Editor()->field.iBallType, k.type);
        EXPECT_EQ(Editor()->field.iBallFrame, 0);
        AimAt(col % 10, col / 10 * 2);
        Frame(1);
        EXPECT_EQ(Board().cells[col / 10 * 2][col % 10], (BallCell{k.type, 0}));
        Frame();
        ++col;
    }
    // Several keys in one step: the last of the list wins; the frame is left alone.
    Editor()->field.iBallFrame = 0;
    Frame(0, {0x03, 0x10, 0x2C});
    EXPECT_EQ(Editor()->field.iBallType, BALL_OBSTACLE);
    // A held key is no new press.
    Frame(0, {0x10});
    Frame(0, {0x10, 0x11});
    EXPECT_EQ(Editor()->field.iBallType, 1);
}

TEST_F(EditorInput, ArrowsTurnEveryRowWithinItsOwnCells)
{
    ASSERT_FALSE(Board().IsRowShifted(0));
    ASSERT_TRUE(Board().IsRowShifted(1));
    // a, b, ..., j on the first row; nine balls on the shifted second; one ball on the
    // last row, which the mouse cannot reach but the arrows move.
    for (int c = 0; c < 10; ++c)
        Board().cells[0][c] = BallCell{c % 8, c / 8};
    for (int c = 0; c < 9; ++c)
        Board().cells[1][c] = BallCell{c % 8, 0};
    Board().cells[BOARD_ROWS - 1][0] = BallCell{BALL_OBSTACLE, 0};

    Tap(0xCB);  // left
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(Board().cells[0][c], (BallCell{(c + 1) % 10 % 8, (c + 1) % 10 / 8})) << c;
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(Board().cells[1][c], (BallCell{(c + 1) % 9 % 8, 0})) << c;
    EXPECT_TRUE(Board().cells[1][9].IsEmpty()) << "the unused tenth cell stays empty";
    EXPECT_EQ(Board().cells[BOARD_ROWS - 1][Board().Columns(BOARD_ROWS - 1) - 1].type, BALL_OBSTACLE);

    Tap(0xCD);  // right: back where they were
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(Board().cells[0][c], (BallCell{c % 8, c / 8})) << c;
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(Board().cells[1][c], (BallCell{c % 8, 0})) << c;
    EXPECT_EQ(Board().cells[BOARD_ROWS - 1][0].type, BALL_OBSTACLE);
    Tap(0xCD);
    EXPECT_EQ(Board().cells[0][0], (BallCell{1, 1})) << "the last cell moved to the first place";
    EXPECT_EQ(Board().cells[1][0], (BallCell{8 % 8, 0})) << "the ninth ball of the shifted row";
}

TEST_F(EditorInput, TheMouseEditsRowsZeroToElevenOnly)
{
    Tap(0x12);  // type 2
    const struct {
        int col, row;
        bool editable;
    } cells[] = {{0, 0, true}, {9, 0, true}, {8, 1, true}, {4, 11, true}, {4, 12, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.row);
        AimAt(c.col, c.row);
        Frame(1);
        Frame();
        EXPECT_EQ(Board().cells[c.row][c.col].type, c.editable ? 2 : BALL_EMPTY);
        Board().cells[c.row][c.col] = BallCell{5, 0};
        Frame(2);  // the right button empties
        Frame();
        EXPECT_EQ(Board().cells[c.row][c.col].type, c.editable ? BALL_EMPTY : 5);
    }
    // Beside the grid nothing is edited.
    PointAt(100.0f, 100.0f);
    Frame(1);
    Frame();
    for (const auto& row : Board().cells)
        for (const BallCell& cell : row)
            EXPECT_NE(cell.type, 2);
}

TEST_F(EditorInput, AClickOnAPanelButtonNeverEditsTheCellUnderIt)
{
    // A panel button lying over the grid: its click saves and edits nothing.
    CGuiTextButton& save = Panel()->btnSave;
    float x = 0.0f, y = 0.0f;
    Board().CellCentre(5, 3, x, y);
    save.SetPosition(static_cast<int>(x), static_cast<int>(y) - save.GetHeight() / 2);
    Tap(0x2F);
    PointAt(x, y);
    Frame(1);
    Frame();
    EXPECT_TRUE(Board().cells[3][5].IsEmpty());
    EXPECT_TRUE(scratch.Exists("levels/1.lvl")) << "the button took the click";
    // Moved off the button, the same click places the ball.
    save.SetPosition(440, 380);
    Frame(1);
    EXPECT_EQ(Board().cells[3][5].type, BALL_ARROW_RIGHT);
}

TEST_F(EditorInput, ThePlacementBallIsDrawnOverTheCellUnderTheCursor)
{
    Tap(0x03);  // the obstacle
    AimAt(2, 4);
    Device()->vDraws.clear();
    CStateManager::MainInstance()->RenderAll();
    const size_t withBall = Device()->vDraws.size();
    PointAt(320.0f, 420.0f);  // below row 11: the launcher only
    Device()->vDraws.clear();
    CStateManager::MainInstance()->RenderAll();
    EXPECT_EQ(Device()->vDraws.size() + 1, withBall);
}

}  // namespace
}  // namespace editortest
