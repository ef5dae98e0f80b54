/*
 * Checks the highscore table through the files it reads and writes in a scratch folder: the
 * built-in defaults, the ranking, inserts, and the loading of short or odd files. The fixture
 * points a table at a file that does not exist yet, so a test starts from the ten defaults until
 * it writes a file of its own and calls SetFile again, which replaces what the table held.
 * RecordResult ranks a score, shifts the lower entries down and saves. The tests look at the
 * entries in memory and at the raw bytes on disk.
 */
#include "game/data/CHighscore.h"

#include <cstring>

#include "engine/core/CLog.h"
#include "game/data/CLanguage.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::ByteWriter;
using datatest::Bytes;
using datatest::TextAt;
using datatest::U32At;

CLog* const g_pLog = CLog::Instance();

// Reference values of the two checksums with start 0xFFFFFFFF.
constexpr uint32_t kSumZorlith = 0x9B74D816;
constexpr uint32_t kSumAbc = 0x5900434F;
constexpr uint32_t kSum600000 = 0x64E3EA9A;
constexpr uint32_t kSum1000000 = 0xDE3D87E0;
constexpr uint32_t kSum10000 = 0xC59D79C6;

// Not in descending order: the sixth score, 10000, is below the three that follow it. The ranks
// expected in the tests depend on this, so sorting the list would break them.
const uint32_t kDefaults[10] = {1000000, 500000, 400000, 300000, 200000, 10000, 75000, 50000, 25000, 10000};

class HighscoreTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first because SetLanguage writes language.dat and SetFile looks for
        // hs3.dat; both have to happen inside the scratch folder.
        ScratchFolderTest::SetUp();
        Language.SetLanguage(LANGUAGE_ENGLISH);
        table.SetFile("hs3.dat");
    }

    // Builds one 44-byte record: name at 0, its checksum at 28, score at 32, the score's checksum
    // at 36, level at 40. Both checksums stay 0, and the tests expect such a record to load as it
    // stands.
    static Bytes Entry(const std::string& name, uint32_t score, int32_t level)
    {
        ByteWriter w;
        w.Text(name, 28).I32(0).I32(static_cast<int32_t>(score)).I32(0).I32(level);
        return w.bytes;
    }

    CHighscore table;
};

TEST_F(HighscoreTest, MissingFileGivesTheDefaultsUnsortedAsTheyAre)
{
    EXPECT_FALSE(Exists("hs3.dat"));  // the defaults are not written
    EXPECT_EQ(table.GetCount(), 10);
    EXPECT_EQ(table.iLastIndex, -1);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table.entries[i].name, "Zorlith");
        EXPECT_EQ(table.entries[i].score, kDefaults[i]);
        EXPECT_EQ(table.entries[i].level, 0);
        EXPECT_EQ(table.entries[i].nameChecksum, kSumZorlith);
    }
    EXPECT_EQ(table.entries[0].scoreChecksum, kSum1000000);
    EXPECT_EQ(table.entries[5].scoreChecksum, kSum10000);
}

// The rank is the index of the first entry with a strictly lower score, or -1 if there is none.
// For 75000 the first five entries are higher and the sixth, 10000, is lower, so the rank is 5.
TEST_F(HighscoreTest, Ranking)
{
    struct Case {
        uint32_t score;
        int rank;
    };
    const Case cases[] = {
        {10000, -1},     // equal to the tenth: does not enter
        {0, -1},
        {10001, 5},      // the unsorted sixth default takes it, above 75000
        {74999, 5},
        {75000, 5},
        {500000, 2},     // equal scores: the older stays ahead
        {1000000, 1},
        {1000001, 0},
        {0xFFFFFFFF, 0}, // compared unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(table.FindRank(c.score), c.rank);
    }
}

TEST_F(HighscoreTest, ScoreEqualToTheTenthIsRejectedAndNothingIsWritten)
{
    EXPECT_FALSE(table.RecordResult(10000, 4, "abc"));
    EXPECT_EQ(table.iLastIndex, -1);
    EXPECT_FALSE(Exists("hs3.dat"));
}

TEST_F(HighscoreTest, OneInsertWritesThe440ByteFile)
{
    ASSERT_TRUE(table.RecordResult(600000, 3, "abc"));
    EXPECT_EQ(table.iLastIndex, 1);
    Bytes b = ReadAll("hs3.dat");
    ASSERT_EQ(b.size(), 440u);

    // Starting from zeros also demands that the 25 name bytes after "abc" are zero. The four
    // numbers fill the last 16 bytes, 28 to 43.
    Bytes expected(44, 0);
    std::memcpy(&expected[0], "abc", 3);
    ByteWriter tail;
    tail.I32(static_cast<int32_t>(kSumAbc)).I32(600000).I32(static_cast<int32_t>(kSum600000)).I32(3);
    std::copy(tail.bytes.begin(), tail.bytes.end(), expected.begin() + 28);
    EXPECT_EQ(Bytes(b.begin() + 44, b.begin() + 88), expected);

    // The entries below moved down one place; the old tenth fell out.
    const uint32_t after[10] = {1000000, 600000, 500000, 400000, 300000, 200000, 10000, 75000, 50000, 25000};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        size_t at = 44 * static_cast<size_t>(i);
        EXPECT_EQ(U32At(b, at + 32), after[i]);
        if (i != 1) {
            EXPECT_EQ(TextAt(b, at, 28), "Zorlith");
            EXPECT_EQ(U32At(b, at + 28), kSumZorlith);
        }
    }
    EXPECT_EQ(U32At(b, 0 + 36), kSum1000000);

    // The table reads back as written.
    CHighscore other;
    other.SetFile("hs3.dat");
    EXPECT_STREQ(other.entries[1].name, "abc");
    EXPECT_EQ(other.entries[1].level, 3);
    EXPECT_EQ(other.entries[9].score, 25000u);
    // The place of the last result belongs to the object and is not stored, so a fresh load gives
    // -1.
    EXPECT_EQ(other.iLastIndex, -1);
}

TEST_F(HighscoreTest, TopInsertAndTiesKeepTheOlderAhead)
{
    ASSERT_TRUE(table.RecordResult(2000000, 9, "Top"));
    EXPECT_EQ(table.iLastIndex, 0);
    EXPECT_STREQ(table.entries[0].name, "Top");
    EXPECT_EQ(table.entries[9].score, 25000u);

    ASSERT_TRUE(table.RecordResult(2000000, 2, "Second"));
    EXPECT_EQ(table.iLastIndex, 1);
    EXPECT_STREQ(table.entries[0].name, "Top");
    EXPECT_STREQ(table.entries[1].name, "Second");

    // The unsorted 10000 of the defaults takes in any score above it.
    ASSERT_TRUE(table.RecordResult(60000, 1, "Low"));
    // The two inserts above pushed the 10000 from index 5 to 7, where 60000 now lands. 10000 and
    // 75000 move on to 8 and 9, and 50000 drops out.
    EXPECT_EQ(table.iLastIndex, 7);
    EXPECT_STREQ(table.entries[7].name, "Low");
    EXPECT_EQ(table.entries[8].score, 10000u);
    EXPECT_EQ(table.entries[9].score, 75000u);
}

TEST_F(HighscoreTest, OverlongNamesAreCutToTheField)
{
    ASSERT_TRUE(table.RecordResult(3000000, 1, std::string(40, 'A').c_str()));
    // The field has 28 bytes, and the last one is kept for the terminator.
    EXPECT_EQ(std::strlen(table.entries[0].name), 27u);
}

TEST_F(HighscoreTest, ShortFilesTakeTheDefaultsForWhatTheyDoNotHold)
{
    // A full table of another difficulty is loaded first.
    Bytes full;
    // Names and scores differ from the defaults, so anything left over from this table after the
    // next SetFile would show.
    for (int i = 0; i < 10; ++i) {
        Bytes e = Entry("Other", 900 - static_cast<uint32_t>(i), 5);
        full.insert(full.end(), e.begin(), e.end());
    }
    WriteFile("hs2.dat", full);
    table.SetFile("hs2.dat");
    ASSERT_STREQ(table.entries[9].name, "Other");

    Bytes shortFile = Entry("Mine", 777, 2);
    // The file now has 54 bytes, one whole record and 10 more. The partial record gives way to the
    // complete default; mixed in, it would make the second name begin with "A".
    shortFile.insert(shortFile.end(), 10, 0x41);  // part of a second entry
    WriteFile("hs4.dat", shortFile);
    table.SetFile("hs4.dat");
    EXPECT_STREQ(table.entries[0].name, "Mine");
    EXPECT_EQ(table.entries[0].score, 777u);
    for (int i = 1; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(table.entries[i].name, "Zorlith");
        EXPECT_EQ(table.entries[i].score, kDefaults[i]);
    }

    WriteFile("hs5.dat", {});
    table.SetFile("hs5.dat");
    EXPECT_EQ(table.entries[0].score, kDefaults[0]);
}

TEST_F(HighscoreTest, UnterminatedNamesAreTerminatedOnLoad)
{
    Bytes file;
    for (int i = 0; i < 10; ++i) {
        ByteWriter w;
        // The name fills all 28 bytes with no zero, so loading has to give up the last character
        // for the terminator.
        w.Fill('A', 28).I32(0).I32(100).I32(0).I32(0);
        file.insert(file.end(), w.bytes.begin(), w.bytes.end());
    }
    WriteFile("hs1.dat", file);
    table.SetFile("hs1.dat");
    for (const HighscoreEntry& e : table.entries) EXPECT_EQ(std::strlen(e.name), 27u);
}

TEST_F(HighscoreTest, SaveFailureKeepsTheNewEntryInMemory)
{
    table.SetFile("missing_folder/hs3.dat");
    // The result is still true when the file cannot be written: it tells that the score entered
    // the table, not that it was saved.
    ASSERT_TRUE(table.RecordResult(600000, 3, "abc"));
    EXPECT_STREQ(table.entries[1].name, "abc");
    EXPECT_FALSE(Exists("missing_folder"));
}

}  // namespace
