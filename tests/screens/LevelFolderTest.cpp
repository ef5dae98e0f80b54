// The writable level folder: made at start-up inside the data folder, read before the
// shipped level archive, so edited levels survive a restart and the archive is never
// written.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"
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

}  // namespace
