// The message box on its own and the screens the field shows in it.
#include <string>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace fieldtest {
namespace {

// Checks the message box twice over: alone, ticked by hand from simulated input, and as the
// level-done screen that a field builds in its own banner box. The tests on the bare box share one
// cycle: Open fills it and sets a mode, then input is updated and the box ticked until it closes
// by time, press or pending exit. SetUp and TearDown enter and leave the box inside the fixture's
// lifetime, so the box is entered after the fixture is ready and left before it goes. The last
// test skips that box and reads the lines, sounds and positions left by ShowLevelDone.
class MessageBox : public FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        box.Enter();
    }
    void TearDown() override
    {
        box.Leave();
        FieldFixture::TearDown();
    }
    // Ticks with the given buttons and keys held until the box closes; the number of
    // steps, or -1 when it was still open after limit steps.
    int StepsToClose(int buttons = 0, std::initializer_list<int> keys = {}, int limit = 4000)
    {
        for (int n = 1; n <= limit; ++n) {
            // Held in the first step only: one press edge.
            for (int b = 0; b < 3; ++b)
                (n == 1 && (buttons & (1 << b))) ? input->PressButton(b) : input->ReleaseButton(b);
            for (int k : keys)
                n == 1 ? input->Press(k) : input->Release(k);
            // Input is updated before the tick, so the box sees this step's press edge and a press
            // in step 1 can return 1.
            CInput::Instance()->Update();
            if (box.Tick(STEP))
                return n;
        }
        return -1;
    }
    void Open(int mode)
    {
        // Clearing first lets a test reopen a box that never closed, such as the pause box, and
        // still have exactly one line.
        box.Clear();
        box.AddLine("LINE", 100);
        box.SetMode(mode);
    }

    CGuiCutscene box;
};

TEST_F(MessageBox, EachModeStaysOpenForItsTimeAndClosesOnAPress)
{
    struct Case {
        int mode;
        float seconds;  // 0: until closed
    };
    const Case cases[] = {
        {CUTSCENE_LEVEL_START, 2.5f}, {CUTSCENE_LEVEL_DONE, 5.0f},       {CUTSCENE_PAUSE, 0.0f},
        {CUTSCENE_GAME_OVER, 2.5f},   {CUTSCENE_ALL_LEVELS_DONE, 20.0f}, {CUTSCENE_GAME_SAVED, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Open(c.mode);
        EXPECT_TRUE(box.IsActive());
        const int steps = StepsToClose();
        // The default limit of 4000 steps lies above the longest timed box, 20 s or 3000 steps, so
        // -1 really means "no time limit".
        if (c.seconds == 0.0f) {
            EXPECT_EQ(steps, -1);
            EXPECT_TRUE(box.IsActive());
        } else {
            // At 150 steps a second, 2.5 s gives 375, and 375 to 377 are accepted: the sum of
            // float steps may reach the limit slightly late, but never early.
            const int expected = static_cast<int>(c.seconds * 150.0f);
            EXPECT_GE(steps, expected);
            EXPECT_LE(steps, expected + 2);
            EXPECT_FALSE(box.IsActive());
            EXPECT_EQ(box.iMode, c.mode) << "a closed box keeps its mode";
        }
        for (int button = 0; button < 3; ++button) {
            Open(c.mode);
            EXPECT_EQ(StepsToClose(1 << button), 1) << "button " << button;
        }
        Open(c.mode);
        // Ten steps are far fewer than the shortest box's 120, so a close within them can only
        // come from the key.
        const int withP = StepsToClose(0, {CPlayField::KEY_P}, 10);
        EXPECT_EQ(withP, c.mode == CUTSCENE_PAUSE ? 1 : -1) << "P closes the pause box only";
    }
}

TEST_F(MessageBox, AClickTakenByAControlDoesNotClose)
{
    Open(CUTSCENE_LEVEL_DONE);
    input->PressButton(0);
    CInput::Instance()->Update();
    // Set after Update, when the press edge already exists, so the flag alone keeps the box open.
    CInput::Instance()->bClickConsumed = 1;
    EXPECT_FALSE(box.Tick(STEP));
    EXPECT_TRUE(box.IsActive());
}

TEST_F(MessageBox, AnExitPendingClosesAtOnce)
{
    struct Case {
        int mode;
        uint8_t allLevelsDone;
        uint8_t exitKept;
    };
    // The exit request survives a closing level-start box, but is used up by the all-levels-done
    // box, and by the level-done box once AllLevelsDone is set.
    const Case cases[] = {
        {CUTSCENE_LEVEL_START, 0, 1},
        {CUTSCENE_ALL_LEVELS_DONE, 0, 0},
        {CUTSCENE_LEVEL_DONE, 1, 0},
    };
    for (const Case& c : cases) {
        Open(c.mode);
        ExitPending = 1;
        AllLevelsDone = c.allLevelsDone;
        EXPECT_TRUE(box.Tick(STEP));
        EXPECT_FALSE(box.IsActive());
        EXPECT_EQ(ExitPending, c.exitKept) << c.mode;
        ExitPending = 0;
    }
}

TEST_F(MessageBox, LinesBeyondFiveAreDroppedAndClearUnregistersThem)
{
    for (int i = 0; i < 7; ++i)
        box.AddLine("X", 10 * i);
    EXPECT_EQ(box.GetLineCount(), CUTSCENE_LINE_MAX);
    EXPECT_EQ(box.GetControlCount(), CUTSCENE_LINE_MAX);
    box.AnimateLine(5, 10, 10, 1.0f);  // past the lines in use: nothing
    box.Clear();
    EXPECT_EQ(box.GetControlCount(), 0);
    EXPECT_FALSE(box.IsActive());
}

// The level-done screen: title, accuracy, bonus line and combos by the shots.
TEST_F(MessageBox, LevelDoneScreenFollowsTheAccuracy)
{
    struct Case {
        int hits, shots, combos, descent;
        const char* title;
        const char* accuracy;
        const char* bonus;  // null: no bonus line
        const char* combosLine;
        int perfectSounds;
    };
    // Percentages are rounded, 5/12 to 42 and 99/200 to 50, and the bonus follows the rounded
    // figure: 199/200 earns 25000. The perfect title and sound need every shot to hit, so that row
    // gets neither. Otherwise the title follows the descent: 0 is a perfect bonus even at 42%, 280
    // still well done, 308 close. Combos show one less than counted, but not below 0.
    const Case cases[] = {
        {10, 10, 4, 56, "PERFECT", "Accuracy 100%", "Bonus 25000", "Combos 3", 1},
        {5, 12, 2, 0, "PERFECT BONUS", "Accuracy 42%", nullptr, "Combos 1", 0},
        {179, 200, 1, 28, "WELL DONE", "Accuracy 90%", "Bonus 10000", "Combos 0", 0},
        {99, 200, 1, 308, "THAT WAS CLOSE", "Accuracy 50%", "Bonus 1000", "Combos 0", 0},
        {199, 200, 1, 335, "THAT WAS CLOSE", "Accuracy 100%", "Bonus 25000", "Combos 0", 0},
        {150, 200, 1, 280, "WELL DONE", "Accuracy 75%", "Bonus 2500", "Combos 0", 0},
        // Won without a match: the combos line shows 0, not -1.
        {3, 4, 0, 28, "WELL DONE", "Accuracy 75%", "Bonus 2500", "Combos 0", 0},
        // Won without a shot: no accuracy to be perfect at, no bonus.
        {0, 0, 0, 28, "WELL DONE", "Accuracy 0%", nullptr, "Combos 0", 0},
    };
    // One field serves all rows, so ShowLevelDone must also remove the lines of the screen before
    // it.
    CPlayField& f = NewField();
    f.SetupVisuals();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hits) + "/" + std::to_string(c.shots));
        Stats.iHits = c.hits;
        Stats.iShots = c.shots;
        Stats.iCombos = c.combos;
        f.iDescentPixels = c.descent;
        // Empties the record of sounds, so the counts below belong to this screen alone.
        Sounds();
        f.ShowLevelDone();
        const auto sounds = Sounds();
        EXPECT_EQ(Count(sounds, SFX_LEVEL_DONE), 1);
        EXPECT_EQ(Count(sounds, SFX_LEVEL_DONE_PERFECT), c.perfectSounds);
        const CGuiCutscene& b = f.boxBanner;
        ASSERT_EQ(b.GetLineCount(), c.bonus ? 4 : 3);
        EXPECT_STREQ(b.GetLine(0).GetText(), c.title);
        EXPECT_EQ(b.GetLine(0).GetY(), 130);
        EXPECT_STREQ(b.GetLine(1).GetText(), c.accuracy);
        if (c.bonus) {
            EXPECT_STREQ(b.GetLine(2).GetText(), c.bonus);
            EXPECT_EQ(b.GetLine(2).GetY(), 215);
        }
        EXPECT_STREQ(b.GetLine(b.GetLineCount() - 1).GetText(), c.combosLine);
        // Without a bonus the combos line moves up from 243 into the bonus line's place at 215.
        EXPECT_EQ(b.GetLine(b.GetLineCount() - 1).GetY(), c.bonus ? 243 : 215);
        EXPECT_TRUE(b.IsActive() && b.IsLevelDone());
    }
}

}  // namespace
}  // namespace fieldtest
