// The editor's commands from its panel: what each leaves on disk, in the editor and
// on the panel.
#include <cctype>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "engine/core/CEngine.h"

namespace editortest {
namespace {

class EditorCommands : public EditorFixture {};

TEST_F(EditorCommands, EnteringOpensTheCurrentLevel)
{
    WritePack(5);
    MountLevels();
    CurrentLevelName = "3.lvl";
    QuitAfterSave = 1;  // left so by a game left for the main menu
    OpenEditor();
    EXPECT_EQ(Editor()->sLevelName, "3.lvl");
    // Files 1 to 5 exist, so 6 is the first free number.
    EXPECT_EQ(Editor()->iFirstFree, 6);
    EXPECT_EQ(Editor()->field.board.cells[0][0].type, 3) << "level 3's grid";
    EXPECT_EQ(ShownLevels(), Range(1, 5));
    EXPECT_EQ(CheckedLevel(), 3);
    EXPECT_EQ(EditorMode, 1);
    EXPECT_EQ(QuitAfterSave, 0) << "the field would hide the board";
    EXPECT_EQ(BallSprites.GetCount(), 14);
    EXPECT_FLOAT_EQ(CMouseCursor::Instance()->vClipMax.y, 480.0f) << "the panel's limit is the one in force";
}

TEST_F(EditorCommands, ANewEditorOnAMissingLevelStartsOnTheFirstFreeNumber)
{
    WritePack(2);
    MountLevels();
    // A pack of two has no level 9, so the editor starts an empty board under number 3, the first
    // one free.
    CurrentLevelName = "9.lvl";
    OpenEditor();
    EXPECT_EQ(Editor()->sLevelName, "3.lvl");
    for (const auto& row : Editor()->field.board.cells)
        for (const BallCell& cell : row)
            EXPECT_TRUE(cell.IsEmpty());
    // Level 3 has no file yet and therefore no button to check; 0 stands for none.
    EXPECT_EQ(CheckedLevel(), 0);
}

// Command sequences from the panel on a pack of five levels with level 3 open.
enum Command { NEW, CLEAR, SAVE, UP, DOWN, OPEN1, OPEN5 };
// One row of the sequence test: the buttons to click in order, then the state they must leave. The
// length of files is also the number of level files and level buttons expected at the end.
struct SequenceCase {
    const char* what;
    std::vector<Command> commands;
    std::string name;           // the editor's level afterwards
    std::string currentName;    // CurrentLevelName afterwards
    std::vector<int> files;     // level held by files 1, 2, ...: 0 the empty level
    int checked;                // the checked level button, 0 for none
};

// GoogleTest finds this by the type of its argument and prints the text of the case in place of
// the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.what; }

class EditorSequences : public EditorFixture, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // Goes through the panel's own buttons, so the way from a click to the editor is tested along
    // with the command.
    void Run(Command c)
    {
        CGuiEditor* p = Panel();
        switch (c) {
        case NEW: ClickButton(p->btnNew); break;
        case CLEAR: ClickButton(p->btnClear); break;
        case SAVE: ClickButton(p->btnSave); break;
        case UP: ClickButton(p->btnMoveUp); break;
        case DOWN: ClickButton(p->btnMoveDown); break;
        case OPEN1: ClickButton(p->btnLevels[0]); break;
        // btnLevels counts from 0, so level 5 is button 4.
        case OPEN5: ClickButton(p->btnLevels[4]); break;
        }
    }
};

TEST_P(EditorSequences, LeaveTheFilesTheEditorAndThePanelInStep)
{
    const SequenceCase& c = GetParam();
    WritePack(5);
    MountLevels();
    CurrentLevelName = "3.lvl";
    OpenEditor();
    for (Command command : c.commands)
        Run(command);
    EXPECT_EQ(Editor()->sLevelName, c.name);
    EXPECT_EQ(CurrentLevelName, c.currentName);
    for (size_t i = 0; i < c.files.size(); ++i)
        EXPECT_EQ(OnDisk(static_cast<int>(i) + 1), c.files[i] ? LevelBytes(c.files[i]) : Level().Bytes_())
            << "file " << i + 1;
    // Neither a file one past the list nor the temporary one may be left over. With five entries,
    // 6.lvl must not exist.
    EXPECT_FALSE(scratch.Exists("levels/" + LevelFileName(static_cast<int>(c.files.size()) + 1)));
    EXPECT_FALSE(scratch.Exists("levels/_tmp.lvl"));
    EXPECT_EQ(ShownLevels(), Range(1, static_cast<int>(c.files.size())));
    EXPECT_EQ(CheckedLevel(), c.checked);
    EXPECT_EQ(Panel()->Shows(Panel()->btnNew), true);
}

// Each number in the file lists names the original level whose bytes that file now holds. Two
// moves up from 3 turn 1 2 3 4 5 into 1 3 2 4 5 and then 3 1 2 4 5, and the editor follows its
// level to file 1. After a move up, clear and save, the empty board is in file 2 and old level 2
// stays in file 3. A new level that was never saved has no file to swap, so moving it changes
// nothing.
const SequenceCase kSequences[] = {
    {"nothing", {}, "3.lvl", "3.lvl", {1, 2, 3, 4, 5}, 3},
    {"new then save makes file 6", {NEW, SAVE}, "6.lvl", "6.lvl", {1, 2, 3, 4, 5, 0}, 6},
    {"move up on 3 swaps 2 and 3", {UP}, "2.lvl", "2.lvl", {1, 3, 2, 4, 5}, 2},
    {"move down on 3 swaps 3 and 4", {DOWN}, "4.lvl", "4.lvl", {1, 2, 4, 3, 5}, 4},
    {"move up twice goes to the top", {UP, UP}, "1.lvl", "1.lvl", {3, 1, 2, 4, 5}, 1},
    {"move up on 1 only refreshes", {OPEN1, UP}, "1.lvl", "1.lvl", {1, 2, 3, 4, 5}, 1},
    {"move down on the last only refreshes", {OPEN5, DOWN}, "5.lvl", "5.lvl", {1, 2, 3, 4, 5}, 5},
    {"move up on an unsaved new level leaves no hole", {NEW, UP}, "6.lvl", "6.lvl", {1, 2, 3, 4, 5}, 0},
    {"move down on an unsaved new level", {NEW, DOWN}, "6.lvl", "6.lvl", {1, 2, 3, 4, 5}, 0},
    {"a saved new level moves up", {NEW, SAVE, UP}, "5.lvl", "5.lvl", {1, 2, 3, 4, 0, 5}, 5},
    {"the grid follows its level: clear after moving, then save", {UP, CLEAR, SAVE}, "2.lvl", "2.lvl",
     {1, 0, 2, 4, 5}, 2},
    {"save of an existing level keeps the list", {SAVE}, "3.lvl", "3.lvl", {1, 2, 3, 4, 5}, 3},
};

// Test names may hold letters and digits but no spaces, so the text is joined with each word
// capitalised: "new then save makes file 6" becomes NewThenSaveMakesFile6. The results must differ
// between cases, as GoogleTest refuses duplicate names.
std::string CaseName(const ::testing::TestParamInfo<SequenceCase>& info)
{
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        // isalnum and toupper are undefined for negative values other than EOF, and a plain char
        // may be negative, hence the casts.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Panel, EditorSequences, ::testing::ValuesIn(kSequences), CaseName);

TEST_F(EditorCommands, WithThePackFullNewOpensLevelOneAndIsGone)
{
    WritePack(MAX_LEVELS);
    MountLevels();
    CurrentLevelName = "50.lvl";
    OpenEditor();
    // One past the limit means that no number is free, which is why the New button is hidden
    // below.
    EXPECT_EQ(Editor()->iFirstFree, MAX_LEVELS + 1);
    EXPECT_EQ(Editor()->sLevelName, "50.lvl");
    EXPECT_EQ(ShownLevels(), Range(1, MAX_LEVELS));
    EXPECT_FALSE(Panel()->Shows(Panel()->btnNew));
    // The command still arrives by its id (no button sends it now).
    const int32_t unused = 0;
    CEngine::Instance()->BroadcastMessage(CMD_EDITOR_NEW, reinterpret_cast<intptr_t>(&unused));
    EXPECT_EQ(Editor()->sLevelName, "1.lvl");
    EXPECT_EQ(CurrentLevelName, "1.lvl");
    EXPECT_EQ(Editor()->field.board.cells[0][0].type, 1) << "level 1 opened, not a new level";
    EXPECT_EQ(CheckedLevel(), 1);
    // Move down on the last level of a full pack does nothing.
    ClickButton(Panel()->btnLevels[MAX_LEVELS - 1]);
    ClickButton(Panel()->btnMoveDown);
    // Written out as 117, the value of MAX_LEVELS this test expects, so a change of the limit has
    // to be made here too.
    EXPECT_EQ(Editor()->sLevelName, "117.lvl");
    EXPECT_EQ(OnDisk(MAX_LEVELS), LevelBytes(MAX_LEVELS));
}

TEST_F(EditorCommands, CommandButtonsAndLevelColumnsStandWhereThePlayerExpectsThem)
{
    WritePack(MAX_LEVELS);
    MountLevels();
    OpenEditor();
    const CGuiEditor& p = *Panel();
    // Holds a reference to the panel's own button, so the panel must stay open while the table is
    // in use.
    struct Button {
        const CGuiTextButton& button;
        const char* text;
        int x, y, command;
    };
    // Main Menu carries the number of a state, while the other buttons carry editor commands.
    const Button commands[] = {
        {p.btnNew, "New", 190, 380, CMD_EDITOR_NEW},
        {p.btnClear, "Clear", 190, 410, CMD_EDITOR_CLEAR},
        {p.btnMoveUp, "Move up", 300, 380, CMD_EDITOR_MOVE_UP},
        {p.btnMoveDown, "Move down", 300, 410, CMD_EDITOR_MOVE_DOWN},
        {p.btnMainMenu, "Main Menu", 300, 440, STATE_MAINMENU},
        {p.btnSave, "Save", 440, 380, CMD_EDITOR_SAVE},
        {p.btnPlay, "Play", 440, 410, CMD_EDITOR_PLAY},
        {p.btnPlayCont, "Play Cont.", 440, 440, CMD_EDITOR_PLAY_CONTINUE},
    };
    for (const Button& b : commands) {
        SCOPED_TRACE(b.text);
        EXPECT_STREQ(b.button.GetText(), b.text);
        EXPECT_EQ(b.button.GetX(), b.x);
        EXPECT_EQ(b.button.GetY(), b.y);
        EXPECT_EQ(b.button.GetCommand(), b.command);
        EXPECT_TRUE(b.button.IsCentered());
    }
    // Six columns of 21, the middle of the screen left to the board.
    const int columns[] = {5, 43, 81, 526, 564, 602};
    // Dividing k - 1 by 21 gives the column and the remainder gives the row. Level 43 gives 42, so
    // column 2 and row 0, at x 81 and y 0. Level 117 gives 116, so column 5 and row 11, at y 242.
    // The six columns have room for 126 levels; a higher limit would read past the array.
    for (int k = 1; k <= MAX_LEVELS; ++k) {
        const CGuiTextButton& b = p.btnLevels[k - 1];
        SCOPED_TRACE(k);
        EXPECT_EQ(b.GetX(), columns[(k - 1) / 21]);
        EXPECT_EQ(b.GetY(), 22 * ((k - 1) % 21));
        EXPECT_STREQ(b.GetText(), std::to_string(k).c_str());
        EXPECT_EQ(b.GetUserValue(), k);
        EXPECT_TRUE(b.IsToggle());
        EXPECT_FALSE(b.PlaysSounds());
    }
}

TEST_F(EditorCommands, AFailedSaveAddsNoButtonShowsOnThePanelAndPlaysNothing)
{
    WritePack(5);
    MountLevels();
    // Nothing can be written as level 6: a folder stands in its place.
    std::filesystem::create_directories(scratch.Path() / "levels" / "6.lvl");
    OpenEditor();
    ClickButton(Panel()->btnNew);
    // Number 6 counts as free although a folder has that name, which is what leads the save to the
    // blocked path.
    ASSERT_EQ(Editor()->sLevelName, "6.lvl");
    ClickButton(Panel()->btnSave);
    EXPECT_EQ(ShownLevels(), Range(1, 5)) << "no button for a file never written";
    EXPECT_STREQ(Panel()->btnSave.GetText(), "Save failed");
    ClickButton(Panel()->btnPlay);
    // Runs a frame so that a requested change of state would take effect and be noticed by the two
    // checks after it.
    Frame();
    EXPECT_NE(Editor(), nullptr) << "no game without its level";
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_NO_CHANGE);

    // With the folder gone, the same button writes the same board. The level gets its button, and
    // the text on Save returns to normal.
    std::filesystem::remove(scratch.Path() / "levels" / "6.lvl");
    ClickButton(Panel()->btnSave);
    EXPECT_EQ(ShownLevels(), Range(1, 6));
    EXPECT_EQ(CheckedLevel(), 6);
    EXPECT_STREQ(Panel()->btnSave.GetText(), "Save");
}

TEST_F(EditorCommands, AnEditedLevelIsSavedOverItsOldFile)
{
    WritePack(3);
    MountLevels({1, 2, 3});  // and shipped in the archive, which is never written
    // Read before the edit, to compare the archive byte for byte after the save.
    const Bytes archive = scratch.Read("levels.jvd");
    CurrentLevelName = "2.lvl";
    OpenEditor();
    Editor()->field.board.cells[5][5] = BallCell{BALL_OBSTACLE, 0};
    ClickButton(Panel()->btnSave);
    // The expected file is built separately, from numbered level 2 with the one obstacle added, so
    // the whole file is compared and not just the changed cell.
    Level expected = NumberedLevel(2);
    expected.Put(5, 5, BALL_OBSTACLE);
    EXPECT_EQ(OnDisk(2), expected.Bytes_());
    EXPECT_EQ(scratch.Read("levels.jvd"), archive);
    EXPECT_EQ(ShownLevels(), Range(1, 3));
    EXPECT_STREQ(Panel()->btnSave.GetText(), "Save");
}

TEST_F(EditorCommands, EscapeAndMainMenuLeaveForTheMainMenu)
{
    WritePack(1);
    MountLevels();
    // Both ways out must give the same result. The second round opens the editor again after the
    // first has closed it, so it also covers coming back.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Main Menu");
        OpenEditor();
        if (escape)
            EXPECT_TRUE(CEngine::Instance()->OnEscape());
        else
            ClickButton(Panel()->btnMainMenu);
        // The click or key only asks for the change of state; the checks follow a frame in which
        // it is carried out.
        Frame();
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(Panel(), nullptr) << "the main menu replaces the panel";
        EXPECT_EQ(BallSprites.GetCount(), 0) << "the editor's ball images go with it";
    }
}

}  // namespace
}  // namespace editortest
