/*
 * These tests drive CFileStream against real files in a scratch folder, using relative names, and
 * judge it by return values and by what is on disk afterwards. Most streams live in an inner
 * block, because leaving the block closes them and a save reaches its final name only at close.
 * One rule runs through the suite: once an operation on a stream has failed, later calls on it
 * fail too, and Tell gives -1. The later tests cover saving: what happens to the old file, links,
 * permissions, leftovers and names that differ only in case.
 */
#include "engine/files/CFileStream.h"

#include <utility>

#include "platform/fs/Paths.h"
#include "tests/engine/files/FilesTestSupport.h"
#include "tests/support/Unprivileged.h"

namespace {

using filestest::Bytes;

class FileStreamTest : public filestest::ScratchFolderTest {};

TEST_F(FileStreamTest, OpenModesOnMissingAndExistingFiles)
{
    struct Case {
        int mode;
        // Also tells whether the file exists afterwards: a mode that opens a missing name leaves
        // an empty file even if nothing is written.
        bool opensMissing;
        std::string afterExisting;  // contents of "old" after open, a write of "new" and close
    };
    // Each row starts from "old" and writes "new": append gives "oldnew", the two replacing modes
    // give "new", and read mode skips the write, so "old" remains.
    const Case cases[] = {
        {FILEMODE_READ, false, "old"},
        {FILEMODE_WRITE, true, "new"},
        {FILEMODE_APPEND, true, "oldnew"},
        {FILEMODE_CREATE, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // An earlier row may have created this file, so each row clears it first; removing a name
        // that isn't there is no error.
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
    // Neither number is one of the four modes, and a refused mode must not create the file as a
    // side effect.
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
    // A stream that is already open refuses a second Open, even for the same file and mode.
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
    // The reads take 1 + 1 + 4 + 4 = 10 bytes, so the last one ends exactly at the end of the file
    // and still succeeds. End of file is reported only after a read that asks for more.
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
    // Rewind doesn't clear the failure, so even a one-byte read is refused afterwards.
    f.Rewind();
    EXPECT_FALSE(f.Read(buf, 1));
}

TEST_F(FileStreamTest, GetSizeMeasuresOnceAndKeepsThePosition)
{
    WriteText("s.bin", "abcdef");
    CFileStream f;
    ASSERT_TRUE(f.Open("s.bin", FILEMODE_READ));
    // One byte is consumed before measuring, so a GetSize that left the position at the end or the
    // start would show up: the next byte must be 'b'.
    char c;
    ASSERT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(f.GetSize(), 6);
    EXPECT_EQ(f.Tell(), 1);
    ASSERT_TRUE(f.Read(&c, 1));
    EXPECT_EQ(c, 'b');
}

TEST_F(FileStreamTest, WindowServesOneEntryAndStopsAtItsEnd)
{
    // The entry begins at offset 6, after "HEADER", and is 5 bytes long.
    WriteText("arc.bin", "HEADERentryNEXT");
    CFileStream f;
    ASSERT_TRUE(f.Open("arc.bin", FILEMODE_READ));
    f.SetSize(5);
    f.SetBaseOffset(6);
    // Rewind is what moves the stream to the base offset. Tell counts from the start of the whole
    // file, so it gives 6 here and not 0.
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
    // The dots make untouched bytes visible: of the 9 requested, 5 are stored and the other 4 stay
    // dots instead of becoming "NEXT".
    std::fill(std::begin(buf), std::end(buf), '.');
    EXPECT_FALSE(g.Read(buf, 9));
    EXPECT_EQ(std::string(buf, 9), "entry....");
    EXPECT_TRUE(g.IsEof());
}

TEST_F(FileStreamTest, TextReads)
{
    // The first line ends in CR LF and the second in LF alone; ReadLine drops both endings. The
    // numbers are preceded by blanks, which the number reads skip.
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
    // Room for three characters and the terminator, so "word" is cut to "wor" and the read still
    // succeeds.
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
    // The result is false although the number was stored, so a caller can't take false to mean
    // that no value arrived. The values are checked after the loop.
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
    // Eight characters can't fit a limit of 4, and ReadLine reports that as a failure, unlike
    // ReadWord, which cuts the word and succeeds.
    ASSERT_TRUE(g.Open("long.txt", FILEMODE_READ));
    EXPECT_FALSE(g.ReadLine(line, 4));
}

TEST_F(FileStreamTest, WriteAfterAFailedWriteWritesNothing)
{
    CFileStream f;
    ASSERT_TRUE(f.Open("w.bin", FILEMODE_APPEND));
    // A negative count fails the stream, so the valid write after it is refused and the file stays
    // empty.
    EXPECT_FALSE(f.Write("abc", -1));
    EXPECT_FALSE(f.Write("abc", 3));
    f.Close();
    EXPECT_EQ(ReadText("w.bin"), "");
}

TEST_F(FileStreamTest, AWriteThatCannotReachTheDiskFails)
{
    // A file that may not grow past two bytes: the write fails once flushed, as on a
    // full disk (a device such as /dev/full is no file the game opens).
    CFileStream f;
    ASSERT_TRUE(f.Open("full.bin", FILEMODE_APPEND));
    {
        testsupport::FileSizeLimit full(2);
        EXPECT_FALSE(f.Write("abc", 3));
        EXPECT_FALSE(f.Write("d", 1));
    }
    // The failure belongs to the stream and outlasts the limit's block. Append mode has no old
    // version to fall back on, so the two bytes that fitted stay in the file.
    EXPECT_EQ(f.Tell(), -1);
    f.Close();
    EXPECT_EQ(ReadText("full.bin"), "ab");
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
    // The directory listing includes names that start with a dot, so a forgotten replacement file
    // would raise the count above 1.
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

TEST_F(FileStreamTest, OpeningForWritingClearsWhatAKilledSaveLeftBehind)
{
    // Replacement files of "save.dat" from killed writers, beside files that only look alike.
    const char* stale[] = {".save.dat.new-a1B2c3", ".save.dat.new-ZZZZZZ"};
    // Each name misses the pattern in one way: another ending, another file's name, seven
    // characters after the dash instead of six, or no leading dot.
    const char* kept[] = {"save.dat.backup", ".other.dat.new-a1B2c3", ".save.dat.new-toolong", "save.dat.new-a1B2c3"};
    for (const char* name : stale)
        WriteText(name, "half");
    for (const char* name : kept)
        WriteText(name, "mine");
    {
        CFileStream f;
        ASSERT_TRUE(f.Open("save.dat", FILEMODE_CREATE));
        EXPECT_TRUE(f.Write("whole", 5));
    }
    EXPECT_EQ(ReadText("save.dat"), "whole");
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    for (const char* name : kept)
        EXPECT_EQ(ReadText(name), "mine") << name;
    // The name on disk differs from the requested one only in case, yet the request comes back
    // unchanged. Otherwise a lookup could settle on a half-written save.
    WriteText(".save.dat.new-q9q9q9", "half");
    EXPECT_EQ(platform::fs::ResolvePath(".SAVE.DAT.NEW-Q9Q9Q9"), ".SAVE.DAT.NEW-Q9Q9Q9") << "never found as a case variant";
}

TEST_F(FileStreamTest, ASaveWritesThroughLinksToTheirTarget)
{
    std::filesystem::create_directory("real");
    WriteText("real/players.cfg", "old");
    std::filesystem::create_symlink("real/players.cfg", "hop");
    std::filesystem::create_symlink("hop", "players.cfg");        // a chain of relative links
    // The target doesn't exist yet but its folder does, so saving through the link must create
    // real/missing.cfg.
    std::filesystem::create_symlink("real/missing.cfg", "dangling.cfg");
    for (const char* name : {"players.cfg", "dangling.cfg"}) {
        CFileStream f;
        ASSERT_TRUE(f.Open(name, FILEMODE_WRITE)) << name;
        EXPECT_TRUE(f.Write("new", 3));
    }
    // Renaming a new file onto the link's own name would turn the link into a regular file and
    // leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink("players.cfg"));
    EXPECT_TRUE(std::filesystem::is_symlink("hop"));
    EXPECT_TRUE(std::filesystem::is_symlink("dangling.cfg"));
    EXPECT_EQ(ReadText("real/players.cfg"), "new");
    EXPECT_EQ(ReadText("real/missing.cfg"), "new");
}

TEST_F(FileStreamTest, AReadOnlyFileIsNotReplacedAndAReplacedFileKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    WriteText("locked.cfg", "old");
    fs::permissions("locked.cfg", fs::perms::owner_read | fs::perms::group_read);
    WriteText("private.cfg", "old");
    fs::permissions("private.cfg", fs::perms::owner_read | fs::perms::owner_write);
    // Replacing a file by rename needs write permission on the folder, not on the file, so a
    // read-only file has to be refused explicitly at Open.
    for (int mode : {FILEMODE_WRITE, FILEMODE_CREATE, FILEMODE_APPEND}) {
        CFileStream f;
        EXPECT_FALSE(f.Open("locked.cfg", mode)) << mode;
    }
    EXPECT_EQ(ReadText("locked.cfg"), "old");
    {
        CFileStream f;
        ASSERT_TRUE(f.Open("private.cfg", FILEMODE_CREATE));
        EXPECT_TRUE(f.Write("new", 3));
    }
    EXPECT_EQ(ReadText("private.cfg"), "new");
    // The replacement is a new file, so it must be given the old one's permissions, or a private
    // file could become readable to others.
    EXPECT_EQ(fs::status("private.cfg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(".")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no replacement file is left behind";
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
    // Where the file system ignores case, both names reach the same file and that is fine; only a
    // second, separate file fails the test.
    EXPECT_FALSE(std::filesystem::exists("players.cfg") && !std::filesystem::equivalent("players.cfg", "Players.CFG"));
}

}  // namespace
