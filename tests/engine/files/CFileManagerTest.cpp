/*
 * Runs CFileManager over one folder and two archives mounted in a scratch folder. Plain names are
 * looked up in mount order, so a loose file hides an archived one of the same name, while the form
 * with an archive name goes to that archive alone. Opened files go back through CloseFile. The log
 * is read from the previous folder, because it was created before the fixture moved into the
 * scratch one.
 */
#include "engine/files/CFileManager.h"

#include "engine/core/CLog.h"
#include "tests/engine/files/FilesTestSupport.h"

namespace {

using filestest::ArchiveWriter;

// Built before any test changes folder, so "log.dat" lies in the test's own folder.
CLog* const g_pLog = CLog::Instance();

// Each test gets a fresh set of mounts with names that overlap on purpose: shared.txt is in the
// folder and in gfx, 1.lvl is in the folder and in levels, and only.txt is in gfx alone.
class FileManagerTest : public filestest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, so that the relative paths below land in the scratch
        // folder.
        ScratchFolderTest::SetUp();
        WriteText("zorlith_data/1.lvl", "loose level");
        WriteText("zorlith_data/shared.txt", "loose");
        ArchiveWriter gfx;
        gfx.Add("shared.txt", "from gfx").Add("only.txt", "archive only").CentralDirectory();
        WriteFile("zorlith_data/gfx.jvd", gfx.bytes);
        ArchiveWriter levels;
        levels.Add("1.lvl", "archived level").CentralDirectory();
        WriteFile("zorlith_data/levels.jvd", levels.bytes);
        // The order of these calls is what the lookup tests rely on: with the archives first,
        // their copies of shared.txt and 1.lvl would win over the loose ones.
        fm.MountFileSystem(".\\zorlith_data");
        fm.MountFileSystem(".\\zorlith_data\\gfx.jvd");
        fm.MountFileSystem(".\\zorlith_data\\levels.jvd");
        ASSERT_EQ(fm.GetFileSystemCount(), 3);
    }
    std::string Read(CFile* f)
    {
        if (!f)
            return "<none>";
        std::string s(static_cast<size_t>(f->GetSize()), '\0');
        f->Read(s.data(), static_cast<int>(s.size()));
        fm.CloseFile(f);
        return s;
    }
    CFileManager fm;
};

TEST_F(FileManagerTest, MountOrderDecidesLookups)
{
    EXPECT_EQ(Read(fm.OpenFile("shared.txt", FILEMODE_READ)), "loose");
    EXPECT_EQ(Read(fm.OpenFile("SHARED.TXT", FILEMODE_READ)), "loose");
    EXPECT_EQ(Read(fm.OpenFile("only.txt", FILEMODE_READ)), "archive only");
    EXPECT_EQ(Read(fm.OpenFile("1.lvl", FILEMODE_READ)), "loose level");
    EXPECT_EQ(Read(fm.OpenFile("levels", "1.lvl", FILEMODE_READ)), "archived level");
    // The named archive is the only place searched; there is no fall back to gfx, which does hold
    // this file.
    EXPECT_EQ(fm.OpenFile("levels", "only.txt", FILEMODE_READ), nullptr);
    EXPECT_TRUE(fm.FileExists("only.txt"));
    // Names in archives match by exact case, unlike the folder, which found "SHARED.TXT" above.
    EXPECT_FALSE(fm.FileExists("ONLY.TXT"));
}

TEST_F(FileManagerTest, WritesLandInTheFolderAndLeaveArchivesAlone)
{
    const auto before = ReadAll("zorlith_data/gfx.jvd");
    // Only an archive holds this name so far, but the folder comes first and accepts the new file.
    CFile* f = fm.OpenFile("only.txt", FILEMODE_CREATE);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Write("written", 7));
    fm.CloseFile(f);
    // CloseFile also clears the caller's pointer.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(ReadText("zorlith_data/only.txt"), "written");
    EXPECT_EQ(ReadAll("zorlith_data/gfx.jvd"), before);
    // The level form never asks the folder, so the editor's save is refused by the archive.
    EXPECT_EQ(fm.OpenFile("levels", "1.lvl", FILEMODE_CREATE), nullptr);
}

TEST_F(FileManagerTest, RenameAndDeleteActOnTheFirstHolder)
{
    EXPECT_FALSE(fm.RenameFile("only.txt", "moved.txt"));  // held first by an archive
    // The folder is the first holder of shared.txt, so the rename works although gfx has that name
    // too.
    EXPECT_TRUE(fm.RenameFile("shared.txt", "moved.txt"));
    EXPECT_EQ(ReadText("zorlith_data/moved.txt"), "loose");
    EXPECT_FALSE(fm.RenameFile("missing.txt", "x.txt"));
    EXPECT_FALSE(fm.DeleteFile("only.txt"));
    EXPECT_TRUE(fm.DeleteFile("moved.txt"));
    EXPECT_FALSE(fm.DeleteFile("moved.txt"));
}

TEST_F(FileManagerTest, FailedMountsChangeNothing)
{
    fm.MountFileSystem(".\\nowhere");
    fm.MountFileSystem(".\\zorlith_data\\missing.jvd");
    EXPECT_EQ(fm.GetFileSystemCount(), 3);
    // ".zip" anywhere in the path means an archive, which a folder cannot be.
    std::filesystem::create_directory("folder.zip.d");
    fm.MountFileSystem("folder.zip.d");
    EXPECT_EQ(fm.GetFileSystemCount(), 3);
    EXPECT_NE(ReadText(previous / "log.dat").find("(CFileSystemZip) FAILED, file folder.zip.d doesn't exist"),
              std::string::npos);
    EXPECT_FALSE(fm.FileExists("anything"));
    CFile* none = nullptr;
    fm.CloseFile(none);
    EXPECT_EQ(none, nullptr);
    fm.UnmountAll();
    EXPECT_EQ(fm.GetFileSystemCount(), 0);
}

TEST_F(FileManagerTest, LogsTheMountsAndAMissingFile)
{
    // The log was emptied when it was built; its lines for the fixture's mounts are there.
    CFileManager other;
    // With nothing mounted in this manager, the failed mount and the failed open must leave
    // exactly these four lines one after the other.
    other.MountFileSystem(".\\absent");
    EXPECT_EQ(other.OpenFile("x.bin", FILEMODE_READ), nullptr);
    std::string log = ReadText(previous / "log.dat");
    EXPECT_NE(log.find("CFileManager::MountFileSystem .\\absent\n"
                       "CFileSystem::Mount FAILED, path .\\absent doesn't exist\n"
                       "CFileManager::MountFileSystem (CFileSystem) FAILED, dir .\\absent doesn't exist\n"
                       "CFileManager::OpenFile FAILED, file: x.bin\n"),
              std::string::npos);
}

TEST_F(FileManagerTest, ASaveOverAReadOnlyFileFailsWithOneLineAndKeepsIt)
{
    WriteText("zorlith_data/players.cfg", "old");
    std::filesystem::permissions("zorlith_data/players.cfg", std::filesystem::perms::owner_read);
    // Taking the log before the call lets the comparison cover just the lines added by this one
    // open.
    const std::string before = ReadText(previous / "log.dat");
    EXPECT_EQ(fm.OpenFile("players.cfg", FILEMODE_WRITE), nullptr);
    const std::string log = ReadText(previous / "log.dat");
    ASSERT_GE(log.size(), before.size());
    EXPECT_EQ(log.substr(before.size()), "CFileManager::OpenFile FAILED, file: players.cfg\n");
    EXPECT_EQ(ReadText("zorlith_data/players.cfg"), "old");
}

}  // namespace
