#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "screens/GameFolders.h"
#include "tests/support/ScratchFolder.h"

namespace {

TEST(UserDataFolderTest, XdgDataHomeWhenAbsoluteElseHome)
{
    struct Case {
        const char* szXdg;
        const char* szHome;
        const char* szExpected;
    } cases[] = {
        {"/data/kim", "/home/kim", "/data/kim/zorlith"},
        {"", "/home/kim", "/home/kim/.local/share/zorlith"},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {"data", "/home/kim", "/home/kim/.local/share/zorlith"},
        {"/data/kim", "", "/data/kim/zorlith"},
        {"", "", ""},
        {"data", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDataFolder(c.szXdg, c.szHome), c.szExpected) << c.szXdg << " | " << c.szHome;
}

// A tree of folders in a scratch folder: the places the game looks in, each with or
// without a data folder.
class ChooseGameFoldersTest : public ::testing::Test {
public:
    testsupport::ScratchFolder scratch{"zl_folders", testsupport::ScratchFolder::FOLDER_ONLY};
    std::string start = scratch / "start";
    std::string prefix = scratch / "prefix";
    std::string program = prefix + "/bin";
    std::string installed = prefix + "/share/zorlith";
    std::string build = scratch / "build";
    std::string user = scratch / "home/.local/share/zorlith";

    void SetUp() override
    {
        for (const std::string& folder : {start, program, installed, build})
            std::filesystem::create_directories(folder);
    }
    static void GiveData(const std::string& folder) { std::filesystem::create_directories(folder + "/zorlith_data"); }
    GameFolders Choose(const std::string& userFolder) const
    {
        return ChooseGameFolders(start, program, "../share/zorlith", build, userFolder);
    }
};

TEST_F(ChooseGameFoldersTest, GameFolderIsTheFirstPlaceHoldingData)
{
    // Where the data lies (the earlier places win), and where the game then runs.
    struct Case {
        const char* szWhy;
        bool bStart, bProgram, bInstalled, bBuild;
        std::string ChooseGameFoldersTest::*pExpected;
    } cases[] = {
        {"run from its folder", true, true, true, true, &ChooseGameFoldersTest::start},
        {"data beside the program", false, true, true, true, &ChooseGameFoldersTest::program},
        {"the build folder", false, false, false, true, &ChooseGameFoldersTest::build},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(scratch.Path());
        SetUp();
        if (c.bStart)
            GiveData(start);
        if (c.bProgram)
            GiveData(program);
        if (c.bInstalled)
            GiveData(installed);
        if (c.bBuild)
            GiveData(build);
        const GameFolders chosen = Choose(user);
        EXPECT_EQ(chosen.sWorkingFolder, this->*c.pExpected) << c.szWhy;
        EXPECT_EQ(chosen.sDataFolder, ".\\zorlith_data") << c.szWhy;
        EXPECT_FALSE(chosen.bUserFolder) << c.szWhy;
    }
}

TEST_F(ChooseGameFoldersTest, InstalledDataIsReadFromItsPlaceAndWritesGoToTheUserFolder)
{
    GiveData(installed);
    GiveData(build);  // the installed layout comes before the build folder
    const GameFolders chosen = Choose(user);
    EXPECT_TRUE(chosen.bUserFolder);
    EXPECT_EQ(chosen.sWorkingFolder, user);
    // By its full path, without the ".." of the way there.
    EXPECT_EQ(chosen.sDataFolder, installed + "/zorlith_data");
}

TEST_F(ChooseGameFoldersTest, WithoutAUserFolderTheInstalledGameRunsInItsOwnFolder)
{
    GiveData(installed);
    const GameFolders chosen = Choose("");
    EXPECT_FALSE(chosen.bUserFolder);
    EXPECT_EQ(chosen.sWorkingFolder, installed);
    EXPECT_EQ(chosen.sDataFolder, ".\\zorlith_data");
}

TEST_F(ChooseGameFoldersTest, NoDataAnywhereLeavesTheWorkingFolderAlone)
{
    const GameFolders chosen = Choose(user);
    EXPECT_EQ(chosen.sWorkingFolder, "");
    EXPECT_EQ(chosen.sDataFolder, ".\\zorlith_data");
    EXPECT_FALSE(chosen.bUserFolder);
}

TEST_F(ChooseGameFoldersTest, ReadOnlyDataFolderSendsWritesToTheUserFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    GiveData(start);
    ::chmod((start + "/zorlith_data").c_str(), 0555);
    const GameFolders chosen = Choose(user);
    ::chmod((start + "/zorlith_data").c_str(), 0755);
    EXPECT_TRUE(chosen.bUserFolder);
    EXPECT_EQ(chosen.sWorkingFolder, user);
    EXPECT_EQ(chosen.sDataFolder, start + "/zorlith_data");
}

TEST(CurrentGameFoldersTest, WithoutEnteringTheGameRunsWhereItWasStarted)
{
    const GameFolders& folders = CurrentGameFolders();
    EXPECT_EQ(folders.sWorkingFolder, "");
    EXPECT_EQ(folders.sDataFolder, ".\\zorlith_data");
    EXPECT_FALSE(folders.bUserFolder);
}

}  // namespace
