/*
 * Builds small archives in memory, mounts them and checks what the zip file system lists and
 * reads. Some tests cut the bytes short or declare false sizes before the archive is written to
 * the scratch folder. The list of entries then shows where the walk over the local headers
 * stopped, and reads through an opened CFile show where an entry's data ends.
 */
#include "engine/files/CFileSystemZip.h"

#include "engine/files/CFile.h"
#include "tests/engine/files/FilesTestSupport.h"

namespace {

using filestest::ArchiveWriter;
using filestest::Bytes;

class ArchiveTest : public filestest::ScratchFolderTest {
protected:
    std::vector<std::string> Mount(const Bytes& bytes)
    {
        WriteFile("test.jvd", bytes);
        // Unmounting first lets one test mount several archives in turn through the same object.
        zip.Unmount();
        EXPECT_TRUE(zip.Mount("test.jvd"));
        std::vector<std::string> names;
        for (const auto& e : zip.GetEntries())
            names.push_back(e->szName);
        return names;
    }
    // A negative count asks for the size the entry reports. The buffer starts as dots, so bytes
    // that Read did not fill stay visible behind the "<short>" mark. Open hands the CFile over to
    // the caller, hence the delete.
    std::string ReadEntry(const std::string& name, int count = -1)
    {
        CFile* f = zip.Open(name, FILEMODE_READ);
        if (!f)
            return "<none>";
        int n = count < 0 ? f->GetSize() : count;
        std::string out(static_cast<size_t>(n), '.');
        bool ok = f->Read(out.data(), n);
        delete f;
        return ok ? out : "<short>" + out;
    }
    CFileSystemZip zip;
};

TEST_F(ArchiveTest, ListsStoredEntriesUpToTheCentralDirectory)
{
    ArchiveWriter w;
    w.Add("a.txt", "alpha").Add("b.txt", "bravo!").CentralDirectory();
    EXPECT_EQ(Mount(w.bytes), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(ReadEntry("a.txt"), "alpha");
    EXPECT_EQ(ReadEntry("b.txt"), "bravo!");
    EXPECT_TRUE(zip.Exists("a.txt"));
    EXPECT_FALSE(zip.Exists("A.TXT"));
    EXPECT_EQ(zip.Open("A.TXT", FILEMODE_READ), nullptr);
}

TEST_F(ArchiveTest, HeaderVariants)
{
    ArchiveWriter::Options own;
    own.signature = 0x04034C51;
    ArchiveWriter::Options extra;
    extra.extraLength = 4;
    ArchiveWriter w;
    // The 300-character name is left out of the list, yet the walk steps over its data and still
    // finds both dup.txt entries. Opening a duplicated name gives the first one.
    w.Add("own.txt", "mine", own)
        .Add("extra.txt", "after extra", extra)
        .Add(std::string(300, 'n'), "hidden")
        .Add("dup.txt", "first")
        .Add("dup.txt", "second")
        .CentralDirectory();
    EXPECT_EQ(Mount(w.bytes), (std::vector<std::string>{"own.txt", "extra.txt", "dup.txt", "dup.txt"}));
    EXPECT_EQ(ReadEntry("own.txt"), "mine");
    EXPECT_EQ(ReadEntry("extra.txt"), "after extra");
    // The first entry takes 30 header bytes, 7 of name and 4 of data, so the second starts at 41.
    // Its data follows 30 more header bytes, 9 of name and 4 of extra field, at 84.
    EXPECT_EQ(zip.GetEntries()[1]->uDataOffset, (30u + 7 + 4) + 30 + 9 + 4);
    EXPECT_EQ(ReadEntry("dup.txt"), "first");
}

TEST_F(ArchiveTest, UnreadableStartsMountEmpty)
{
    // Mount itself must succeed here: an empty or foreign file is an archive without entries,
    // while an absent file is a failure.
    EXPECT_TRUE(Mount({}).empty());
    EXPECT_TRUE(Mount({'n', 'o', 'p', 'e', 0, 0}).empty());
    CFileSystemZip missing;
    EXPECT_FALSE(missing.Mount("missing.jvd"));
}

TEST_F(ArchiveTest, ReadsStopAtTheEntrysEnd)
{
    ArchiveWriter w;
    w.Add("short.lvl", "abc").Add("next.lvl", "NEXTDATA").CentralDirectory();
    Mount(w.bytes);
    // Asking for more than the entry holds never yields the next entry's bytes.
    std::string got = ReadEntry("short.lvl", 20);
    // The mark is 7 characters long, so the first 10 are the mark plus the 3 bytes the entry
    // really holds.
    EXPECT_EQ(got.substr(0, 10), "<short>abc");
    EXPECT_EQ(got.find("NEXT"), std::string::npos);
}

TEST_F(ArchiveTest, HostileSizes)
{
    struct Case {
        const char* what;
        int64_t declared;
        std::vector<std::string> listed;
    };
    // Both entries together take 83 bytes. A size reaching past that leaves no place for a next
    // header, so big.bin is listed last; with the exact size the walk lands on tail.bin at offset
    // 41.
    const Case cases[] = {
        {"past the end", 100000, {"big.bin"}},
        {"huge", 0xFFFFFFFF, {"big.bin"}},
        {"exact", 4, {"big.bin", "tail.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveWriter::Options o;
        o.declaredSize = c.declared;
        ArchiveWriter w;
        w.Add("big.bin", "data", o).Add("tail.bin", "tail");
        CFileSystemZip fresh;
        WriteFile("hostile.jvd", w.bytes);
        ASSERT_TRUE(fresh.Mount("hostile.jvd"));
        std::vector<std::string> names;
        for (const auto& e : fresh.GetEntries())
            names.push_back(e->szName);
        EXPECT_EQ(names, c.listed);
        CFile* f = fresh.Open("big.bin", FILEMODE_READ);
        ASSERT_NE(f, nullptr);
        // Data starts at offset 37 of 83, so 64 bytes are more than the file has left, whatever
        // size is declared.
        char buf[64];
        bool whole = f->Read(buf, 64);
        EXPECT_FALSE(whole);
        delete f;
    }
}

TEST_F(ArchiveTest, TruncatedLastEntryIsListedAndReadsWhatExists)
{
    ArchiveWriter w;
    w.Add("one.txt", "1").Add("cut.txt", "complete");
    // Five of the eight data bytes go, which leaves "com".
    w.bytes.resize(w.bytes.size() - 5);
    EXPECT_EQ(Mount(w.bytes), (std::vector<std::string>{"one.txt", "cut.txt"}));
    CFile* f = zip.Open("cut.txt", FILEMODE_READ);
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_FALSE(f->Read(buf, 8));
    EXPECT_EQ(std::string(buf, 3), "com");
    delete f;

    // A header cut inside its name ends the walk.
    ArchiveWriter v;
    v.Add("kept.txt", "k").Add("lost-name.txt", "x");
    // The cut takes the data byte and 7 characters of the name, so the header is whole but its
    // name is not.
    v.bytes.resize(v.bytes.size() - 8);
    EXPECT_EQ(Mount(v.bytes), (std::vector<std::string>{"kept.txt"}));

    // A header cut inside its extra field still lists its entry, which reads nothing.
    ArchiveWriter::Options extra;
    extra.extraLength = 8;
    ArchiveWriter x;
    x.Add("kept.txt", "k").Add("no-data.txt", "xy", extra);
    // The cut takes both data bytes and half of the extra field. The entry still reports 2 bytes,
    // which is why the read below shows two dots.
    x.bytes.resize(x.bytes.size() - 6);
    EXPECT_EQ(Mount(x.bytes), (std::vector<std::string>{"kept.txt", "no-data.txt"}));
    EXPECT_EQ(ReadEntry("no-data.txt"), "<short>..");
    EXPECT_EQ(ReadEntry("kept.txt"), "k");
}

TEST_F(ArchiveTest, RefusesEveryChange)
{
    ArchiveWriter w;
    w.Add("a.txt", "alpha").CentralDirectory();
    Mount(w.bytes);
    for (int mode : {FILEMODE_WRITE, FILEMODE_APPEND, FILEMODE_CREATE})
        EXPECT_EQ(zip.Open("a.txt", mode), nullptr);
    EXPECT_FALSE(zip.Delete("a.txt"));
    EXPECT_FALSE(zip.Rename("a.txt", "b.txt"));
    // The text is there to show that a refused call leaves the caller's buffer as it was.
    char out[16] = "untouched";
    EXPECT_FALSE(zip.MakeUniqueName("a", ".txt", out));
    EXPECT_STREQ(out, "untouched");
    EXPECT_FALSE(zip.IsWritable());
    EXPECT_EQ(ReadAll("test.jvd"), w.bytes);
}

}  // namespace
