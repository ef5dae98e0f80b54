#include "engine/files/CFileStream.h"

#include <utility>

#include "tests/engine/files/FilesTestSupport.h"

namespace {

using filestest::Bytes;

class FileStreamTest : public filestest::ScratchFolderTest {};

TEST_F(FileStreamTest, OpenModesOnMissingAndExistingFiles)
{
    struct Case {
        int mode;
        bool opensMissing;
        std::string afterExisting;  // contents of "old" after open, a write of "new" and close
    };
    const Case cases[] = {
        {FILEMODE_READ, false, "old"},
        {FILEMODE_WRITE, true, "new"},
        {FILEMODE_APPEND, true, "oldnew"},
        {FILEMODE_CREATE, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::filesystem::remove("missing.bin");
        {
            CFileStream f;
            EXPECT_EQ(f.Open("missing.bin", c.mode), c.opensMissing);
        }
        EXPECT_EQ(std::filesystem::exists("missing.bin"), c.opensMissing);
        if (c.opensMissing) {
            EXPECT_EQ(std::filesystem::file_size("missing.bin"), 0u);
        }

        WriteText("existing.bin", "old");
        {
            CFileStream f;
            ASSERT_TRUE(f.Open("existing.bin", c.mode));
            if (c.mode != FILEMODE_READ) {
                EXPECT_TRUE(f.Write("new", 3));
            }
        }
        EXPECT_EQ(ReadText("existing.bin"), c.afterExisting);
    }
}

TEST_F(FileStreamTest, BadModesAndFoldersOpenNothing)
{
    for (int mode : {4, -1}) {
        CFileStream f;
        EXPECT_FALSE(f.Open("nothing.bin", mode));
        EXPECT_FALSE(std::filesystem::exists("nothing.bin"));
    }
    std::filesystem::create_directory("folder");
    for (int mode : {FILEMODE_READ, FILEMODE_CREATE}) {
        CFileStream f;
        EXPECT_FALSE(f.Open("folder", mode));
    }
    WriteText("a.bin", "x");
    CFileStream twice;
    ASSERT_TRUE(twice.Open("a.bin", FILEMODE_READ));
    EXPECT_FALSE(twice.Open("a.bin", FILEMODE_READ));
    CFileStream retry;
    EXPECT_FALSE(retry.Open("missing.bin", FILEMODE_READ));
    EXPECT_FALSE(retry.Open("a.bin", FILEMODE_READ)) << "the failed open's bit stays set";
    EXPECT_EQ(retry.Tell(), -1);
}

TEST_F(FileStreamTest, ReadsUpToTheEndThenStaysFailed)
{
    WriteText("ten.bin", "0123456789");
    CFileStream f;
    ASSERT_TRUE(f.Open("ten.bin", FILEMODE_READ));
    char buf[8];
    EXPECT_TRUE(f.Read(buf, 1));
    EXPECT_TRUE(f.Read(buf, 1));
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_TRUE(f.Read(buf, 4));
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_FALSE(f.IsEof());
    EXPECT_FALSE(f.Read(buf, 4));
    EXPECT_TRUE(f.IsEof());
    EXPECT_EQ(f.Tell(), -1);
    EXPECT_EQ(f.GetSize(), -1) << "measured only now, on a failed stream";
    f.Rewind();
    EXPECT_FALSE(f.Read(buf, 1));
}

TEST_F(FileStreamTest, GetSizeMeasuresOnceAndKeepsThePosition)
{
    WriteText("s.bin", "abcdef");
    CFileStream f;
    ASSERT_TRUE(f.Open("s.bin", FILEMODE_READ));
    char c;
    ASSERT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(f.GetSize(), 6);
    EXPECT_EQ(f.Tell(), 1);
    ASSERT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(c, 'b');
}

TEST_F(FileStreamTest, WindowServesOneEntryAndStopsAtItsEnd)
{
    WriteText("arc.bin", "HEADERentryNEXT");
    CFileStream f;
    ASSERT_TRUE(f.Open("arc.bin", FILEMODE_READ));
    f.SetSize(5);
    f.SetBaseOffset(6);
    f.Rewind();
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_EQ(f.Tell(), 6);
    f.Skip(3);
    f.Rewind();
    char buf[16] = {};
    EXPECT_TRUE(f.Read(buf, 5));
    EXPECT_EQ(std::string(buf, 5), "entry");

    // A read past the entry's end gets only the entry's own bytes.
    CFileStream g;
    ASSERT_TRUE(g.Open("arc.bin", FILEMODE_READ));
    g.SetSize(5);
    g.SetBaseOffset(6);
    g.Rewind();
    std::fill(std::begin(buf), std::end(buf), '.');
    EXPECT_FALSE(g.Read(buf, 9));
    EXPECT_EQ(std::string(buf, 9), "entry....");
    EXPECT_TRUE(g.IsEof());
}

TEST_F(FileStreamTest, TextReads)
{
    WriteText("t.txt", "ab\r\nc\n  42 -7 2.5 word next");
    CFileStream f;
    ASSERT_TRUE(f.Open("t.txt", FILEMODE_READ));
    char line[16];
    EXPECT_TRUE(f.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "ab");
    EXPECT_TRUE(f.ReadLine(line, sizeof line));
    EXPECT_STREQ(line, "c");
    int a = 0, b = 0;
    float x = 0;
    EXPECT_TRUE(f.ReadInt(&a));
    EXPECT_TRUE(f.ReadInt(&b));
    EXPECT_TRUE(f.ReadFloat(&x));
    EXPECT_EQ(a, 42);
    EXPECT_EQ(b, -7);
    EXPECT_FLOAT_EQ(x, 2.5f);
    char word[4];
    EXPECT_TRUE(f.ReadWord(word, sizeof word));
    EXPECT_STREQ(word, "wor");

    // A value or word that ends the file is stored, but the end of the file was hit.
    WriteText("end.txt", "5 6.5 w");
    CFileStream e;
    ASSERT_TRUE(e.Open("end.txt", FILEMODE_READ));
    EXPECT_TRUE(e.ReadInt(&a));
    EXPECT_TRUE(e.ReadFloat(&x));
    EXPECT_FALSE(e.ReadWord(word, sizeof word));
    EXPECT_STREQ(word, "w");
    EXPECT_TRUE(e.IsEof());
    for (auto [text, isFloat] : {std::pair{"17", false}, std::pair{"1.25", true}}) {
        WriteText("num.txt", text);
        CFileStream n;
        ASSERT_TRUE(n.Open("num.txt", FILEMODE_READ));
        EXPECT_FALSE(isFloat ? n.ReadFloat(&x) : n.ReadInt(&a)) << text;
        EXPECT_TRUE(n.IsEof()) << text;
        EXPECT_FALSE(n.ReadInt(&b)) << "the file stays failed";
    }
    EXPECT_EQ(a, 17);
    EXPECT_FLOAT_EQ(x, 1.25f);

    WriteText("long.txt", "abcdefgh\n");
    CFileStream g;
    ASSERT_TRUE(g.Open("long.txt", FILEMODE_READ));
    EXPECT_FALSE(g.ReadLine(line, 4));
}

TEST_F(FileStreamTest, WriteAfterAFailedWriteWritesNothing)
{
    CFileStream f;
    ASSERT_TRUE(f.Open("w.bin", FILEMODE_APPEND));
    EXPECT_FALSE(f.Write("abc", -1));
    EXPECT_FALSE(f.Write("abc", 3));
    f.Close();
    EXPECT_EQ(ReadText("w.bin"), "");
}

TEST_F(FileStreamTest, AWriteThatCannotReachTheDiskFails)
{
    // Every write to this device fails once it is flushed, as on a full disk.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CFileStream f;
    ASSERT_TRUE(f.Open("/dev/full", FILEMODE_APPEND));
    EXPECT_FALSE(f.Write("abc", 3));
    EXPECT_FALSE(f.Write("d", 1));
    EXPECT_EQ(f.Tell(), -1);
}

TEST_F(FileStreamTest, ASaveReplacesTheOldFileOnlyWhenClosedWhole)
{
    WriteText("save.dat", "previous");
    {
        CFileStream f;
        ASSERT_TRUE(f.Open("save.dat", FILEMODE_CREATE));
        ASSERT_TRUE(f.Write("half", 4));
        // Until the file is closed, readers still see the previous save.
        EXPECT_EQ(ReadText("save.dat"), "previous");
        EXPECT_FALSE(f.Write("x", -5));  // a write fails: the save is abandoned
    }
    EXPECT_EQ(ReadText("save.dat"), "previous");
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(".")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no replacement file is left behind";

    {
        CFileStream f;
        ASSERT_TRUE(f.Open("save.dat", FILEMODE_WRITE));
        ASSERT_TRUE(f.Write("complete", 8));
    }
    EXPECT_EQ(ReadText("save.dat"), "complete");
}

TEST_F(FileStreamTest, CreatingReusesAnExistingCaseVariant)
{
    WriteText("Players.CFG", "old");
    {
        CFileStream f;
        ASSERT_TRUE(f.Open("players.cfg", FILEMODE_CREATE));
        ASSERT_TRUE(f.Write("new", 3));
    }
    EXPECT_EQ(ReadText("Players.CFG"), "new");
    EXPECT_FALSE(std::filesystem::exists("players.cfg") && !std::filesystem::equivalent("players.cfg", "Players.CFG"));
}

}  // namespace
