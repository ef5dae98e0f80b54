// The writable level folder: made at start-up inside the data folder, read before the
// shipped level archive, so edited levels survive a restart and the archive is never
// written.
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "game/field/CBallBoard.h"
#include "game/state/GameProgress.h"
#include "game/editor/LevelFiles.h"
#include "screens/WinMain.h"
#include "tests/engine/files/FilesTestSupport.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Served(const std::string& name)
{
    std::vector<uint8_t> b;
    if (!ReadLevelFile(name, b))
        return "(none)";
    return std::string(b.begin(), b.end());
}

TEST(LevelFolder, EditedLevelsAreReadFirstAndSurviveARestart)
{
    testsupport::ScratchFolder scratch("zl_levels");
    filestest::ArchiveWriter archive;
    archive.Add("1.lvl", "shipped one").Add("2.lvl", "shipped two").CentralDirectory();
    scratch.Write("zorlith_data/levels.jvd", archive.bytes);
    scratch.Write("zorlith_data/3.lvl", Bytes("loose in the data folder"));
    CFileManager::Instance()->UnmountAll();

    MountDataFileSystems();
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "zorlith_data" / "levels")) << "made when missing";
    EXPECT_EQ(Served("2.lvl"), "shipped two");
    EXPECT_FALSE(LevelFileExists("3.lvl")) << "a loose file in the data folder is no level";
    ASSERT_TRUE(WriteLevelFile("2.lvl", Bytes("edited two")));
    EXPECT_EQ(scratch.Read("zorlith_data/levels/2.lvl"), Bytes("edited two"));
    EXPECT_EQ(scratch.Read("zorlith_data/levels.jvd"), archive.bytes);

    // The next start finds the folder in place and the edited level in front.
    CFileManager::Instance()->UnmountAll();
    MountDataFileSystems();
    EXPECT_EQ(Served("2.lvl"), "edited two");
    EXPECT_EQ(Served("1.lvl"), "shipped one");
}

// A level of empty cells with a row of balls of one colour under the ceiling.
std::vector<uint8_t> LevelOf(int type)
{
    std::vector<uint8_t> b(static_cast<size_t>(BOARD_CELLS) * 8);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        filefields::PutI32(&b[static_cast<size_t>(i) * 8], i < BOARD_COLS ? type : BALL_EMPTY);
        filefields::PutI32(&b[static_cast<size_t>(i) * 8 + 4], 0);
    }
    return b;
}

TEST(LevelFolder, AnEditedFileThatHoldsNoLevelGivesWayToTheShippedLevel)
{
    testsupport::ScratchFolder scratch("zl_levels");
    const std::vector<uint8_t> shipped = LevelOf(3);
    filestest::ArchiveWriter archive;
    archive.Add("1.lvl", std::string(shipped.begin(), shipped.end())).CentralDirectory();
    scratch.Write("zorlith_data/levels.jvd", archive.bytes);
    CFileManager::Instance()->UnmountAll();
    MountDataFileSystems();

    std::mt19937 random(26);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"a byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"random bytes", [&](std::vector<uint8_t>& b) { for (auto& v : b) v = static_cast<uint8_t>(random()); }},
        {"an unknown ball type", [](std::vector<uint8_t>& b) { filefields::PutI32(&b[8 * 5], 14); }},
        {"a type below empty", [](std::vector<uint8_t>& b) { filefields::PutI32(&b[8 * 20], -2); }},
        {"a frame the balls lack", [](std::vector<uint8_t>& b) { filefields::PutI32(&b[8 * 3 + 4], 1); }},
        {"an empty cell with a frame", [](std::vector<uint8_t>& b) { filefields::PutI32(&b[8 * 40 + 4], 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> edited = LevelOf(5);
        c.damage(edited);
        scratch.Write("zorlith_data/levels/1.lvl", edited);
        EXPECT_TRUE(LevelFileExists("1.lvl"));
        std::vector<uint8_t> served;
        ASSERT_TRUE(ReadLevelFile("1.lvl", served));
        EXPECT_EQ(served, shipped);
        CBallBoard board;
        ASSERT_TRUE(board.LoadLevel("1.lvl"));
        EXPECT_EQ(board.cells[0][0].type, 3) << "the shipped level is played";
    }
    // An edited level that holds a level is the one played.
    scratch.Write("zorlith_data/levels/1.lvl", LevelOf(5));
    CBallBoard board;
    ASSERT_TRUE(board.LoadLevel("1.lvl"));
    EXPECT_EQ(board.cells[0][0].type, 5);
    // Without a shipped level to give way to, the file is read as far as it goes.
    std::vector<uint8_t> cut = LevelOf(2);
    cut.resize(80);
    scratch.Write("zorlith_data/levels/60.lvl", cut);
    ASSERT_TRUE(LevelFileExists("60.lvl"));
    ASSERT_TRUE(board.LoadLevel("60.lvl"));
    EXPECT_EQ(board.cells[0][9].type, 2);
    EXPECT_EQ(board.cells[1][0].type, BALL_EMPTY);
}

}  // namespace
