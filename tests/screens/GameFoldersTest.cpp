/*
 * Checks how the game picks its working folder, data folder and user folder, and how reads and
 * writes are then spread over the mounted places. The first half builds trees of empty folders and
 * compares the GameFolders that come out of them. The second half hands such a GameFolders to
 * MountDataFileSystems, then reads and writes by bare file name and looks on disk to see where the
 * bytes landed. The file manager is one shared instance, so the mount tests unmount whatever was
 * there before they mount their own.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"
#include "game/editor/LevelFiles.h"
#include "screens/GameFolders.h"
#include "screens/WinMain.h"
#include "tests/engine/files/FilesTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Unprivileged.h"

namespace {

TEST(UserDataFolderTest, XdgDataHomeWhenAbsoluteElseHome)
{
    // An absolute XDG_DATA_HOME wins and only gets the game's name added; otherwise the path is
    // built from the home folder. With neither usable the result is empty, the same value that
    // ChooseGameFolders is given below for having no user folder.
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
    // The paths are built from one another in the order of declaration: scratch first, then
    // prefix, then program and installed. Moving a line up would use a string that is not yet
    // constructed. They are public because the case table below takes pointers to them, which a
    // derived test class may not form for protected members of its base.
    testsupport::ScratchFolder scratch{"zl_folders", testsupport::ScratchFolder::FOLDER_ONLY};
    std::string start = scratch / "start";
    std::string prefix = scratch / "prefix";
    std::string program = prefix + "/bin";
    std::string installed = prefix + "/share/zorlith";
    std::string build = scratch / "build";
    std::string user = scratch / "home/.local/share/zorlith";

    void SetUp() override
    {
        // The user folder is left out on purpose, so the choice is made while it does not exist
        // yet.
        for (const std::string& folder : {start, program, installed, build})
            std::filesystem::create_directories(folder);
    }
    // An empty folder of this name is enough to count as data in these tests.
    static void GiveData(const std::string& folder) { std::filesystem::create_directories(folder + "/zorlith_data"); }
    GameFolders Choose(const std::string& userFolder) const
    {
        // The third argument is relative to the program's folder: prefix/bin joined with
        // ../share/zorlith leads to prefix/share/zorlith, the installed member.
        return ChooseGameFolders(start, program, "../share/zorlith", build, userFolder);
    }
};

TEST_F(ChooseGameFoldersTest, GameFolderIsTheFirstPlaceHoldingData)
{
    // Where the data lies (the earlier places win), and where the game then runs.
    struct Case {
        const char* szWhy;
        bool bStart, bProgram, bInstalled, bBuild;
        // A pointer to member, because the expected path belongs to the fixture object; this->*
        // reads it when the row is checked.
        std::string ChooseGameFoldersTest::*pExpected;
    } cases[] = {
        {"run from its folder", true, true, true, true, &ChooseGameFoldersTest::start},
        {"data beside the program", false, true, true, true, &ChooseGameFoldersTest::program},
        {"the build folder", false, false, false, true, &ChooseGameFoldersTest::build},
    };
    for (const Case& c : cases) {
        // Takes away the data folders of the row before, then SetUp makes the bare tree again.
        // Without this the first row's data in start would win in every later row.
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
        // Relative to the chosen working folder and written with a backslash, unlike the full path
        // expected for installed data.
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
    // With no user folder to write to, the installed place is treated like an ordinary game
    // folder: it becomes the working folder and the data path is relative again.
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
    // Every folder is writable for root: the choice is made as an ordinary user, who
    // can enter the scratch folders but not write the data folder.
    GiveData(start);
    ::chmod(scratch.Path().c_str(), 0755);
    ::chmod((start + "/zorlith_data").c_str(), 0555);
    // The three checks come back as one number with a bit for each failure, so 5 would mean no
    // user folder (1) and a wrong data folder (4).
    const int result = testsupport::RunUnprivileged([this] {
        const GameFolders chosen = Choose(user);
        return (chosen.bUserFolder ? 0 : 1) | (chosen.sWorkingFolder == user ? 0 : 2) |
               (chosen.sDataFolder == start + "/zorlith_data" ? 0 : 4);
    });
    ::chmod((start + "/zorlith_data").c_str(), 0755);
    // The write permission is restored above this line because a failing ASSERT leaves the test at
    // once and the folder would stay read-only. The special value is tested first so that it is
    // not taken for a set of failure bits.
    ASSERT_NE(result, testsupport::kCouldNotDrop) << "could not become an ordinary user";
    EXPECT_EQ(result, 0) << "1: no user folder, 2: other working folder, 4: other data folder";
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Gives back a marker text for a file that does not open, which keeps it apart from a file that is
// there but empty.
std::string ReadThroughFiles(const std::string& name)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(name, FILEMODE_READ);
    if (!file)
        return "(none)";
    std::string text(static_cast<size_t>(file->GetSize()), '\0');
    file->Read(text.data(), static_cast<int>(text.size()));
    files->CloseFile(file);
    return text;
}

bool WriteThroughFiles(const std::string& name, const std::string& text)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(name, FILEMODE_CREATE);
    if (!file)
        return false;
    const bool written = file->Write(text.data(), static_cast<int>(text.size()));
    // Closed whether or not the write succeeded, so the caller only has to look at the result.
    files->CloseFile(file);
    return written;
}

TEST(UserFolderMountsTest, WritesLandInTheUserFolderAndTakePrecedenceOverTheInstalledData)
{
    testsupport::ScratchFolder user("zl_user");  // the working folder, as the program enters it
    testsupport::ScratchFolder installed("zl_installed", testsupport::ScratchFolder::FOLDER_ONLY);
    filestest::ArchiveWriter archive;
    archive.Add("1.lvl", "shipped one").CentralDirectory();
    installed.Write("zorlith_data/levels.jvd", archive.bytes);
    installed.Write("zorlith_data/sound.cfg", Bytes("shipped settings"));
    CFileManager::Instance()->UnmountAll();

    // Filled in by hand with what the choice gives for an installed game, so this test depends on
    // the mounting alone.
    GameFolders folders;
    folders.sWorkingFolder = user.Path().string();
    folders.sDataFolder = installed / "zorlith_data";
    folders.bUserFolder = true;
    MountDataFileSystems(folders);

    // The user folder has no such file yet, so the read falls through to the installed one. After
    // the write below, the same name gives the player's copy.
    EXPECT_EQ(ReadThroughFiles("sound.cfg"), "shipped settings");
    ASSERT_TRUE(WriteThroughFiles("sound.cfg", "the player's settings"));
    EXPECT_EQ(user.Read("sound.cfg"), Bytes("the player's settings"));
    EXPECT_EQ(ReadThroughFiles("sound.cfg"), "the player's settings");

    std::vector<uint8_t> level;
    ASSERT_TRUE(ReadLevelFile("1.lvl", level));
    EXPECT_EQ(level, Bytes("shipped one"));
    // Levels go to a levels folder inside the user folder, and from there the edited file hides
    // the archive's entry of the same name.
    ASSERT_TRUE(WriteLevelFile("1.lvl", Bytes("edited one")));
    EXPECT_EQ(user.Read("levels/1.lvl"), Bytes("edited one"));
    ASSERT_TRUE(ReadLevelFile("1.lvl", level));
    EXPECT_EQ(level, Bytes("edited one"));

    // The installed data folder is as it was shipped.
    EXPECT_EQ(installed.Read("zorlith_data/sound.cfg"), Bytes("shipped settings"));
    EXPECT_EQ(installed.Read("zorlith_data/levels.jvd"), archive.bytes);
    EXPECT_FALSE(installed.Exists("zorlith_data/levels"));
}

TEST(UserFolderMountsTest, AWriteTheFirstFolderRefusesLandsNowhereElse)
{
    // Run from the game folder and installed: in both, what stands in the way of a file
    // (a folder, a file no one may write) fails the write; the file does not turn up in
    // the edited-levels folder, nor does a level turn up beside the settings.
    for (const bool userFolder : {false, true}) {
        SCOPED_TRACE(userFolder ? "installed" : "game folder");
        testsupport::ScratchFolder work("zl_work");  // the working folder
        testsupport::ScratchFolder installed("zl_installed", testsupport::ScratchFolder::FOLDER_ONLY);
        CFileManager* files = CFileManager::Instance();
        files->UnmountAll();
        GameFolders folders;
        if (userFolder) {
            installed.Write("zorlith_data/x", Bytes(""));
            folders.sWorkingFolder = work.Path().string();
            folders.sDataFolder = installed / "zorlith_data";
            folders.bUserFolder = true;
        } else {
            // Here folders keeps its default values and the data lies below the working folder.
            work.Write("zorlith_data/x", Bytes(""));
        }
        MountDataFileSystems(folders);
        // These prefixes let the same checks serve both layouts. Installed, sound.cfg belongs in
        // the working folder itself and a level in levels/; run from the game folder, both lie
        // below zorlith_data/.
        const std::string settings = userFolder ? "" : "zorlith_data/";
        const std::string levels = userFolder ? "levels/" : "zorlith_data/levels/";

        // A folder that bears the file's name blocks the first write; the read-only file made next
        // blocks the second.
        std::filesystem::create_directories(work / (settings + "sound.cfg"));
        work.Write(settings + "players.cfg", Bytes("old"));
        std::filesystem::permissions(work / (settings + "players.cfg"), std::filesystem::perms::owner_read);
        for (const char* name : {"sound.cfg", "players.cfg"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(WriteThroughFiles(name, "new"));
            // Only the first name of the pair is blocked. Nothing stands in the way of ply1.lvl,
            // so its absence further down shows that one refused file holds back the other.
            EXPECT_FALSE(files->ReplaceFiles({name, "ply1.lvl"}, {Bytes("new"), Bytes("new")}));
            EXPECT_FALSE(work.Exists(levels + name));
            EXPECT_FALSE(installed.Exists(std::string("zorlith_data/") + name));
        }
        EXPECT_FALSE(work.Exists(settings + "ply1.lvl")) << "the pair is written whole or not at all";
        EXPECT_EQ(work.Read(settings + "players.cfg"), Bytes("old"));

        // The same obstacle the other way round: the level's own place is blocked and the settings
        // folder must stay free of it. The write of 5.lvl then shows that the levels folder still
        // takes other files.
        std::filesystem::create_directories(work / (levels + "4.lvl"));
        EXPECT_FALSE(WriteLevelFile("4.lvl", Bytes("edited")));
        EXPECT_FALSE(work.Exists(settings + "4.lvl"));
        ASSERT_TRUE(WriteLevelFile("5.lvl", Bytes("edited")));
        EXPECT_EQ(work.Read(levels + "5.lvl"), Bytes("edited"));
        // The mounts are shared and would otherwise still name this round's scratch folders after
        // those are destroyed at the end of the loop body.
        files->UnmountAll();
    }
}

TEST(CurrentGameFoldersTest, WithoutEnteringTheGameRunsWhereItWasStarted)
{
    // Reads state shared by the whole process, so these defaults hold only while no test in the
    // same run has entered the game's folders.
    const GameFolders& folders = CurrentGameFolders();
    EXPECT_EQ(folders.sWorkingFolder, "");
    EXPECT_EQ(folders.sDataFolder, ".\\zorlith_data");
    EXPECT_FALSE(folders.bUserFolder);
}

}  // namespace
