// The main menu and the player choice: what every command and Escape asks for.
#include <string>

#include <gtest/gtest.h>

#include "engine/sound/CSoundBass.h"
#include "screens/CGuiMenu.h"
#include "screens/CGuiPlayer.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;
using screentest::Switch;

// Opens the main menu and the player choice one at a time, sends them commands, clicks or Escape,
// and checks which switch they ask for. A request is only recorded, not carried out: Pending()
// gives it as text, overlay before main, with "-/-" when neither is to change. Tests that go
// through a table clear the request after each row, so that no row sees the one before. Globals
// such as CurrentPlayer, ContinueSavedGame and LastMenuState carry choices between screens, and
// the tests set them beforehand to see them change.
class MainMenuTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The menu shows the current player's name and changes that player's child mode, so there
        // has to be a player before it opens.
        CreateProfile("Ann");
    }
};

TEST_F(MainMenuTest, EveryCommandAndEscape)
{
    // The last three rows are ids that the menu does not answer: they ask for no switch and do not
    // quit.
    const struct {
        int id;
        std::string pending;
        bool quits;
    } table[] = {
        {STATE_PLAYER, Switch(STATE_PLAYER, STATE_NONE), false},
        {STATE_OPTIONS, Switch(STATE_OPTIONS, STATE_NONE), false},
        {STATE_MULTIPLAYER, Switch(STATE_MULTIPLAYER, STATE_NONE), false},
        {STATE_HIGHSCORE, Switch(STATE_HIGHSCORE, STATE_NONE), false},
        {STATE_EDITOR, Switch(STATE_NONE, STATE_EDITOR), false},
        {CMD_CONTINUE_SAVED_GAME, Switch(STATE_NONE, STATE_GAME), false},
        {CMD_EXIT, "-/-", true},
        {CMD_MORE_GAMES, "-/-", true},
        {CMD_OK, "-/-", false},
        {STATE_LOD, "-/-", false},
        {0, "-/-", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        CGuiMenu& menu = Open<CGuiMenu>(STATE_MAINMENU, true);
        // Set after opening, because entering the menu writes some of these flags itself.
        // HighscoreAfterGame starts at 1 so that the highscore row can show it being cleared.
        ContinueSavedGame = 0;
        HighscoreAfterGame = 1;
        menu.OnMessage(row.id, 0);
        EXPECT_EQ(Pending(), row.pending);
        EXPECT_EQ(QuitAsked(), row.quits);
        if (row.id == STATE_HIGHSCORE) {
            EXPECT_EQ(HighscoreFromMenu, 1);
            EXPECT_EQ(HighscoreAfterGame, 0);
        }
        // Checked for every row: only the continue command may raise this flag, as any other way
        // out would otherwise resume a saved game.
        EXPECT_EQ(ContinueSavedGame, row.id == CMD_CONTINUE_SAVED_GAME ? 1 : 0);
        ClearPending();
    }
    CGuiMenu& menu = Open<CGuiMenu>(STATE_MAINMENU, true);
    EXPECT_TRUE(menu.OnEscape());
    EXPECT_TRUE(QuitAsked());
    EXPECT_EQ(Pending(), "-/-");
}

TEST_F(MainMenuTest, EnteringSetsUpTheMenuFlow)
{
    // Both start with values the menu must replace, so the checks cannot pass on what was there
    // already.
    LastMenuState = STATE_MULTIPLAYER;
    HighscoreFromMenu = 1;
    CGuiMenu& menu = Open<CGuiMenu>(STATE_MAINMENU, true);
    EXPECT_EQ(LastMenuState, STATE_MAINMENU);
    EXPECT_EQ(HighscoreFromMenu, 0);
    EXPECT_EQ(ContinueSavedGame, 0);
    EXPECT_EQ(EditorMode, 0);
    EXPECT_EQ(CurrentLevelName, "1.lvl");
    EXPECT_STREQ(menu.PlayerNameButton().GetText(), "Ann");
    EXPECT_EQ(menu.GetControlCount(), 12);
}

TEST_F(MainMenuTest, ChildModeTogglesFlagAndText)
{
    CGuiMenu& menu = Open<CGuiMenu>(STATE_MAINMENU, true);
    EXPECT_STREQ(menu.ChildModeButton().GetText(), "Child mode OFF");
    // The controls slide in when a screen opens, so a click has to wait until the button has
    // reached its place.
    Settle(menu);
    Click(menu, menu.ChildModeButton());
    EXPECT_EQ(CurrentPlayer->bChildMode, 1);
    EXPECT_STREQ(menu.ChildModeButton().GetText(), "Child mode ON");
    Click(menu, menu.ChildModeButton());
    EXPECT_EQ(CurrentPlayer->bChildMode, 0);
    EXPECT_STREQ(menu.ChildModeButton().GetText(), "Child mode OFF");
    EXPECT_EQ(Pending(), "-/-");
}

TEST_F(MainMenuTest, PlayPicksTheDifficultyAndOffersASavedGame)
{
    // A saved game is offered on its save file alone: without a whole board it still
    // continues, on its saved level started again.
    enum class Board { Whole, Cut, Gone };
    const struct {
        bool childMode;
        bool saved;
        int difficulty;
        std::string pending;
        Board board;
    } table[] = {
        {false, false, DIFFICULTY_NORMAL_MODE, Switch(STATE_NONE, STATE_GAME), Board::Whole},
        {true, false, DIFFICULTY_CHILD_MODE, Switch(STATE_NONE, STATE_GAME), Board::Whole},
        {false, true, DIFFICULTY_NORMAL_MODE, Switch(STATE_CONTINUE, STATE_NONE), Board::Whole},
        {true, true, DIFFICULTY_CHILD_MODE, Switch(STATE_CONTINUE, STATE_NONE), Board::Whole},
        {false, true, DIFFICULTY_NORMAL_MODE, Switch(STATE_CONTINUE, STATE_NONE), Board::Cut},
        {false, true, DIFFICULTY_NORMAL_MODE, Switch(STATE_CONTINUE, STATE_NONE), Board::Gone},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.difficulty);
        // The save file of the row before would still be there, so it is removed first and
        // row.saved alone decides whether a game is offered.
        std::filesystem::remove(CurrentPlayer->szSaveFile);
        if (row.saved)
            WriteSavedGame(*CurrentPlayer);
        // Cuts the board file to half its size and leaves the save file whole; the next case
        // deletes the board altogether. Both still expect the continue question.
        if (row.board == Board::Cut)
            std::filesystem::resize_file(CurrentPlayer->szLevelFile, CBallBoard::SAVED_BOARD_SIZE / 2);
        if (row.board == Board::Gone)
            std::filesystem::remove(CurrentPlayer->szLevelFile);
        CurrentPlayer->bChildMode = row.childMode ? 1 : 0;
        // Replaces the value the row before left, so the check sees what this opening and this
        // message set.
        Difficulty = 3;
        CGuiMenu& menu = Open<CGuiMenu>(STATE_MAINMENU, true);
        menu.OnMessage(STATE_GAME, 0);
        EXPECT_EQ(Difficulty, row.difficulty);
        // The highscore table follows the difficulty: a value of 1 selects "hs1.dat".
        EXPECT_EQ(HighscoreList.sFile, "hs" + std::to_string(row.difficulty) + ".dat");
        EXPECT_EQ(Pending(), row.pending);
        ClearPending();
    }
}

// Starts without a profile of its own; each test creates the players it needs, since their number
// decides the layout.
class PlayerChoiceTest : public ScreenFixture {};

TEST_F(PlayerChoiceTest, NineProfilesFillTheListAndHideAddPlayer)
{
    // Ten names for a list of nine rows, so the last button belongs to "I" and "J" gets none.
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})
        CreateProfile(name);
    CGuiPlayer& screen = Open<CGuiPlayer>(STATE_PLAYER, true);
    // One fixed control, nine player buttons and Go back. With room left for a player the last
    // term is 2, as in the next test, because Add player is shown too.
    EXPECT_EQ(screen.GetControlCount(), 1 + 9 + 1);
    EXPECT_EQ(screen.PlayerButton(0).GetY(), 72);
    // The rows are 32 apart: 72 + 8 * 32 = 328.
    EXPECT_EQ(screen.PlayerButton(8).GetY(), 328);
    EXPECT_STREQ(screen.PlayerButton(8).GetText(), "I");
    // Alone, Go back stands in the middle at 320. Next to Add player the two stand at 240 and 400,
    // 80 to either side of it.
    EXPECT_EQ(screen.GoBackButton().GetX(), 320);
    EXPECT_EQ(screen.GoBackButton().GetY(), 395);
}

TEST_F(PlayerChoiceTest, ChoosingGoingBackAndAddingAPlayer)
{
    for (const char* name : {"Ann", "Bo", "Cid"})
        CreateProfile(name);
    CGuiPlayer& screen = Open<CGuiPlayer>(STATE_PLAYER, true);
    EXPECT_EQ(screen.GetControlCount(), 1 + 3 + 2);
    EXPECT_EQ(screen.GoBackButton().GetX(), 240);
    EXPECT_EQ(screen.GoBackButton().GetCommand(), STATE_MAINMENU);
    EXPECT_EQ(screen.AddPlayerButton().GetX(), 400);
    EXPECT_EQ(ContinueSavedGame, 0);
    Settle(screen);
    Click(screen, screen.PlayerButton(2));
    EXPECT_EQ(CurrentPlayer, Players[2].get());
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_MAINMENU));
    ClearPending();

    // Ids from 0 up are places in the player list, so with three players 3 is the first one past
    // the end. Ids outside the list that are no known command must do nothing.
    const struct {
        int id;
        std::string pending;
    } table[] = {
        {STATE_MAINMENU, Switch(STATE_NONE, STATE_MAINMENU)},
        {STATE_MULTIPLAYER, Switch(STATE_NONE, STATE_MULTIPLAYER)},
        {STATE_ENTERNAME, Switch(STATE_NONE, STATE_ENTERNAME)},
        {3, "-/-"},  // no fourth player
        {9, "-/-"},
        {-1, "-/-"},
        {STATE_GAME, "-/-"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        // Set again for each row, so the check after the message shows that none of these ids
        // changes the player.
        CurrentPlayer = Players[0].get();
        screen.OnMessage(row.id, 0);
        EXPECT_EQ(Pending(), row.pending);
        EXPECT_EQ(CurrentPlayer, Players[0].get());
        ClearPending();
    }

    // Changed while the screen is already open: Escape goes by the value at that moment, not by
    // the one from when the screen was entered.
    LastMenuState = STATE_MULTIPLAYER;
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_MULTIPLAYER));
}

}  // namespace
