// Moving levels never loses one: the swap by content through the writable level
// folder, whatever lies there or behind it.
#include <set>

#include <gtest/gtest.h>

#include "EditorTestSupport.h"

namespace editortest {
namespace {

class LevelSwap : public EditorFixture {
protected:
    // The levels the files 1, 2, ... hold as the game reads them, up to the first
    // missing one: 0 for a level no numbered level matches.
    static std::vector<int> Pack()
    {
        std::vector<int> held;
        for (int k = 1; k <= MAX_LEVELS && LevelFileExists(LevelFileName(k)); ++k) {
            int id = 0;
            for (int j = 1; j <= 8 && !id; ++j)
                id = Served(k) == LevelBytes(j) ? j : 0;
            held.push_back(id);
        }
        return held;
    }
};

struct SwapCase {
    const char* what;
    std::vector<int> folder;     // levels written in the level folder
    std::initializer_list<int> archive;  // levels shipped in the archive behind it
    std::vector<int> blocked;    // level names a folder stands in for: they cannot be written
    bool leftoverTemporary;      // a "_tmp.lvl" left behind by an earlier run
    std::string name;            // the editor's level after "Move up" on level 3
    std::vector<int> pack;       // what the pack holds afterwards
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.what; }

class LevelSwapCases : public LevelSwap, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(LevelSwapCases, MoveUpOnLevelThree)
{
    const SwapCase& c = GetParam();
    for (int k : c.folder)
        WriteLevel(LevelFileName(k), NumberedLevel(k));
    for (int k : c.blocked)
        std::filesystem::create_directories(scratch.Path() / "levels" / LevelFileName(k));
    if (c.leftoverTemporary)
        scratch.Write("levels/_tmp.lvl", Bytes(7, 0x55));
    MountLevels(c.archive);
    const Bytes archive = scratch.Read("levels.jvd");
    CurrentLevelName = "3.lvl";
    OpenEditor();
    ClickButton(Panel()->btnMoveUp);
    EXPECT_EQ(Editor()->sLevelName, c.name);
    EXPECT_EQ(CurrentLevelName, c.name);
    EXPECT_EQ(Pack(), c.pack);
    EXPECT_EQ(scratch.Read("levels.jvd"), archive) << "the shipped archive is never written";
    EXPECT_FALSE(scratch.Exists("levels/_tmp.lvl"));
}

const SwapCase kSwaps[] = {
    {"in the folder", {1, 2, 3, 4, 5}, {}, {}, false, "2.lvl", {1, 3, 2, 4, 5}},
    {"with a leftover temporary file", {1, 2, 3, 4, 5}, {}, {}, true, "2.lvl", {1, 3, 2, 4, 5}},
    {"only in the archive", {}, {1, 2, 3, 4, 5}, {}, false, "2.lvl", {1, 3, 2, 4, 5}},
    {"one in the folder, one in the archive", {3}, {1, 2, 4, 5}, {}, false, "2.lvl", {1, 3, 2, 4, 5}},
    // Level 2 is written first; when level 3 then fails, level 2 is put back.
    {"when the second write fails", {}, {1, 2, 3, 4, 5}, {3}, false, "3.lvl", {1, 2, 3, 4, 5}},
    {"when the first write fails", {}, {1, 2, 3, 4, 5}, {2}, false, "3.lvl", {1, 2, 3, 4, 5}},
    {"with level 2 missing nothing moves", {1, 3, 4, 5}, {}, {}, false, "3.lvl", {1}},
};

std::string SwapName(const ::testing::TestParamInfo<SwapCase>& info)
{
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, LevelSwapCases, ::testing::ValuesIn(kSwaps), SwapName);

// Every sequence of three commands from the panel, on a pack of five levels with
// level 3 open: afterwards the pack still runs from 1 without a hole and holds every
// one of the five levels.
TEST_F(LevelSwap, NoSequenceOfCommandsLosesALevel)
{
    MountLevels();
    // Clear is left out: a level cleared and saved is the player's own edit.
    CGuiTextButton CGuiEditor::*const commands[] = {&CGuiEditor::btnNew, &CGuiEditor::btnSave,
                                                    &CGuiEditor::btnMoveUp, &CGuiEditor::btnMoveDown};
    const int kinds = static_cast<int>(std::size(commands)) + 2;  // and opening levels 1 and 5
    for (int seq = 0; seq < kinds * kinds * kinds; ++seq) {
        std::filesystem::remove_all(scratch.Path() / "levels");
        WritePack(5);
        CurrentLevelName = "3.lvl";
        OpenEditor();
        std::string trace;
        for (int i = 0, s = seq; i < 3; ++i, s /= kinds) {
            const int kind = s % kinds;
            trace += std::to_string(kind);
            if (kind < static_cast<int>(std::size(commands)))
                ClickButton(Panel()->*commands[kind]);
            else
                ClickButton(Panel()->btnLevels[kind == kinds - 1 ? 4 : 0]);
        }
        const std::vector<int> pack = Pack();
        const std::set<int> held(pack.begin(), pack.end());
        for (int k = 1; k <= 5; ++k)
            EXPECT_TRUE(held.count(k)) << "level " << k << " lost by commands " << trace;
        EXPECT_FALSE(LevelFileExists(LevelFileName(static_cast<int>(pack.size()) + 2)))
            << "a hole in the pack after commands " << trace;
        CStateManager::OverlayInstance()->ExitAll();
        CStateManager::MainInstance()->ExitAll();
    }
}

}  // namespace
}  // namespace editortest
