// The highscore screen after a game and from the menu, and the continue question:
// which table shows, where each input leads, and when the saved game is discarded.
#include <string>

#include <gtest/gtest.h>

#include "screens/CGuiContinue.h"
#include "screens/CGuiHighscore.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;
using screentest::Switch;

constexpr int kSpace = 0x39;
constexpr int kReturn = 0x1C;
constexpr int kLetterA = 0x1E;

// Starts each test with a player whose two save files exist and with a stored highscore table for
// each difficulty. The continue tests build on the same ground.
class HighscoreTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        CreateProfile("Ann");
        Touch(CurrentPlayer->szSaveFile);
        Touch(CurrentPlayer->szLevelFile);
        // Two tables that tell themselves apart by their first name.
        for (int d : {DIFFICULTY_CHILD_MODE, DIFFICULTY_NORMAL_MODE}) {
            // The difficulty is set before the result is recorded, so that each name ends up in
            // its own table. The loop leaves normal mode selected, and the score is high enough
            // for the first row, where the tests look for the names.
            SetDifficulty(d);
            HighscoreList.RecordResult(9000000, 7, d == 1 ? "Kid" : "Pro");
            HighscoreList.File_Save();
        }
    }
    // True only when both files exist. False may mean that just one is gone, so the tests for a
    // discarded save check each file by itself.
    bool SaveKept() const { return Exists(CurrentPlayer->szSaveFile) && Exists(CurrentPlayer->szLevelFile); }
    void Press(CGuiState& screen, int key)
    {
        // One step with the key down and one with it up, so that the next Press is a new press and
        // not a held key.
        inputState->Press(key);
        Step(&screen);
        inputState->Release(key);
        Step(&screen);
    }
};

TEST_F(HighscoreTest, FromTheMenuChildTableThenNormalThenTheMenu)
{
    // Set before the screen is opened, as opening decides which table shows. The child table comes
    // first here although SetUp left normal mode selected.
    HighscoreFromMenu = 1;
    CGuiHighscore& screen = Open<CGuiHighscore>(STATE_HIGHSCORE, true);
    EXPECT_TRUE(SaveKept()) << "a look at the tables keeps the game to continue";
    EXPECT_STREQ(screen.Title().GetText(), "Highscore Child mode");
    EXPECT_STREQ(screen.NameCell(0).GetText(), "Kid");
    EXPECT_STREQ(screen.LevelCell(0).GetText(), "7");
    EXPECT_STREQ(screen.ScoreCell(0).GetText(), "9000000");
    EXPECT_STREQ(screen.RankCell(9).GetText(), "10");
    // Rows count from 0 and lie 24 pixels apart from 95 down, so the tenth row is at 95 + 216 =
    // 311.
    EXPECT_EQ(screen.RankCell(9).GetY(), 95 + 24 * 9);
    EXPECT_EQ(screen.ScoreCell(0).GetX(), 440);

    Press(screen, kLetterA);
    EXPECT_EQ(Difficulty, DIFFICULTY_CHILD_MODE) << "other keys do nothing";
    Settle(screen);
    Click(screen, screen.Footer());
    EXPECT_EQ(Difficulty, DIFFICULTY_NORMAL_MODE);
    EXPECT_STREQ(screen.Title().GetText(), "Highscore Normal mode");
    EXPECT_STREQ(screen.NameCell(0).GetText(), "Pro");
    // The click only turned to the second table; leaving for the menu takes another input.
    EXPECT_EQ(Pending(), "-/-");

    Press(screen, kSpace);
    EXPECT_EQ(Pending(), Switch(STATE_MAINMENU, STATE_NONE));
    EXPECT_TRUE(SaveKept());
}

TEST_F(HighscoreTest, AfterAGameTheNewRowIsYellowAndTheSaveIsGone)
{
    SetDifficulty(DIFFICULTY_NORMAL_MODE);
    HighscoreAfterGame = 1;
    // Ranks count from 0, so this marks the third row, the one expected in yellow below.
    NewHighscoreRank = 2;
    CGuiHighscore& screen = Open<CGuiHighscore>(STATE_HIGHSCORE, true);
    EXPECT_TRUE(screen.IsAfterGame());
    // Opening the screen takes over both values and resets them, so that a later visit does not
    // count as after a game. IsAfterGame still answers for this screen, and -1 stands for no new
    // row.
    EXPECT_EQ(HighscoreAfterGame, 0);
    EXPECT_EQ(NewHighscoreRank, -1);
    EXPECT_FALSE(Exists(CurrentPlayer->szSaveFile));
    EXPECT_FALSE(Exists(CurrentPlayer->szLevelFile));
    EXPECT_STREQ(screen.NameCell(0).GetText(), "Pro");

    // The tint of each row's cells as drawn: yellow means no blue.
    for (int row = 0; row < CGuiHighscore::kRows; ++row) {
        // Cleared for each cell so that the last draw recorded belongs to this row's name.
        recorder.Last()->ClearRecord();
        const_cast<CGuiText&>(screen.NameCell(row)).Draw();
        ASSERT_FALSE(recorder.Last()->vDraws.empty());
        const platform::RenderVertex* v = recorder.Last()->DrawVertices(recorder.Last()->vDraws.back());
        EXPECT_EQ(v[0].colour, row == 2 ? 0xFFFFFF00u : 0xFFFFFFFFu) << row;
    }

    // After a game a single press leads to the menu, without a turn to another table first.
    Press(screen, kReturn);
    EXPECT_EQ(Pending(), Switch(STATE_MAINMENU, STATE_NONE));
}

TEST_F(HighscoreTest, WhereEscapeAndTheButtonsLead)
{
    // Escape depends on how the screen was opened: the two states of the switch trade places
    // between after a game and from the menu.
    const struct {
        bool afterGame;
        bool escape;  // else the right mouse button
        std::string pending;
    } table[] = {
        {true, true, Switch(STATE_MAINMENU, STATE_NONE)},
        {false, true, Switch(STATE_NONE, STATE_MAINMENU)},
        {true, false, Switch(STATE_MAINMENU, STATE_NONE)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.afterGame);
        // Set again for every row, since opening the screen resets the after-game flag. Exactly
        // one of the two flags is 1 each time.
        HighscoreAfterGame = row.afterGame ? 1 : 0;
        HighscoreFromMenu = row.afterGame ? 0 : 1;
        CGuiHighscore& screen = Open<CGuiHighscore>(STATE_HIGHSCORE, true);
        if (row.escape) {
            EXPECT_TRUE(screen.OnEscape());
        } else {
            inputState->PressButton(1);
            Step(&screen);
            inputState->ReleaseButton(1);
        }
        EXPECT_EQ(Pending(), row.pending);
        // Otherwise the next row could pass on the switch requested by this one.
        ClearPending();
    }
}

class ContinueTest : public HighscoreTest {};

TEST_F(ContinueTest, ContinueKeepsTheSaveAndNewGameDiscardsIt)
{
    CGuiContinue& screen = Open<CGuiContinue>(STATE_CONTINUE, true);
    EXPECT_EQ(ContinueSavedGame, 0);
    EXPECT_STREQ(screen.Line(3).GetText(), "");
    screen.OnMessage(CGuiContinue::CMD_CONTINUE_GAME, 0);
    EXPECT_EQ(ContinueSavedGame, 1);
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_GAME));
    EXPECT_TRUE(SaveKept());
    ClearPending();

    CGuiContinue& again = Open<CGuiContinue>(STATE_CONTINUE, true);
    // Any level but 1 would do; it shows that a new game sets the level back. ContinueSavedGame is
    // likewise still 1 from the first half until this screen is opened.
    CurrentLevel = 9;
    again.OnMessage(CGuiContinue::CMD_NEW_GAME, 0);
    EXPECT_EQ(ContinueSavedGame, 0);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_FALSE(Exists(CurrentPlayer->szSaveFile));
    EXPECT_FALSE(Exists(CurrentPlayer->szLevelFile));
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_GAME));
}

TEST_F(ContinueTest, GoBackEscapeAndStrayMessagesKeepTheSave)
{
    // The ids 0 and -1 only choose a branch in the loop and are not sent as messages. Go back
    // leads to the main menu even when the last menu was the multiplayer one, and the last three
    // ids are messages that must request no switch.
    const struct {
        int lastMenu;
        int id;  // 0: Escape, -1: the Go back button
        std::string pending;
    } table[] = {
        {STATE_MAINMENU, -1, Switch(STATE_MAINMENU, STATE_NONE)},
        {STATE_MULTIPLAYER, -1, Switch(STATE_MAINMENU, STATE_NONE)},
        {STATE_MAINMENU, 0, Switch(STATE_NONE, STATE_MAINMENU)},
        {STATE_MAINMENU, CMD_OK, "-/-"},
        {STATE_MAINMENU, 3, "-/-"},
        {STATE_MAINMENU, MSG_GUI_HIDE, "-/-"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        LastMenuState = row.lastMenu;
        CGuiContinue& screen = Open<CGuiContinue>(STATE_CONTINUE, true);
        if (row.id == 0) {
            EXPECT_TRUE(screen.OnEscape());
        } else if (row.id == -1) {
            Settle(screen);
            // Clicks the real button instead of sending its message, so the way from the button to
            // the screen is checked too.
            Click(screen, screen.GoBackButton());
        } else {
            screen.OnMessage(row.id, 0);
        }
        EXPECT_EQ(Pending(), row.pending);
        EXPECT_TRUE(SaveKept());
        ClearPending();
    }
}

}  // namespace
