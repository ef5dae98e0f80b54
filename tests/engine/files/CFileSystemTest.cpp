/*
 * Mounts CFileSystem on scratch folders and looks up names beneath its root. Every part of a name
 * is matched without regard to case, and a name that would lead out of the folder is refused by
 * each operation, for reading and changing alike. Renames never replace an existing file.
 */
#include "engine/files/CFileSystem.h"

#include "engine/files/CFile.h"
#include "engine/files/CFileManager.h"
#include "tests/engine/files/FilesTestSupport.h"

namespace {

class FolderTest : public filestest::ScratchFolderTest {};

TEST_F(FolderTest, MountRoots)
{
    std::filesystem::create_directory("zorlith_data");
    CFileSystem working;
    // The empty path stands for the working folder, and the stored root ends in a backslash.
    ASSERT_TRUE(working.Mount(""));
    EXPECT_EQ(working.GetRoot(), ".\\");
    CFileSystem data;
    ASSERT_TRUE(data.Mount(".\\zorlith_data"));
    EXPECT_EQ(data.GetRoot(), ".\\zorlith_data\\");
    CFileSystem missing;
    EXPECT_FALSE(missing.Mount(".\\nowhere"));
}

TEST_F(FolderTest, LookupsAreCaseBlindInEveryPart)
{
    WriteText("Zorlith_Data/Sub/Sound.CFG", "x");
    CFileSystem fs;
    // The folder's own name is matched without regard to case too: it is "Zorlith_Data" on disk.
    ASSERT_TRUE(fs.Mount(".\\zorlith_data"));
    // Subfolders are not searched; the name must give the path from the root.
    EXPECT_FALSE(fs.Exists("sound.cfg"));
    EXPECT_TRUE(fs.Exists("sub\\sound.cfg"));
    EXPECT_TRUE(fs.Exists("SUB/SOUND.cfg"));
    EXPECT_TRUE(fs.Exists("sub"));
    CFile* f = fs.Open("sub\\sound.cfg", FILEMODE_READ);
    ASSERT_NE(f, nullptr);
    // Open hands the file over to the caller, who must delete it.
    delete f;
}

TEST_F(FolderTest, NamesOutsideTheFolderAreRefused)
{
    WriteText("secret.txt", "keep");
    WriteText("data/inside.txt", "in");
    CFileSystem fs;
    ASSERT_TRUE(fs.Mount(".\\data"));
    // These cover parent steps with either slash, a step out hidden behind a subfolder, absolute
    // paths, and drive letters with and without a slash.
    const char* hostile[] = {"..\\secret.txt", "../secret.txt", "sub\\..\\..\\secret.txt", "/etc/passwd",
                             "\\secret.txt", "C:\\secret.txt", "c:secret.txt"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs.Exists(name));
        EXPECT_EQ(fs.Open(name, FILEMODE_READ), nullptr);
        EXPECT_EQ(fs.Open(name, FILEMODE_CREATE), nullptr);
        EXPECT_FALSE(fs.Delete(name));
        // Both the new and the old name of a rename are checked, so a file can be neither moved
        // out nor pulled in.
        EXPECT_FALSE(fs.Rename("inside.txt", name));
        EXPECT_FALSE(fs.Rename(name, "stolen.txt"));
    }
    EXPECT_EQ(ReadText("secret.txt"), "keep");
    EXPECT_TRUE(std::filesystem::exists("data/inside.txt"));
    EXPECT_FALSE(std::filesystem::exists("data/stolen.txt"));
    // Dots inside a name are fine.
    WriteText("data/a..b.txt", "ok");
    // Only a whole part made of two dots counts as a step up.
    EXPECT_TRUE(fs.Exists("a..b.txt"));
}

TEST_F(FolderTest, RenameNeverReplacesAndDeleteRefusesFolders)
{
    WriteText("d/a.txt", "A");
    WriteText("d/B.txt", "B");
    std::filesystem::create_directory("d/sub");
    CFileSystem fs;
    ASSERT_TRUE(fs.Mount("d"));
    EXPECT_FALSE(fs.Rename("a.txt", "B.txt"));
    EXPECT_FALSE(fs.Rename("a.txt", "b.txt"));  // a case variant exists
    EXPECT_EQ(ReadText("d/B.txt"), "B");
    EXPECT_TRUE(fs.Rename("A.TXT", "c.txt"));
    EXPECT_EQ(ReadText("d/c.txt"), "A");
    EXPECT_FALSE(fs.Rename("gone.txt", "x.txt"));
    EXPECT_FALSE(fs.Delete("sub"));
    EXPECT_TRUE(fs.Delete("C.TXT"));
    EXPECT_FALSE(std::filesystem::exists("d/c.txt"));
}

TEST_F(FolderTest, MakeUniqueNameSkipsTakenNumbers)
{
    WriteText("u/ply1.sav", "");
    WriteText("u/ply2.sav", "");
    CFileSystem fs;
    ASSERT_TRUE(fs.Mount("u"));
    char out[32];
    // The numbers 1 and 2 are taken, so the first free name is built with 3.
    ASSERT_TRUE(fs.MakeUniqueName("ply", ".sav", out));
    EXPECT_STREQ(out, "ply3.sav");
}

}  // namespace
