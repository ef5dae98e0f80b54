// Whole turns of play driven by input alone, step by step, as a player would play them.
#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace fieldtest {
namespace {

class PlayScript : public FieldFixture {};

// Two blue balls in the top row hold a chain of obstacles with a red ball at its end.
Level SmallLevel()
{
    Level level;
    level.Put(4, 0, 1).Put(5, 0, 1).Put(4, 1, BALL_OBSTACLE).Put(4, 2, BALL_OBSTACLE).Put(4, 3, 2);
    return level;
}

TEST_F(PlayScript, SmallLevelPlayedToItsEnd)
{
    Difficulty = DIFFICULTY_NORMAL;  // five shots before the board moves down
    CPlayField& f = PlayField("small.lvl", SmallLevel());
    EXPECT_TRUE(f.boxBanner.IsActive());
    EXPECT_EQ(listener->Count(MSG_LEVEL_STARTED), 1);
    Click(f);  // the banner goes
    EXPECT_FALSE(f.IsMessageBoxActive());
    Sounds();

    // Aiming turns the launcher towards the cursor.
    PointAt(420.0f, 318.0f);
    Step(f);
    EXPECT_NEAR(f.sprLauncher.GetAngle(), 45.0f, 0.01f);

    // Four shots at the bottom of the chain: the warning starts as the fourth is resolved.
    for (int shot = 0; shot < 4; ++shot) {
        Shoot(f, 320.0f, 40.0f);
        ASSERT_TRUE(UntilReady(f));
    }
    EXPECT_TRUE(f.bWarning);
    EXPECT_FALSE(f.bDescending);
    // The fifth moves the board down one row, 2 pixels a step.
    Shoot(f, 320.0f, 40.0f);
    ASSERT_TRUE(StepUntil(f, [&] { return f.bDescending != 0; }));
    EXPECT_FALSE(f.bWarning);
    ASSERT_TRUE(StepUntil(f, [&] { return !f.bDescending; }));
    EXPECT_EQ(f.iDescentPixels, 28);
    EXPECT_EQ(f.board.iFreeRows, 11);
    EXPECT_FLOAT_EQ(f.board.vOrigin[1], 60.0f);
    ASSERT_TRUE(UntilReady(f));

    // Blue balls until one is loaded: swap when the next one is blue.
    for (int guard = 0; f.iBallType != 1 && guard < 20; ++guard) {
        if (f.iNextType == 1) {
            Click(f, 1);
        } else {
            Shoot(f, 320.0f, 40.0f);
            ASSERT_TRUE(UntilReady(f));
        }
    }
    ASSERT_EQ(f.iBallType, 1);
    Sounds();
    // Off the right wall into the blue pair: three blues pop and the chain drops.
    PointAt(420.0f, 279.5f);
    Click(f);
    ASSERT_TRUE(StepUntil(f, [&] { return f.vBallVel[0] < 0.0f; }));
    EXPECT_TRUE(f.bFlying);
    EXPECT_GE(f.vBallPos[0], CPlayField::WALL_RIGHT) << "turned at the right wall";
    ASSERT_TRUE(StepUntil(f, [&] { return !f.bFlying; }));
    EXPECT_EQ(Count(Sounds(), SFX_BALL_STICK), 1);
    ASSERT_FALSE(f.board.fallingBalls.empty());
    EXPECT_GT(player.iRemovalScore, 500) << "the chain below the pair fell and scored with it";

    // A pause freezes the falling balls, not the fading texts nor the aiming.
    Step(f, 0, {CPlayField::KEY_P});
    EXPECT_TRUE(f.IsPaused());
    const float fallY = f.board.fallingBalls[0]->y;
    const float alpha = f.floatingTexts.GetSlot(f.floatingTexts.iNextSlot).a;
    const float angle = f.sprLauncher.GetAngle();
    PointAt(200.0f, 300.0f);
    Steps(f, 100);
    EXPECT_TRUE(f.IsPaused()) << "the pause box stays without limit";
    EXPECT_FLOAT_EQ(f.board.fallingBalls[0]->y, fallY);
    EXPECT_LT(f.floatingTexts.GetSlot(f.floatingTexts.iNextSlot).a, alpha);
    EXPECT_NE(f.sprLauncher.GetAngle(), angle);
    Step(f, 0, {CPlayField::KEY_P});
    EXPECT_FALSE(f.IsPaused());
    for (int c = 0; c < BOARD_COLS; ++c)
        EXPECT_TRUE(f.board.cells[0][c].IsEmpty()) << c;
    ASSERT_TRUE(StepUntil(f, [&] { return f.bSweeping != 0; }));
    EXPECT_TRUE(f.board.fallingBalls.empty()) << "the sweep waits for the last falling ball";

    const int scoreBefore = player.iScore;
    ASSERT_TRUE(StepUntil(f, [&] { return listener->Count(MSG_LEVEL_DONE) > 0; }));
    const int rows = f.board.iFreeRows;
    ASSERT_EQ(static_cast<int>(listener->awards.size()), rows);
    EXPECT_EQ(player.iScore - scoreBefore, 25 * ((1 << rows) - 1));
    EXPECT_EQ(f.iNextType, -1);
    Steps(f, 300);
    EXPECT_EQ(listener->Count(MSG_LEVEL_DONE), 1) << "reported once";
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

// A chain of obstacles from the ceiling down to the row above the danger row.
Level HangingChain()
{
    Level level;
    for (int row = 0; row < BOARD_ROWS - 1; ++row)
        level.Put(4, row, BALL_OBSTACLE);
    return level;
}

TEST_F(PlayScript, LifeLostThenTheLastOneEndsTheGame)
{
    player.iLives = 1;
    CPlayField& f = PlayField("chain.lvl", HangingChain());
    Click(f);
    Sounds();

    // A ball in the danger row when the next ball is due: the board is cleared cell
    // by cell and the level starts again.
    Shoot(f, 320.0f, 40.0f);
    ASSERT_TRUE(StepUntil(f, [&] { return f.bClearing != 0; }));
    EXPECT_EQ(player.iLives, 0);
    EXPECT_EQ(listener->Count(MSG_LIFE_LOST), 1);
    const int before = [&] {
        int n = 0;
        for (const auto& line : f.board.cells)
            for (const BallCell& cell : line)
                n += cell.IsEmpty() ? 0 : 1;
        return n;
    }();
    EXPECT_EQ(before, BOARD_ROWS) << "the chain and the shot ball";
    // One ball every 0.025 s, with a burst each; the first sounds at once.
    Steps(f, 4);
    EXPECT_EQ(f.board.burstParticles.GetLive(), 30);
    EXPECT_EQ(Count(Sounds(), SFX_POWERUP_EXPLOSION_SMALL), 1);
    ASSERT_TRUE(StepUntil(f, [&] { return listener->Count(MSG_RESTART_LEVEL) > 0; }));
    EXPECT_FALSE(f.bClearing);
    EXPECT_FALSE(f.bRoundOver);
    EXPECT_TRUE(f.boxBanner.IsActive() && f.boxBanner.IsLevelStart()) << "the level starts again";
    EXPECT_EQ(f.board.cells[0][4].type, BALL_OBSTACLE) << "reloaded from its file";

    // The last life: no life-lost message, the game-over box after the clearing.
    Click(f);
    Shoot(f, 320.0f, 40.0f);
    ASSERT_TRUE(StepUntil(f, [&] { return f.bClearing != 0; }));
    EXPECT_EQ(player.iLives, -1);
    EXPECT_EQ(listener->Count(MSG_LIFE_LOST), 1);
    EXPECT_TRUE(f.bRoundOver);
    ASSERT_TRUE(StepUntil(f, [&] { return f.boxBanner.IsActive() && f.boxBanner.IsGameOver(); }));
    EXPECT_GE(Count(Sounds(), SFX_GAME_OVER), 1);
    EXPECT_TRUE(f.HidesHud());
    EXPECT_EQ(listener->Count(MSG_RESTART_LEVEL), 1);
    Click(f);
    EXPECT_EQ(listener->Count(MSG_GUI_HIDE), 1);
    EXPECT_EQ(HighscoreAfterGame, 1);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_HIGHSCORE);
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_NONE);
    EXPECT_FLOAT_EQ(CMouseCursor::Instance()->vClipMax.y, 480.0f) << "the cursor is free again";
}

}  // namespace
}  // namespace fieldtest
