// Playing the edited level: "Play" tests it alone and comes back to the editor on the
// same level; "Play Cont." starts an ordinary game from it.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "game/state/CGame.h"

namespace editortest {
namespace {

// Two balls of the first colour side by side in the top row: the one colour the
// game deals, so one shot straight up between them clears the level.
Level OneShotLevel()
{
    Level level;
    level.Put(4, 0, 0).Put(5, 0, 0);
    return level;
}

class TestPlay : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        WriteLevel("1.lvl", NumberedLevel(1));
        WriteLevel("2.lvl", OneShotLevel());
        WriteLevel("3.lvl", OneShotLevel());
        MountLevels();
        CurrentLevelName = "2.lvl";
        OpenEditor();
    }
    static CGame* Game() { return dynamic_cast<CGame*>(MainState()); }
    // Past the level-start banner, one shot up between the two balls.
    void WinTheLevel()
    {
        ASSERT_NE(Game(), nullptr);
        ASSERT_TRUE(Game()->field.boxBanner.IsActive());
        ClickAt(320.0f, 200.0f);
        ASSERT_FALSE(Game()->field.IsMessageBoxActive());
        PointAt(320.0f, 40.0f);
        ASSERT_TRUE(FrameUntil([] { return Game()->field.bBallLoaded && !Game()->field.bFlying; }));
        Frame(1);
        Frame();
        ASSERT_TRUE(FrameUntil([] { return Game() && Game()->field.bSweeping; })) << "the level is won";
    }
};

TEST_F(TestPlay, AWonLevelComesBackToTheEditorOnTheSameLevel)
{
    const Bytes before = OnDisk(2);
    ClickButton(Panel()->btnPlay);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(OverlayState(), nullptr) << "the panel goes";
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(FirstLevel, 2);
    EXPECT_EQ(LastLevel, 3);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(Game()->field.board.cells[0][4].type, 0) << "the saved level is played";

    WinTheLevel();
    ASSERT_TRUE(FrameUntil([] { return Editor() && Panel(); }, 6000));
    EXPECT_EQ(Editor()->sLevelName, "2.lvl");
    EXPECT_EQ(CurrentLevelName, "2.lvl");
    EXPECT_EQ(CheckedLevel(), 2);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(Editor()->field.board.cells[0][4].type, 0) << "the level as saved, not as played";
    EXPECT_EQ(OnDisk(2), before);
    EXPECT_EQ(ShownLevels(), Range(1, 3));
    EXPECT_EQ(BallSprites.GetCount(), 14) << "the game's ball images went with it";
}

TEST_F(TestPlay, PlaySavesTheEditFirst)
{
    Editor()->field.board.cells[3][7] = BallCell{BALL_OBSTACLE, 0};
    ClickButton(Panel()->btnPlay);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Game()->field.board.cells[3][7].type, BALL_OBSTACLE);
    Level edited = OneShotLevel();
    edited.Put(7, 3, BALL_OBSTACLE);
    EXPECT_EQ(OnDisk(2), edited.Bytes_());
}

TEST_F(TestPlay, PlayContinuePlaysAnOrdinaryGameFromTheLevel)
{
    ClickButton(Panel()->btnPlayCont);
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(EditorMode, 0);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(FirstLevel, 2);
    EXPECT_EQ(LastLevel, MAX_LEVELS);

    WinTheLevel();
    ASSERT_TRUE(FrameUntil([] { return CurrentLevel == 3; }, 6000));
    ASSERT_NE(Game(), nullptr) << "the game goes on";
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(CurrentLevelName, "3.lvl");
    EXPECT_TRUE(Game()->field.boxBanner.IsActive()) << "the level-done box";
    Frame();
    Frame();
    EXPECT_EQ(Editor(), nullptr) << "no return to the editor";
}

}  // namespace
}  // namespace editortest
