// The rules of a turn: dealing, swapping, flight, the idle countdown, lives, scoring
// texts, the sweep and what follows a closed box.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "engine/files/CFileManager.h"
#include "game/field/CMoveDownCounter.h"

namespace fieldtest {
namespace {

// Tests one rule of a turn at a time by putting a field straight into the state the rule needs,
// then calling a single method or running a few steps. Ready loads a small level and clears its
// banner, because an open box would hold up play; tests about the banner itself load the level
// without it or start it again. Results are read from the field's members, the listener's
// messages, the recorded sounds and the pending states. The difficulty, editor and continue flags
// are globals, so a test sets them before the call that reads them.
class FieldRules : public FieldFixture {
protected:
    CPlayField& Ready(const Level& level)
    {
        CPlayField& f = PlayField("rules.lvl", level);
        f.boxBanner.Clear();
        return f;
    }
    static Level TwoColours()
    {
        Level level;
        // Even columns hold colour 2 and odd ones colour 1, so the dealer has exactly two colours
        // and no neighbours match.
        for (int c = 0; c < BOARD_COLS; ++c)
            level.Put(c, 0, c % 2 ? 1 : 2);
        return level;
    }
};

TEST_F(FieldRules, BoardWithoutColoursDealsColourZero)
{
    // Obstacles and special balls do not count as colours, so the list to deal from is empty and
    // the dealer must fall back to 0 instead of picking from it.
    CPlayField& f = Ready(Level().Put(0, 0, BALL_OBSTACLE).Put(1, 0, BALL_EXPLOSION));
    EXPECT_EQ(f.iBallType, 0);
    EXPECT_EQ(f.iNextType, 0);
    EXPECT_EQ(f.iPresentCount, 0);
}

TEST_F(FieldRules, DealerNeverGivesOneColourThreeTimesRunning)
{
    CPlayField& f = Ready(TwoColours());
    // The count starts with the waiting ball alone; the ball already loaded is not part of it.
    int run = 1, previous = f.iNextType;
    for (int i = 0; i < 300; ++i) {
        f.ChooseNextBall();
        ASSERT_TRUE(f.iNextType == 1 || f.iNextType == 2);
        // A repeat lengthens the run and a change sets it back to 1, so deals of 1, 1, 2 give 1,
        // 2, 1, and a third 1 would give 3.
        run = f.iNextType == previous ? run + 1 : 1;
        previous = f.iNextType;
        EXPECT_LE(run, 2) << "deal " << i;
    }
}

TEST_F(FieldRules, VanishedNextColourIsReplacedAndTheJokerStays)
{
    CPlayField& f = Ready(TwoColours());
    f.iNextType = 5;  // no longer on the board
    // The waiting ball moves up to be the current one, so a colour that has left the board must be
    // exchanged on the way.
    f.ChooseNextBall();
    EXPECT_TRUE(f.iBallType == 1 || f.iBallType == 2);

    const int next = f.iNextType;
    f.LoadJokerBall();
    EXPECT_EQ(f.iBallType, BALL_MULTICOLOUR);
    // This deal only uses up the joker flag: the current ball is kept and the waiting one is not
    // moved up. The deal after it is an ordinary one again.
    f.ChooseNextBall();
    EXPECT_EQ(f.iBallType, BALL_MULTICOLOUR);
    EXPECT_EQ(f.iNextType, next) << "the next ball waits";
    EXPECT_FALSE(f.bJokerLoaded);
}

TEST_F(FieldRules, RightButtonSwapsOnlyABallAtRest)
{
    CPlayField& f = Ready(TwoColours());
    // Fixed, differing types make a swap visible; dealt ones could be equal.
    f.iBallType = 1;
    f.iNextType = 2;
    Click(f, 1);
    EXPECT_EQ(f.iBallType, 2);
    EXPECT_EQ(f.iNextType, 1);
    EXPECT_GE(Count(Sounds(), SFX_SWAP_BALL), 1);
    Step(f, 0b11);  // fired and swapped in one step: only the shot
    EXPECT_TRUE(f.bFlying);
    EXPECT_EQ(f.iNextType, 1);
    // A step without buttons releases the right one, so the next step brings a new press edge and
    // the refusal is due to the flight.
    Step(f);
    Step(f, 0b10);
    EXPECT_EQ(f.iNextType, 1) << "no swap in flight";
}

TEST_F(FieldRules, BallTurnsAtTheWallsExactly)
{
    CPlayField& f = Ready(TwoColours());
    struct Case {
        float x, vx;
    };
    // At 150 pixels a second the ball moves one pixel a step, from 452 to 453 or from 156 to 155.
    // It is not put back at the wall; only its velocity changes sign.
    for (const Case& c : {Case{452.0f, 150.0f}, Case{156.0f, -150.0f}}) {
        f.bFlying = 1;
        f.vBallPos[0] = c.x;
        f.vBallPos[1] = 300.0f;
        f.vBallVel[0] = c.vx;
        f.vBallVel[1] = 0.0f;
        Step(f);
        EXPECT_FLOAT_EQ(f.vBallPos[0], c.x + (c.vx > 0 ? 1.0f : -1.0f));
        EXPECT_FLOAT_EQ(f.vBallVel[0], -c.vx) << c.x;
    }
}

TEST_F(FieldRules, IdleCountdownCountsFiveAndMovesTheBoardDown)
{
    Difficulty = DIFFICULTY_HARD;  // five seconds to shoot
    CPlayField& f = Ready(TwoColours());
    Sounds();
    // After exactly five seconds, 750 steps, the countdown is not yet running; two more steps
    // allow for float rounding.
    Steps(f, 5 * 150);
    EXPECT_FALSE(f.bCountdown);
    Steps(f, 2);
    EXPECT_TRUE(f.bCountdown);
    // Six seconds leave room for five counts, each with one sound, before the board moves.
    ASSERT_TRUE(StepUntil(f, [&] { return f.bDescending != 0; }, 6 * 150));
    EXPECT_EQ(Count(Sounds(), SFX_COUNTDOWN), 5);
    EXPECT_FALSE(f.bCountdown);

    // A shot stops a running countdown at once.
    ASSERT_TRUE(StepUntil(f, [&] { return f.bCountdown != 0; }, 6 * 150));
    Click(f);
    EXPECT_FALSE(f.bCountdown);
}

TEST_F(FieldRules, DangerRowCostsALifeBeforeADescent)
{
    CPlayField& f = Ready(Level().Put(0, 0, 1).Put(3, 12, 2));
    // Both reasons to act hold at once: the shot limit asks for a descent and row 12 is the danger
    // row of a board that has not moved. The lost life must win.
    f.moveDownCounter.bLimitReached = 1;
    f.CheckDangerRow();
    EXPECT_TRUE(f.bClearing);
    EXPECT_FALSE(f.bDescending);
}

TEST_F(FieldRules, EmptyBoardClearsAtTheFirstSearch)
{
    CPlayField& f = Ready(Level());
    f.LoseLife();
    // Three steps are 0.020 s and four are 0.027 s, so the first search, due at 0.025 s, falls in
    // the fourth. It finds no ball and restarts the level at once.
    Steps(f, 3);
    EXPECT_EQ(listener->Count(MSG_RESTART_LEVEL), 0);
    Step(f);  // 0.025 s after the loss
    EXPECT_EQ(listener->Count(MSG_RESTART_LEVEL), 1);
}

TEST_F(FieldRules, ComboTextFloatsBelowTheScoreAndNeedsASlot)
{
    CPlayField& f = Ready(TwoColours());
    player.iComboScore = 0;
    f.ShowCombo(200.0f, 100.0f);
    EXPECT_EQ(f.floatingTexts.GetActiveCount(), 0) << "no combo, no text";
    player.iComboScore = 400;
    Sounds();
    f.ShowCombo(200.0f, 100.0f);
    ASSERT_EQ(f.floatingTexts.GetActiveCount(), 1);
    // After a single Add, iNextSlot still names the slot just filled.
    const auto& slot = f.floatingTexts.GetSlot(f.floatingTexts.iNextSlot);
    EXPECT_STREQ(slot.text, "Combo +400");
    // The text is centred 20 pixels below the given point: 100 + 20, less half the character
    // height.
    EXPECT_FLOAT_EQ(slot.y, 120.0f - MainFont.GetCharHeight() * 0.5f);
    EXPECT_EQ(Count(Sounds(), SFX_COMBO), 1);
    // No step runs here, so no text fades and each Add takes another free slot until all are used.
    while (f.floatingTexts.GetActiveCount() < CFloatingTextList::SLOTS)
        f.floatingTexts.Add("1", 10, 10);
    f.ShowCombo(200.0f, 100.0f);
    EXPECT_EQ(Count(Sounds(), SFX_COMBO), 1) << "still heard with every slot taken";
}

TEST_F(FieldRules, SweepHurriesOnAPressButNotOnAConsumedClick)
{
    struct Case {
        int buttons;
        int key;
        bool consumed;
        bool fast;
    };
    // The left and third buttons and the space bar hurry the sweep; the right button does not, nor
    // does a left click that a control has taken.
    const Case cases[] = {
        {0b001, 0, false, true}, {0b100, 0, false, true}, {0, CPlayField::KEY_SPACE, false, true},
        {0b001, 0, true, false}, {0b010, 0, false, false},
    };
    for (const Case& c : cases) {
        CPlayField& f = Ready(TwoColours());
        f.bSweeping = 1;
        // All three buttons are set in each case, so none stays down from the case before and
        // every press is a new edge.
        for (int b = 0; b < 3; ++b)
            (c.buttons & (1 << b)) ? input->PressButton(b) : input->ReleaseButton(b);
        if (c.key)
            input->Press(c.key);
        CInput::Instance()->Update();
        // Input and field are updated by hand here because the flag has to be set between the two.
        CInput::Instance()->bClickConsumed = c.consumed ? 1 : 0;
        f.Update(STEP);
        if (c.key)
            input->Release(c.key);
        EXPECT_EQ(f.board.bSweepFast != 0, c.fast) << c.buttons << " " << c.key;
    }
}

TEST_F(FieldRules, EditorTestPlayReturnsToTheEditor)
{
    EditorMode = 1;
    CPlayField& f = Ready(TwoColours());
    // A single free row keeps the sweep short enough for the 200 steps below.
    f.board.iFreeRows = 1;
    f.bSweeping = 1;
    Steps(f, 200);
    // The message is repeated with each update while the switch is pending, so its receiver must
    // cope with more than one.
    EXPECT_GT(listener->Count(STATE_EDITOR), 1) << "every update until the switch";
    EXPECT_EQ(listener->Count(MSG_LEVEL_DONE), 0);
}

TEST_F(FieldRules, ClosedBoxesLeadOn)
{
    struct Case {
        uint8_t roundOver, editor;
        int message;
        int overlay;
    };
    // A round that goes on shows the HUD and the next banner; a finished one goes back to the
    // editor if it was a test play, else to the highscore overlay. A message of 0 means none is
    // checked.
    const Case cases[] = {
        {0, 0, MSG_GUI_SHOW, STATE_NO_CHANGE},
        {1, 1, STATE_EDITOR, STATE_NO_CHANGE},
        {1, 0, 0, STATE_HIGHSCORE},
    };
    for (const Case& c : cases) {
        // Reset for each case, so an overlay state that should stay untouched can be told from one
        // left by an earlier case.
        CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
        EditorMode = c.editor;
        CPlayField& f = Ready(TwoColours());
        // Loading the level sends messages of its own, which must not be counted.
        listener->messages.clear();
        f.bRoundOver = c.roundOver;
        f.OnRoundEnd();
        if (c.message) {
            EXPECT_EQ(listener->Count(c.message), 1);
        }
        EXPECT_EQ(f.boxBanner.IsActive(), !c.roundOver) << "the next level's banner";
        EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), c.overlay);
    }
    EditorMode = 0;
}

TEST_F(FieldRules, PKeyDuringTheBannerDoesNothing)
{
    // The level is loaded without Ready, since the banner has to be open. The key must neither
    // close it nor put a pause box over it.
    CPlayField& f = PlayField("rules.lvl", TwoColours());
    ASSERT_TRUE(f.boxBanner.IsLevelStart());
    Step(f, 0, {CPlayField::KEY_P});
    EXPECT_FALSE(f.boxPause.IsActive());
    EXPECT_TRUE(f.boxBanner.IsActive());
}

TEST_F(FieldRules, ContinuedGameBannerKeepsTheLayout)
{
    CPlayField& f = Ready(TwoColours());
    // The two values agree: 32 + 56 = 88, a board that has come down two rows of 28 pixels.
    f.board.vOrigin[1] = 88.0f;
    f.iDescentPixels = 56;
    ContinueSavedGame = 1;
    CurrentLevel = 12;
    f.StartLevel();
    // Cleared before the checks, because a failing ASSERT leaves the test and would pass the flag
    // on to later ones.
    ContinueSavedGame = 0;
    ASSERT_EQ(f.boxBanner.GetLineCount(), 2);
    EXPECT_STREQ(f.boxBanner.GetLine(0).GetText(), "LOAD GAME");
    EXPECT_STREQ(f.boxBanner.GetLine(1).GetText(), "LEVEL 12");
    EXPECT_FLOAT_EQ(f.board.vOrigin[1], 88.0f);
    EXPECT_EQ(f.iDescentPixels, 56);
}

// The multicoloured ball hit by a shot flies back and becomes the next shot; the
// message of its arrival is answered inside the field's step.
TEST_F(FieldRules, MulticolouredBallComesBackAsTheCurrentBall)
{
    CPlayField& f = Ready(Level().Put(0, 0, 1).Put(4, 0, BALL_MULTICOLOUR).Put(5, 0, BALL_MULTICOLOUR));
    const int next = f.iNextType;
    // The shot goes up between columns 4 and 5, whose balls meet at x = 320, so it touches both
    // special balls and scores 2 x 250.
    Shoot(f, 320.0f, 40.0f);
    EXPECT_FALSE(f.bBallLoaded);
    EXPECT_TRUE(f.board.bEffects);
    EXPECT_EQ(player.iScore, 500) << "250 for each special ball touched";
    ASSERT_TRUE(StepUntil(f, [&] { return f.bJokerLoaded != 0; }));
    EXPECT_EQ(listener->Count(MSG_JOKER_ARRIVED), 1);
    EXPECT_EQ(f.iBallType, BALL_MULTICOLOUR);
    // The turn that follows uses up the joker flag, yet the multicoloured ball must still be the
    // one to shoot.
    ASSERT_TRUE(UntilReady(f));
    EXPECT_EQ(f.iBallType, BALL_MULTICOLOUR);
    EXPECT_EQ(f.iNextType, next) << "the next ball stays";
}

TEST_F(FieldRules, EachSpecialBallHasItsSound)
{
    CPlayField& f = NewField();
    const std::pair<int, const CSoundEffect*> cases[] = {
        {BALL_EXPLOSION, &SFX_POWERUP_EXPLOSION},    {BALL_CHANGE_COLOUR, &SFX_POWERUP_CHANGECOLOR},
        {BALL_ARROW_LEFT, &SFX_POWERUP_ARROW},       {BALL_ARROW_RIGHT, &SFX_POWERUP_ARROW},
        {BALL_MULTICOLOUR, &SFX_POWERUP_MULTICOLORBALL}, {BALL_OBSTACLE, nullptr},
        {3, nullptr},
    };
    // Drops whatever was heard while the field was made, so that each case below hears only its
    // own sound.
    Sounds();
    for (const auto& [type, sound] : cases) {
        f.PlayPowerupSound(type);
        const auto heard = Sounds();
        if (sound) {
            // Stops the test before heard[0] is read from an empty list.
            ASSERT_EQ(heard.size(), 1u) << type;
            EXPECT_EQ(heard[0], sound) << type;
        } else {
            EXPECT_TRUE(heard.empty()) << type;
        }
    }
}

TEST_F(FieldRules, CounterStoresFiveBytes)
{
    CMoveDownCounter counter;
    // Four different bytes make the order visible: the lowest is written first, giving 4, 3, 2, 1,
    // and the flag follows as the fifth byte.
    counter.iShots = 0x01020304;
    counter.bLimitReached = 1;
    CFile* file = CFileManager::Instance()->OpenFile("counter.dat", FILEMODE_CREATE);
    ASSERT_NE(file, nullptr);
    counter.Save(file);
    CFileManager::Instance()->CloseFile(file);
    EXPECT_EQ(scratch.Read("counter.dat"), (Bytes{4, 3, 2, 1, 1}));
    CMoveDownCounter loaded;
    file = CFileManager::Instance()->OpenFile("counter.dat", FILEMODE_READ);
    loaded.Load(file);
    CFileManager::Instance()->CloseFile(file);
    EXPECT_EQ(loaded.iShots, 0x01020304);
    EXPECT_EQ(loaded.bLimitReached, 1);
    // A null file must be accepted by both calls; the test only asks that they return.
    loaded.Save(nullptr);
    loaded.Load(nullptr);
}

}  // namespace
}  // namespace fieldtest
