/*
 * Checks the player list as it passes between memory and "players.cfg", then the score arithmetic
 * of a single PlayerProfile. The list tests work on the globals Players and CurrentPlayer: they
 * create profiles or write file bytes by hand, call SaveProfiles or LoadProfiles, and compare
 * either the bytes on disk or the profiles in memory. A file is an 8-byte header, the count and
 * the current index, followed by records of 108 bytes. The scoring tests need no files and compare
 * the results with fixed tables and with slow running sums.
 */
#include "game/data/PlayerProfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::ByteWriter;
using datatest::Bytes;
using datatest::TextAt;
using datatest::U32At;

CLog* const g_pLog = CLog::Instance();

// Appends one stored record for name, with the game's own file names; returns the image so far.
Bytes Record(ByteWriter& w, const std::string& name)
{
    // The record is 108 bytes: five 32-bit fields (0 to 19), the name (20), its length (40), the
    // save file (44), the level file (64) and 24 more bytes from 84. The offsets in the tests
    // below rest on this order.
    w.I32(2).I32(0).I32(0).I32(0).I32(0).Text(name, 20).I32(static_cast<int32_t>(name.size()));
    w.Text("ply1.sav", 20).Text("ply1.lvl", 20).Fill(0, 24);
    return w.bytes;
}

// Players and CurrentPlayer are globals that outlive a test, so the list is emptied on both sides
// of each one; a profile left over would change the counts and the file numbers that the next test
// expects.
class PlayerProfileTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        DeleteProfiles();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the profiles go before the base fixture is torn down.
        DeleteProfiles();
        ScratchFolderTest::TearDown();
    }

    static int CurrentIndex()
    {
        // Compares addresses, not contents, so two profiles with equal fields are still told
        // apart. A null CurrentPlayer, or one that is not in the list, gives -1.
        for (size_t i = 0; i < Players.size(); ++i)
            if (Players[i].get() == CurrentPlayer) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PlayerProfileTest, FirstProfileWritesOneRecordOf116Bytes)
{
    LoadProfiles();
    EXPECT_TRUE(Players.empty());
    EXPECT_EQ(CurrentPlayer, nullptr);

    CreateProfile("ABCDEFGHIJKL");  // the longest name the name entry allows
    SaveProfiles();
    Bytes b = ReadAll("players.cfg");
    // 8 bytes of header and one record of 108.
    ASSERT_EQ(b.size(), 116u);
    EXPECT_EQ(U32At(b, 0), 1u);
    EXPECT_EQ(U32At(b, 4), 0u);

    // The record, byte for byte: lives 2, the name with its terminator and zero fill,
    // its length, the two file names, all else zero.
    Bytes expected(108, 0);
    expected[0] = 2;
    std::memcpy(&expected[20], "ABCDEFGHIJKL", 12);
    expected[40] = 12;
    std::memcpy(&expected[44], "ply1.sav", 8);
    std::memcpy(&expected[64], "ply1.lvl", 8);
    // The comparison starts behind the 8 header bytes, so the offsets in expected count from the
    // start of the record.
    EXPECT_EQ(Bytes(b.begin() + 8, b.end()), expected);
}

TEST_F(PlayerProfileTest, ThreeProfilesRoundTripWithTheCurrentOneKept)
{
    CreateProfile("Anna");
    CreateProfile("Bertil");
    CreateProfile("Cecilia");
    // The middle profile is chosen because CreateProfile leaves the newest one current and a bad
    // index falls back to the first; index 1 can come from neither.
    CurrentPlayer = Players[1].get();
    CurrentPlayer->iScore = 123456;
    CurrentPlayer->fTimePlayed = 12.5f;
    CurrentPlayer->iLives = -1;
    CurrentPlayer->bChildMode = 1;
    CurrentPlayer->bExtraLife = 1;
    CurrentPlayer->iComboChain = 7;
    SaveProfiles();

    Bytes b = ReadAll("players.cfg");
    // The records start at 8, 116 and 224, which are the bases used in the offsets below.
    ASSERT_EQ(b.size(), 8u + 3 * 108);
    EXPECT_EQ(U32At(b, 0), 3u);
    EXPECT_EQ(U32At(b, 4), 1u);
    EXPECT_EQ(TextAt(b, 8 + 20, 20), "Anna");
    EXPECT_EQ(TextAt(b, 116 + 20, 20), "Bertil");
    EXPECT_EQ(TextAt(b, 224 + 20, 20), "Cecilia");
    EXPECT_EQ(TextAt(b, 224 + 44, 20), "ply3.sav");
    // The play time is stored as the raw bits of a float at offset 12 of the record: 12.5 is
    // 1.5625 times 2^3, giving 0x41480000.
    EXPECT_EQ(U32At(b, 116 + 12), 0x41480000u);  // 12.5f
    EXPECT_EQ(b[116 + 104], 1);
    EXPECT_EQ(b[116 + 105], 1);

    // Empties the list in memory, so that what is checked next can only have come from the file.
    DeleteProfiles();
    LoadProfiles();
    ASSERT_EQ(Players.size(), 3u);
    EXPECT_EQ(CurrentIndex(), 1);
    EXPECT_STREQ(CurrentPlayer->szName, "Bertil");
    EXPECT_EQ(CurrentPlayer->iNameLength, 6);
    EXPECT_EQ(CurrentPlayer->iScore, 123456);
    EXPECT_FLOAT_EQ(CurrentPlayer->fTimePlayed, 12.5f);
    EXPECT_EQ(CurrentPlayer->iLives, -1);
    EXPECT_EQ(CurrentPlayer->bChildMode, 1);
    EXPECT_EQ(CurrentPlayer->iComboChain, 7);
    EXPECT_STREQ(CurrentPlayer->szSaveFile, "ply2.sav");
    EXPECT_STREQ(CurrentPlayer->szLevelFile, "ply2.lvl");

    // Saving again gives the same bytes; a new profile continues the numbering.
    SaveProfiles();
    EXPECT_EQ(ReadAll("players.cfg"), b);
    CreateProfile("Dan");
    EXPECT_STREQ(CurrentPlayer->szSaveFile, "ply4.sav");
    EXPECT_EQ(CurrentIndex(), 3);
}

// With an empty list SaveProfiles must not write at all. The three bytes are no valid list, so
// even an empty one written over them would show.
TEST_F(PlayerProfileTest, ShutdownWithoutProfilesLeavesTheFileAlone)
{
    Bytes old = {9, 9, 9};
    WriteFile("players.cfg", old);
    SaveProfiles();
    EXPECT_EQ(ReadAll("players.cfg"), old);
}

TEST_F(PlayerProfileTest, OverlongNameIsCutToTheField)
{
    CreateProfile("ThisNameIsMuchTooLongForTheField");
    // The field has 20 bytes, so 19 characters and the terminator fit. The length must follow the
    // cut text, not the 32 characters passed in.
    EXPECT_EQ(std::strlen(CurrentPlayer->szName), 19u);
    EXPECT_EQ(CurrentPlayer->iNameLength, 19);
}

struct HostileCase {
    const char* label;
    Bytes file;
    size_t expectedCount;
    // An index into the loaded profiles, compared with CurrentIndex().
    int expectedCurrent;  // -1: no current player
};

std::vector<HostileCase> HostileCases()
{
    std::vector<HostileCase> cases;
    // Starts an image with the two header fields, count and current index; the cases append their
    // records to the writer it returns.
    auto two = [](int32_t count, int32_t index) {
        ByteWriter w;
        w.I32(count).I32(index);
        return w;
    };
    cases.push_back({"empty file", {}, 0, -1});
    // Only 4 bytes: the count promises a profile, but the index and the record are absent.
    cases.push_back({"count only", ByteWriter().I32(1).bytes, 0, -1});
    {
        ByteWriter w = two(-1, 0);
        // A complete record follows the header, so it is the count alone that keeps the list
        // empty.
        cases.push_back({"negative count", Record(w, "A"), 0, -1});
    }
    {
        ByteWriter w = two(0, 0);
        cases.push_back({"zero count", Record(w, "A"), 0, -1});
    }
    {
        // Loading has to end with the data, not the count: two records are present, both are kept,
        // and index 1 is still valid among them.
        ByteWriter w = two(0x7FFFFFFF, 1);
        Record(w, "A");
        cases.push_back({"huge count", Record(w, "B"), 2, 1});
    }
    {
        ByteWriter w = two(3, 0);
        Record(w, "A");
        Record(w, "B");
        w.Fill(7, 50);  // a third record cut short
        cases.push_back({"count beyond the file", w.bytes, 2, 0});
    }
    {
        // Two records allow the indices 0 and 1, so 2 is the first one past the end; the first
        // profile becomes current instead.
        ByteWriter w = two(2, 2);
        Record(w, "A");
        cases.push_back({"index past the end", Record(w, "B"), 2, 0});
    }
    {
        ByteWriter w = two(2, -5);
        Record(w, "A");
        cases.push_back({"negative index", Record(w, "B"), 2, 0});
    }
    return cases;
}

TEST_F(PlayerProfileTest, HostileFilesLoadWhatIsValid)
{
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.label);
        // Starts each case with an empty list, so the count belongs to this file alone.
        DeleteProfiles();
        WriteFile("players.cfg", c.file);
        LoadProfiles();
        EXPECT_EQ(Players.size(), c.expectedCount);
        EXPECT_EQ(CurrentIndex(), c.expectedCurrent);
        if (!Players.empty()) {
            EXPECT_NE(CurrentPlayer, nullptr);
        }
    }
}

// A "players.cfg" that is not the whole list the game wrote: the profiles read whole
// are kept, the file itself is kept beside under another name before anything writes
// the list anew, and one log line says so.
TEST_F(PlayerProfileTest, AFileNotReadWholeKeepsItsWholeProfilesAndACopyOfItself)
{
    for (const char* name : {"Anna", "Bertil", "Cecilia"})
        CreateProfile(name);
    CurrentPlayer = Players[1].get();
    SaveProfiles();
    const Bytes whole = ReadAll("players.cfg");
    ASSERT_EQ(whole.size(), 8u + 3 * 108);
    struct Case {
        const char* what;
        Bytes file;
        size_t kept;
    };
    Bytes longer = whole, pastTheEnd = whole;
    longer.push_back(0);
    // Byte 4 is the low byte of the current index; 7 is out of range for three profiles, while all
    // the records stay intact.
    pastTheEnd[4] = 7;
    // The kept counts follow from the layout: 50 bytes end inside the first record, so none is
    // whole; 8 + 108 + 50 bytes hold one whole record and 50 bytes of the second.
    const Case cases[] = {
        {"cut to 50 bytes", Bytes(whole.begin(), whole.begin() + 50), 0},
        {"cut inside the second profile", Bytes(whole.begin(), whole.begin() + 8 + 108 + 50), 1},
        {"a byte after the last profile", longer, 3},
        {"the current profile past the end", pastTheEnd, 3},
    };
    // Reads the whole log again at each call, so a size taken before a load marks where the lines
    // added by that load begin.
    const auto log = [&] {
        const Bytes b = ReadAll((previous / "log.dat").string());
        return std::string(b.begin(), b.end());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteProfiles();
        // Frees the name, because a copy still there from the case before would push this one on
        // to the next suffix.
        std::filesystem::remove("players.cfg.old");
        WriteFile("players.cfg", c.file);
        const size_t before = log().size();
        LoadProfiles();
        ASSERT_EQ(Players.size(), c.kept);
        const char* names[] = {"Anna", "Bertil", "Cecilia"};
        for (size_t i = 0; i < c.kept; ++i)
            EXPECT_STREQ(Players[i]->szName, names[i]);
        EXPECT_EQ(ReadAll("players.cfg.old"), c.file);
        // The whole remainder of the log is compared, so a second line would fail as well as a
        // wrong one.
        EXPECT_EQ(log().substr(before), "LoadProfiles FAILED, players.cfg not read whole, " + std::to_string(c.kept) +
                                            " profiles kept, a copy kept as players.cfg.old\n");
    }
    // The list written anew leaves the copy; a later damaged file is kept beside it.
    CreateProfile("Dan");
    SaveProfiles();
    EXPECT_EQ(ReadAll("players.cfg.old"), pastTheEnd);
    // The last case kept three profiles, and Dan is the fourth.
    EXPECT_EQ(ReadAll("players.cfg").size(), 8u + 4 * 108);
    // The header and one byte of a record: damaged, and different from the copy already kept, so
    // it needs a name of its own.
    WriteFile("players.cfg", Bytes(whole.begin(), whole.begin() + 9));
    DeleteProfiles();
    LoadProfiles();
    EXPECT_EQ(ReadAll("players.cfg.old2"), Bytes(whole.begin(), whole.begin() + 9));
    EXPECT_EQ(ReadAll("players.cfg.old"), pastTheEnd);
    // Found again at the next start, the same damaged file is not copied twice.
    DeleteProfiles();
    LoadProfiles();
    EXPECT_FALSE(Exists("players.cfg.old3"));

    // The whole list as the game writes it: no copy, no line.
    DeleteProfiles();
    // Removed so that its absence after the load shows that no copy was made.
    std::filesystem::remove("players.cfg.old");
    WriteFile("players.cfg", whole);
    const size_t before = log().size();
    LoadProfiles();
    EXPECT_EQ(Players.size(), 3u);
    EXPECT_FALSE(Exists("players.cfg.old"));
    EXPECT_EQ(log().size(), before);
}

// A "players.cfg" that cannot be read at all is moved aside, so that the list of the
// new players can be written without losing it.
TEST_F(PlayerProfileTest, AnUnreadableFileIsMovedAsideForTheNewList)
{
    struct Case {
        const char* what;
        bool folder;  // a folder in its place; else a file without permissions
    } cases[] = {{"a folder in its place", true}, {"a file no one may read", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not stop root from reading, so the second case could not arise there. The
        // folder case does not depend on them and always runs.
        if (!c.folder && ::geteuid() == 0) {
            std::printf("root reads every file: '%s' left out\n", c.what);
            continue;
        }
        DeleteProfiles();
        // Needs remove_all rather than remove, since what the previous round left here may be a
        // folder.
        std::filesystem::remove_all("players.cfg.old");
        if (c.folder) {
            std::filesystem::create_directory("players.cfg");
        } else {
            WriteFile("players.cfg", Bytes(116, 1));
            std::filesystem::permissions("players.cfg", std::filesystem::perms::none);
        }
        LoadProfiles();
        EXPECT_TRUE(Players.empty());
        EXPECT_FALSE(Exists("players.cfg"));
        EXPECT_TRUE(Exists("players.cfg.old"));
        CreateProfile("Eve");
        SaveProfiles();
        EXPECT_EQ(ReadAll("players.cfg").size(), 116u);
        // What lies under the new name is the very thing that stood in the way, folder or file.
        EXPECT_EQ(std::filesystem::is_directory("players.cfg.old"), c.folder);
        std::filesystem::remove("players.cfg");
        // The permissions taken away above moved along with the file, so they are given back under
        // its new name.
        std::filesystem::permissions("players.cfg.old", std::filesystem::perms::owner_all);
    }
}

// The saved game of a profile number the list has lost is not the new profile's: it is
// moved aside when the profile is made, never offered to it nor written over.
TEST_F(PlayerProfileTest, ANewProfileMovesAsideASavedGameLeftUnderItsNumber)
{
    struct Case {
        const char* what;
        // oldTaken puts an earlier copy of the board only, at "ply1.lvl.old".
        bool save, board, oldTaken;
        // Both files of a pair get the same suffix: when only the board's ".old" is taken, the
        // save goes to ".old2" too, so the two can still be matched.
        const char* suffix;
        bool cut;  // the last save was cut between its two moves
    } cases[] = {
        {"both files", true, true, false, ".old", false},
        {"only the board", false, true, false, ".old", false},
        {"an older copy there already", true, true, true, ".old2", false},
        {"a save cut between its moves", true, true, false, ".old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteProfiles();
        for (const char* name : {"ply1.sav", "ply1.lvl", "ply1.sav.old", "ply1.lvl.old", "ply1.sav.old2", "ply1.lvl.old2"})
            std::filesystem::remove(name);
        if (c.save)
            WriteFile("ply1.sav", Bytes{1, 2, 3});
        if (c.board)
            WriteFile("ply1.lvl", Bytes{4, 5});
        if (c.oldTaken)
            WriteFile("ply1.lvl.old", Bytes{6});
        if (c.cut) {
            // The new save is in place, the new board still waits beside the old one.
            const std::string marker = ".ply1.sav.new-Ab34Cd\n.ply1.lvl.new-Xy12Zw\n";
            WriteFile(".ply1.lvl.new-Xy12Zw", Bytes{4, 5});
            WriteFile("ply1.lvl", Bytes{9});
            // The marker names the two temporary files, one per line. Only the board's still
            // exists, which tells that the save has been moved and the board has not.
            WriteFile(".ply1.sav.pair", Bytes(marker.begin(), marker.end()));
        }
        // The list is empty, so the new profile gets number 1 and meets the files laid out above.
        CreateProfile("Eve");
        EXPECT_FALSE(Exists(".ply1.sav.pair"));
        EXPECT_FALSE(Exists(".ply1.lvl.new-Xy12Zw"));
        EXPECT_FALSE(Exists("ply1.sav"));
        EXPECT_FALSE(Exists("ply1.lvl"));
        EXPECT_EQ(Exists(std::string("ply1.sav") + c.suffix), c.save);
        if (c.save) {
            EXPECT_EQ(ReadAll(std::string("ply1.sav") + c.suffix), (Bytes{1, 2, 3}));
        }
        // In the cut case this also proves the order: the interrupted save is completed first, so
        // the copy holds the waiting board {4, 5} and not the older {9}.
        EXPECT_EQ(ReadAll(std::string("ply1.lvl") + c.suffix), (Bytes{4, 5}));
        if (c.oldTaken) {
            EXPECT_EQ(ReadAll("ply1.lvl.old"), Bytes{6});
        }
    }
    // A number without files leaves the folder as it was.
    CreateProfile("Finn");
    EXPECT_FALSE(Exists("ply2.sav.old") || Exists("ply2.lvl.old") || Exists("ply2.sav"));
}

TEST_F(PlayerProfileTest, LoadedTextsAreTerminatedAndFileNamesKeptToTheGamesOwn)
{
    struct Case {
        std::string name, save, level;
        std::string expectName, expectSave, expectLevel;
    };
    // Fills all 20 bytes of the field and leaves no room for a terminator; the loaded name keeps
    // 19 letters.
    const std::string unterminated(20, 'N');
    // A file name is kept only if it has the form "ply", a number without leading zero, and the
    // right ending. Otherwise it is built from the record's place in the list: "../x" in the third
    // record becomes "ply3.sav". A valid name need not match its place, as "ply12.sav" in the
    // first record shows.
    const Case cases[] = {
        {"Anna", "ply12.sav", "ply12.lvl", "Anna", "ply12.sav", "ply12.lvl"},
        {unterminated, "ply1.sav", "ply1.lvl", std::string(19, 'N'), "ply1.sav", "ply1.lvl"},
        {"B", "../x", "..\\players.cfg", "B", "ply3.sav", "ply3.lvl"},
        {"C", "ply04.sav", "ply4.sav", "C", "ply4.sav", "ply4.lvl"},
        {"D", "/etc/passwd", "ply0.lvl", "D", "ply5.sav", "ply5.lvl"},
        {"E", std::string(20, 'x'), std::string(20, 'y'), "E", "ply6.sav", "ply6.lvl"},
        {"F", "ply9.sav.x", "sub\\ply9.lvl", "F", "ply7.sav", "ply7.lvl"},
    };
    ByteWriter w;
    w.I32(static_cast<int32_t>(std::size(cases))).I32(0);
    for (const Case& c : cases) {
        // The stored length of 1000 is false for every name here; the loaded one has to be counted
        // from the text.
        w.I32(2).I32(0).I32(0).I32(0).I32(0).Text(c.name, 20).I32(1000);
        w.Text(c.save, 20).Text(c.level, 20).Fill(0, 24);
    }
    WriteFile("players.cfg", w.bytes);
    LoadProfiles();
    ASSERT_EQ(Players.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const PlayerProfile& p = *Players[i];
        EXPECT_EQ(std::string(p.szName), cases[i].expectName);
        EXPECT_EQ(p.iNameLength, static_cast<int32_t>(cases[i].expectName.size()));
        EXPECT_EQ(std::string(p.szSaveFile), cases[i].expectSave);
        EXPECT_EQ(std::string(p.szLevelFile), cases[i].expectLevel);
    }
}

TEST_F(PlayerProfileTest, StoredShotCountsAreBoundedToOneBoard)
{
    struct Case {
        int32_t balls, chain, expectBalls, expectChain;
    };
    // Both counts are held to 0 through 130, with 130 itself allowed and 131 cut. The lowest
    // int32_t is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    const Case cases[] = {
        {5, 3, 5, 3},
        {130, 130, 130, 130},
        {131, 131, 130, 130},
        {0x7FFFFFF0, 0x7FFFFFFF, 130, 130},  // near 2^31: a loop over them froze every shot
        {-5, -2147483647 - 1, 0, 0},
    };
    ByteWriter w;
    w.I32(static_cast<int32_t>(std::size(cases))).I32(0);
    for (const Case& c : cases) {
        w.I32(2).I32(0).I32(0).I32(0).I32(0).Text("P", 20).I32(1);
        // Splits the last 24 bytes of the record: the removed balls lie at offset 88 and the combo
        // chain at 92, followed by 12 zero bytes.
        w.Text("ply1.sav", 20).Text("ply1.lvl", 20).I32(0).I32(c.balls).I32(c.chain).Fill(0, 12);
    }
    WriteFile("players.cfg", w.bytes);
    LoadProfiles();
    ASSERT_EQ(Players.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Players[i]->iBallsRemoved, cases[i].expectBalls);
        EXPECT_EQ(Players[i]->iComboChain, cases[i].expectChain);
    }
}

// The running sums the values are defined by, modulo 2^32.
int32_t RemovalBySum(int64_t balls)
{
    // Unsigned, because these sums are meant to wrap and signed overflow would be undefined.
    uint32_t value = 0, step = 500;
    // The first three balls are worth 500 together, and the steps start again at 500 for the rest:
    // 5 balls give 500 + 500 + 550 = 1550. Fewer than three are summed from the first step, so 2
    // give 500 + 550 = 1050.
    if (balls >= 3) {
        value = 500;
        balls -= 3;
    }
    for (; balls > 0; --balls, step += 50)
        value += step;
    return static_cast<int32_t>(value);
}

int32_t ComboBySum(int64_t chain)
{
    uint32_t a = 0, b = 0, step = 200;
    // Each value adds its step to the value two places back, held in b: chains 2, 3, 4 and 5 give
    // 200, 400, 200 + 600 = 800 and 400 + 800 = 1200. A chain of 1 or less never enters the loop
    // and gives 0.
    for (int64_t k = chain - 1; k > 0; --k, step += 200) {
        const uint32_t next = b + step;
        b = a;
        a = next;
    }
    return static_cast<int32_t>(a);
}

TEST(PlayerScoring, ValuesOfAnyCountMatchTheirRunningSums)
{
    std::vector<int32_t> counts;
    for (int32_t n = -3; n <= 400; ++n)
        counts.push_back(n);
    for (int32_t n : {65535, 65536, 92682, 92683, 1 << 20, (1 << 20) + 1, 3000001})
        counts.push_back(n);  // where the sums pass 2^32 and wrap
    for (int32_t n : counts) {
        SCOPED_TRACE(n);
        // RemovalValue changes the variable it is given, so it gets a copy and n stays intact for
        // the other calls.
        int32_t balls = n;
        EXPECT_EQ(RemovalValue(balls), RemovalBySum(n));
        EXPECT_EQ(ComboValue(n), ComboBySum(n));
    }
}

TEST(PlayerScoring, ScoresWrapInsteadOfOverflowing)
{
    PlayerProfile p;
    p.iScore = 2147483647;
    p.iBallsRemoved = 3;
    p.iComboChain = 2;
    // Three balls give 500 and a chain of 2 gives 200.
    EXPECT_EQ(p.ShotScore(), 700);
    // The first point past the maximum lands on the minimum, so 699 of the 700 remain to be added
    // there.
    EXPECT_EQ(p.iScore, -2147483647 - 1 + 699);
    p.iComboScore = 2147483647;
    p.ComboScore();  // chain 2 adds 200 more
    EXPECT_EQ(p.iComboScore, -2147483647 - 1 + 199);
    // The points of a swept row or a special ball, on a score at the top.
    p.iScore = 2147483647 - 100;
    p.AddPoints(102400);
    // 100 points reach the maximum and one more wraps to the minimum, which leaves 102299.
    EXPECT_EQ(p.iScore, -2147483647 - 1 + 102299);
}

TEST(PlayerScoring, RemovalAndComboValues)
{
    // The value is not monotonic: 3 balls are worth less than 2, because the group of three has
    // its own fixed value.
    const int32_t removal[][2] = {{0, 0}, {1, 500}, {2, 1050}, {3, 500}, {4, 1000}, {5, 1550}, {6, 2150}, {-4, 0}};
    for (const auto& c : removal) {
        SCOPED_TRACE(c[0]);
        int32_t balls = c[0];
        EXPECT_EQ(RemovalValue(balls), c[1]);
        // The count is used up by the call, which is why a shot's balls cannot be scored twice.
        EXPECT_LE(balls, 0);
    }
    const int32_t combo[][2] = {{-3, 0}, {0, 0}, {1, 0}, {2, 200}, {3, 400}, {4, 800}, {5, 1200},
                                {6, 1800}, {7, 2400}, {8, 3200}, {9, 4000}, {10, 5000}};
    for (const auto& c : combo) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(ComboValue(c[0]), c[1]);
    }
}

TEST(PlayerScoring, ShotScoreAddsRemovalAndComboOnce)
{
    struct Case {
        int32_t balls, chain, removal, combo;
    };
    const Case cases[] = {
        {0, 5, 0, 0},       // no balls: no combo either
        {-2, 5, 0, 0},
        {3, 1, 500, 0},
        {4, 3, 1000, 400},
        {2, 10, 1050, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balls);
        PlayerProfile p;
        p.iScore = 100;
        p.iBallsRemoved = c.balls;
        p.iComboChain = c.chain;
        // Leftovers from an earlier shot: ShotScore must replace them, not add to them, even when
        // no balls were removed.
        p.iRemovalScore = 7;
        p.iComboScore = 9;
        EXPECT_EQ(p.ShotScore(), c.removal + c.combo);
        EXPECT_EQ(p.iScore, 100 + c.removal + c.combo);
        EXPECT_EQ(p.iRemovalScore, c.removal);
        EXPECT_EQ(p.iComboScore, c.combo);
        // The ball count is cleared while the chain is kept, so calling again without new balls
        // would add nothing to the score.
        EXPECT_EQ(p.iBallsRemoved, 0);
        EXPECT_EQ(p.iComboChain, c.chain);
    }

    // ComboScore adds on top of what iComboScore holds, then all of it to the score.
    PlayerProfile p;
    p.iScore = 1000;
    p.iComboChain = 4;
    p.iComboScore = 0;
    // A chain of 4 is worth 800, and iComboScore starts at zero, so the same 800 reaches the
    // score.
    p.ComboScore();
    EXPECT_EQ(p.iComboScore, 800);
    EXPECT_EQ(p.iScore, 1800);
}

}  // namespace
