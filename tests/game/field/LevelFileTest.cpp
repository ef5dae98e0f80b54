/*
 * Checks how a board travels to and from disk, in two formats: the 1040-byte level file and the
 * 3221-byte saved board. LevelFile gives each test a scratch folder and an empty mount list, and
 * the tests write raw bytes there, load them through the file manager and compare cells or whole
 * files. SavedBoard builds on it and adds helpers that write, read and patch board images. Level
 * loading repairs odd cells and tolerates short or long files, while a saved board is either taken
 * exactly or refused with the board left unchanged. A folder or archive has to be mounted before a
 * board loads or saves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "BoardTestSupport.h"
#include "game/field/CPlayField.h"
#include "tests/support/RandomBytes.h"
#include "engine/core/CEngine.h"
#include "engine/files/CFileManager.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Stores v with its lowest byte first, whatever the byte order of the host. The caller must have
// sized b to at least at + 4 bytes, since nothing here checks it.
void Put32(Bytes& b, size_t at, int32_t v)
{
    // The cast to unsigned comes before the shift so that negative values such as -1 give their
    // two's complement bytes, here four times 0xFF.
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i));
}

// A level as the editor writes it: every playable cell filled with a varied ball,
// the tenth cell of each shifted row stored as {-1, 0}.
Bytes SampleLevel()
{
    // 13 rows of 10 cells, each a 4-byte type and a 4-byte frame, make 1040 bytes.
    Bytes b(1040);
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 10; ++c) {
            const size_t at = static_cast<size_t>((r * 10 + c) * 8);
            const bool tenth = r % 2 == 1 && r < 12 && c == 9;
            // Row 0, column 5 gives 5 % 5 == 0 and is empty; row 1, column 0 gives 7 % 5 == 2 and
            // gets type 3. Row 1, column 9 would get type 12 but is a tenth cell, so it is -1. In
            // all, 99 cells hold a type of 0 or more.
            const int type = tenth || (r * 7 + c) % 5 == 0 ? -1 : (r * 3 + c) % 14;
            Put32(b, at, type);
            Put32(b, at + 4, 0);
        }
    }
    return b;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // Opening this way truncates an existing file, so a shorter image leaves no tail of a longer
    // one. The destructor flushes and closes it before the caller mounts or loads anything.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces build the end-of-stream iterator. A file that cannot be opened gives an
    // empty vector, which then fails the comparison in the caller.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The file manager is a single shared instance, so mounts are dropped both before and after each
// test; otherwise one test could find the files of another.
class LevelFile : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders. The remove_all that follows clears what an aborted run with the same id may
        // have left.
        root = fs::temp_directory_path() / ("zl_levels_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        files = CFileManager::Instance();
        files->UnmountAll();
    }
    void TearDown() override
    {
        // Unmounting comes first so that the manager no longer refers to the folder or archive
        // when it is deleted.
        files->UnmountAll();
        fs::remove_all(root);
    }
    // The folder is mounted with a trailing slash, unlike the archive, which is mounted by its
    // plain file path.
    void MountFolder() { files->MountFileSystem((root / "levels").string() + "/"); }

    fs::path root;
    CFileManager* files = nullptr;
};

TEST_F(LevelFile, LoadAndSaveGiveTheSameBytes)
{
    MountFolder();
    WriteFile(root / "levels" / "7.lvl", SampleLevel());
    ASSERT_TRUE(board.LoadLevel("7.lvl"));
    // Shows that the load really filled the board before the save is compared.
    EXPECT_GT(BallCount(), 60);
    ASSERT_TRUE(board.SaveLevel("_tmp.lvl"));
    EXPECT_EQ(ReadFile(root / "levels" / "_tmp.lvl"), SampleLevel());
    // A ball written straight into a tenth cell is not stored.
    board.cells[3][9] = BallCell{5, 0};
    ASSERT_TRUE(board.SaveLevel("_tmp.lvl"));
    EXPECT_EQ(ReadFile(root / "levels" / "_tmp.lvl"), SampleLevel());
}

TEST_F(LevelFile, HostileCellsAreMadeSafe)
{
    struct Case {
        int col, row;
        int32_t type, frame;
        BallCell expected;
    };
    const Case cases[] = {
        {0, 0, 99, 0, {-1, 0}},           // unknown type
        {1, 0, -7, 0, {-1, 0}},           // below -1
        {2, 0, INT32_MIN, 0, {-1, 0}},
        {3, 0, 4, -3, {4, 0}},            // negative frame
        {4, 0, 4, 5, {4, 0}},             // frame the ball image does not have
        {5, 0, -1, 7, {-1, 0}},           // empty cell with a frame
        {9, 1, 2, 0, {-1, 0}},            // the tenth cell of a shifted row
        {6, 0, BALL_OBSTACLE, 0, {BALL_OBSTACLE, 0}},
    };
    // Type 0 is a ball, so a zeroed buffer would be a full board. Writing -1 into each type word
    // leaves only the cells listed above under test.
    Bytes b(1040);
    for (size_t i = 0; i < b.size(); i += 8)
        Put32(b, i, -1);
    for (const Case& k : cases) {
        // Cells lie row by row: the tenth cell of row 1 starts at (1 * 10 + 9) * 8 = 152, with its
        // frame word at 156.
        Put32(b, static_cast<size_t>((k.row * 10 + k.col) * 8), k.type);
        Put32(b, static_cast<size_t>((k.row * 10 + k.col) * 8 + 4), k.frame);
    }
    MountFolder();
    WriteFile(root / "levels" / "1.lvl", b);
    ASSERT_TRUE(board.LoadLevel("1.lvl"));
    // Cell() takes the column first, while the cells array is indexed by row first.
    for (const Case& k : cases)
        EXPECT_EQ(*board.Cell(k.col, k.row), k.expected) << k.col << "," << k.row;
}

TEST_F(LevelFile, ShortLongAndMissingFiles)
{
    MountFolder();
    const Bytes full = SampleLevel();
    // 40 cells and half of the next one's type word.
    WriteFile(root / "levels" / "short.lvl", Bytes(full.begin(), full.begin() + 40 * 8 + 2));
    Bytes longer = full;
    // Adds 1960 bytes of filler after the 1040 that matter. The load must succeed and ignore them.
    longer.resize(3000, 0x05);
    WriteFile(root / "levels" / "long.lvl", longer);

    CBallBoard reference;
    WriteFile(root / "levels" / "full.lvl", full);
    ASSERT_TRUE(reference.LoadLevel("full.lvl"));

    // Puts a ball of type 3 at column 5 of row 12, cell 125, which lies beyond what the short file
    // holds. Together with the falling flag it shows that a load resets the board and does not
    // merely overlay the cells it reads.
    board.SetCell(3, 0, 5, 12);
    board.bFalling = 1;
    ASSERT_TRUE(board.LoadLevel("short.lvl"));
    EXPECT_FALSE(board.bFalling);
    for (int i = 0; i < BOARD_CELLS; ++i) {
        // The two bytes of cell 40 are not enough for a type, so that cell must be empty just like
        // the ones after it.
        const BallCell expected = i < 40 ? reference.cells[i / 10][i % 10] : BallCell{};
        EXPECT_EQ(board.cells[i / 10][i % 10], expected) << i;
    }

    ASSERT_TRUE(board.LoadLevel("long.lvl"));
    EXPECT_EQ(std::memcmp(board.cells, reference.cells, sizeof board.cells), 0);

    // The board still holds the long level here, so a count of 0 proves that a failed load empties
    // it.
    EXPECT_FALSE(board.LoadLevel("missing.lvl"));
    EXPECT_EQ(BallCount(), 0);
}

TEST_F(LevelFile, ReadOnlyArchiveServesLevelsAndRefusesTheSave)
{
    // One stored entry "3.lvl" after a local header, then a closing signature.
    const Bytes level = SampleLevel();
    const std::string name = "3.lvl";
    Bytes archive = {0x50, 0x4B, 0x03, 0x04};
    // The 4-byte signature and these 26 bytes form the 30-byte local header of a ZIP entry. The
    // compression method stays 0, which means stored, so the level bytes follow the name
    // unchanged.
    Bytes header(26, 0);
    // Offsets count from after the signature: 14 is the compressed size and 18 the uncompressed
    // one, equal for a stored entry. The name length at 22 fits in its low byte.
    Put32(header, 14, static_cast<int32_t>(level.size()));
    Put32(header, 18, static_cast<int32_t>(level.size()));
    header[22] = static_cast<unsigned char>(name.size());
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), name.begin(), name.end());
    archive.insert(archive.end(), level.begin(), level.end());
    // This is the signature of a central directory record, which marks the end of the local
    // entries. No directory content follows it.
    archive.insert(archive.end(), {0x50, 0x4B, 0x01, 0x02});
    WriteFile(root / "levels.jvd", archive);
    files->MountFileSystem((root / "levels.jvd").string());

    ASSERT_TRUE(board.LoadLevel("3.lvl"));
    // The same level loaded from a plain folder gives the cells that the archive must reproduce.
    CBallBoard reference;
    MountFolder();
    WriteFile(root / "levels" / "ref.lvl", level);
    ASSERT_TRUE(reference.LoadLevel("ref.lvl"));
    EXPECT_EQ(std::memcmp(board.cells, reference.cells, sizeof board.cells), 0);

    // Leaves the archive as the only mount, so the save has no folder it could go to.
    files->UnmountAll();
    files->MountFileSystem((root / "levels.jvd").string());
    EXPECT_FALSE(board.SaveLevel("3.lvl"));
    // Besides returning false, the refused save must not have changed a byte of the archive.
    EXPECT_EQ(ReadFile(root / "levels.jvd"), archive);
}

}  // namespace

namespace {

class SavedBoard : public LevelFile {
protected:
    bool Write(const CBallBoard& b, const char* name)
    {
        CFile* file = files->OpenFile(name, FILEMODE_CREATE);
        if (!file)
            return false;
        // The result is kept so that the file is closed on success and failure alike, and before a
        // caller reads it back from disk.
        const bool ok = b.WriteSavedBoard(file);
        files->CloseFile(file);
        return ok;
    }
    // True when the board took the file.
    bool Read(CBallBoard& b, const char* name)
    {
        CFile* file = files->OpenFile(name, FILEMODE_READ);
        if (!file) {
            // A missing file is reported as a failure of its own. Returning false alone would look
            // like a refusal and let an EXPECT_FALSE on this helper pass for the wrong reason.
            ADD_FAILURE() << "no file " << name;
            return false;
        }
        const bool taken = b.ReadSavedBoard(file);
        files->CloseFile(file);
        return taken;
    }
    // The board file image of a board as it stands.
    Bytes Image(const CBallBoard& b)
    {
        // Needs a mounted folder, and reuses one file name, so each call overwrites the last
        // image. EXPECT is used because the ASSERT macros cannot appear in a function that returns
        // a value.
        EXPECT_TRUE(Write(b, "image.lvl"));
        return ReadFile(root / "levels" / "image.lvl");
    }
    int32_t Int32At(const Bytes& b, size_t at)
    {
        // The top byte is widened to unsigned before its shift so that it does not run into the
        // sign bit of an int.
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    }
    static void PutFloat(Bytes& b, size_t at, float v)
    {
        uint32_t u;
        // Copies the bit pattern, not the value, so that NaN and huge numbers reach the file as
        // they are.
        std::memcpy(&u, &v, 4);
        Put32(b, at, static_cast<int32_t>(u));
    }
    // Where the play field keeps the grid with this many rows still free.
    static void AtItsRows(CBallBoard& b, int freeRows)
    {
        b.iFreeRows = freeRows;
        b.vOrigin[0] = CBallBoard::LEVEL_ORIGIN[0];
        // Each row no longer free moves the grid down by one row height. With 11 free rows the
        // offset is one row, the y of 60 that the edits further down start from.
        b.vOrigin[1] = CBallBoard::LEVEL_ORIGIN[1] + CBallBoard::ROW_HEIGHT * static_cast<float>(12 - freeRows);
        b.vOrigin[2] = 0.0f;
    }
};

TEST_F(SavedBoard, LayoutAndRoundTrip)
{
    MountFolder();
    WriteFile(root / "levels" / "4.lvl", SampleLevel());
    ASSERT_TRUE(board.LoadLevel("4.lvl"));
    // Free rows and origin have to agree, or reading the file back would be refused.
    AtItsRows(board, 10);
    board.bEffects = 1;
    board.bArrowRight = 1;
    board.iEffectCol = 6;
    board.iEffectRow = 3;
    board.fArrowX = 123.5f;
    // 200 is 25 doubled three times. A value outside that doubling series, such as 75, would be
    // refused on reading.
    board.iRowBonus = 200;
    board.iSweepRow = 4;
    ASSERT_TRUE(Write(board, "ply1.lvl"));
    const Bytes bytes = ReadFile(root / "levels" / "ply1.lvl");
    // Three 1040-byte grids fill the first 3120 bytes, and the last field is the 4-byte sweep row
    // at 3217. Fields are packed: the bonus at 3205 directly follows a one-byte flag, so the
    // offsets follow no alignment.
    ASSERT_EQ(bytes.size(), 3221u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 1040), SampleLevel());
    EXPECT_EQ(Int32At(bytes, 3128), 10);
    EXPECT_EQ(bytes[3145], 1);  // effects
    EXPECT_EQ(bytes[3147], 1);  // right arrow
    EXPECT_EQ(Int32At(bytes, 3152), 6);
    EXPECT_EQ(Int32At(bytes, 3156), 3);
    EXPECT_EQ(Int32At(bytes, 3205), 200);
    EXPECT_EQ(Int32At(bytes, 3217), 4);

    CBallBoard copy;
    ASSERT_TRUE(Read(copy, "ply1.lvl"));
    EXPECT_EQ(std::memcmp(copy.cells, board.cells, sizeof board.cells), 0);
    EXPECT_EQ(copy.iFreeRows, 10);
    EXPECT_EQ(copy.bArrowRight, 1);
    EXPECT_FLOAT_EQ(copy.fArrowX, 123.5f);
    EXPECT_EQ(copy.iSweepRow, 4);
    // Writing the copy again covers the fields not compared one by one above.
    EXPECT_EQ(Image(copy), bytes);
}

TEST_F(SavedBoard, ASweepSavedMidwayResumesAndEnds)
{
    // The obstacles along the ceiling give the balls in row 1 something to hang from while the
    // arrow starts at column 8 and sweeps left.
    for (int c = 0; c < BOARD_COLS; ++c)
        board.SetCell(BALL_OBSTACLE, 0, c, 0);
    for (int c = 0; c < 8; ++c)
        board.SetCell(2, 0, c, 1);
    board.ApplyPowerup(CellEvent{8, 1, BALL_ARROW_LEFT, 0}, 0);
    for (int step = 0; step < 40; ++step)
        board.UpdateEffects(CEngine::fTimeStep);
    MountFolder();
    ASSERT_TRUE(Write(board, "ply2.lvl"));

    CBallBoard resumed;
    ASSERT_TRUE(Read(resumed, "ply2.lvl"));
    int ended = -1;
    // The limit of 1000 steps turns a sweep that never ends into a failed expectation instead of a
    // hang.
    for (int step = 1; step <= 1000 && ended < 0; ++step)
        if (resumed.UpdateEffects(CEngine::fTimeStep) == BOARD_JUST_ENDED)
            ended = step;
    int original = -1;
    for (int step = 1; step <= 1000 && original < 0; ++step)
        if (board.UpdateEffects(CEngine::fTimeStep) == BOARD_JUST_ENDED)
            original = step;
    // Rules out both -1, a sweep that never ended, and 1, one that was practically over when
    // saved. Equal step counts then show that position and timers were resumed exactly.
    EXPECT_GT(ended, 1);
    EXPECT_EQ(ended, original);
    EXPECT_EQ(std::memcmp(resumed.cells, board.cells, sizeof board.cells), 0);
}

TEST_F(SavedBoard, AMulticolouredBallSavedInFlightArrivesAndOneThatNeverCouldIsRefused)
{
    MountFolder();
    // A flight saved midway resumes exactly where it was.
    board.ApplyPowerup(CellEvent{2, 3, BALL_MULTICOLOUR, 0}, 1);
    for (int step = 0; step < 30; ++step)
        board.UpdateEffects(CEngine::fTimeStep);
    // If the flight had already landed, the save would no longer test one under way.
    ASSERT_TRUE(board.bJokerFlight);
    ASSERT_TRUE(Write(board, "ply3.lvl"));
    CBallBoard resumed;
    ASSERT_TRUE(Read(resumed, "ply3.lvl"));
    EXPECT_EQ(std::memcmp(resumed.vJokerPos, board.vJokerPos, sizeof board.vJokerPos), 0);
    EXPECT_EQ(std::memcmp(resumed.vJokerVel, board.vJokerVel, sizeof board.vJokerVel), 0);
    // The resumed board reports to a host of its own, so its events do not mix with those of the
    // board it was saved from.
    RecordingHost host2;
    resumed.SetHost(&host2);
    int arrived = -1, original = -1;
    for (int step = 1; step <= 1000 && (arrived < 0 || original < 0); ++step) {
        // Once a board has ended it is not stepped again, so each variable keeps the step of its
        // first end.
        if (arrived < 0 && resumed.UpdateEffects(CEngine::fTimeStep) == BOARD_JUST_ENDED)
            arrived = step;
        if (original < 0 && board.UpdateEffects(CEngine::fTimeStep) == BOARD_JUST_ENDED)
            original = step;
    }
    EXPECT_GT(arrived, 1);
    EXPECT_EQ(arrived, original);

    // Flights that could never reach the launcher come from no game: the file is
    // refused and the board keeps its own state, with no effect running.
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        float pos[3], target[3], vel[3];
    };
    // Apart from the flight these boards are valid, so only the geometry can cause the refusal. In
    // "passing beside" the target lies (204, 304) away but the ball moves along (400, 300), which
    // takes it past at a distance of |204 * 300 - 304 * 400| / 500, about 121 pixels.
    const Case cases[] = {
        {"standing still", {100, 100, 0}, {304, 404, 0}, {0, 0, 0}},
        {"flying away", {100, 100, 0}, {304, 404, 0}, {-300, -400, 0}},
        {"crawling", {100, 100, 0}, {304, 404, 0}, {1e-30f, 1e-30f, 0}},
        {"passing beside", {100, 100, 0}, {304, 404, 0}, {400, 300, 0}},
        {"aimed elsewhere", {100, 100, 0}, {1e30f, 404, 0}, {500, 0, 0}},
        {"from far away", {-1e30f, 404, 0}, {304, 404, 0}, {500, 0, 0}},
        {"not a number", {nan, 100, 0}, {304, 404, 0}, {0, 500, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CBallBoard saved;
        AtItsRows(saved, 12);
        // A flight without the effects flag is refused for that reason alone, which would hide the
        // case being tested.
        saved.bEffects = 1;
        saved.bJokerFlight = 1;
        std::memcpy(saved.vJokerPos, k.pos, sizeof k.pos);
        std::memcpy(saved.vJokerTarget, k.target, sizeof k.target);
        std::memcpy(saved.vJokerVel, k.vel, sizeof k.vel);
        ASSERT_TRUE(Write(saved, "ply4.lvl"));
        CBallBoard loaded;
        AtItsRows(loaded, 12);
        RecordingHost recorder;
        loaded.SetHost(&recorder);
        EXPECT_FALSE(Read(loaded, "ply4.lvl"));
        EXPECT_EQ(loaded.bJokerFlight, 0);
        EXPECT_EQ(loaded.UpdateEffects(CEngine::fTimeStep), BOARD_IDLE);
        EXPECT_TRUE(recorder.messages.empty());
    }
}

// Each edit laid over a board that play wrote: what no game can leave is refused and
// the board stays as it was; what play can leave loads exactly.
TEST_F(SavedBoard, BoardsNoGameCanWriteAreRefusedAndEveryOtherLoadsExactly)
{
    // One descent down, a left arrow set off and swept for a while.
    MountFolder();
    WriteFile(root / "levels" / "5.lvl", SampleLevel());
    ASSERT_TRUE(board.LoadLevel("5.lvl"));
    AtItsRows(board, 11);
    board.iRowBonus = CPlayField::RowBonusStart;
    board.ApplyPowerup(CellEvent{7, 6, BALL_ARROW_LEFT, 0}, 0);
    for (int step = 0; step < 20; ++step)
        board.UpdateEffects(CEngine::fTimeStep);
    // Several edits rely on this state: clearing only the effects flag contradicts the rest of the
    // file just because an arrow is still sweeping.
    ASSERT_TRUE(board.bEffects && board.bArrowLeft);
    const Bytes played = Image(board);
    // The offset within one grid, 152. The connection grid starts at 2080, so the same cell lies
    // there at 2232.
    const size_t tenth = (1 * 10 + 9) * 8;  // the tenth cell of row 1
    // As long as a real image, so it has to be refused for its content and not for its length.
    const Bytes noise = testsupport::RandomBytes(3221, 2025);
    struct Case {
        const char* what;
        // Receives a fresh copy of the played image and may change its bytes or its size.
        std::function<void(Bytes&)> edit;
        bool taken;
    };
    // With 11 free rows the grid rests at y = 60 and may be on its way to 88 in steps of 2 pixels:
    // 74 is taken, while 58, 61 and 88 are refused. The row bonus must be 25 doubled at most
    // twelve times: 25 << 12 = 102400 is taken, 25 << 13 and 75 are not. The flight case also
    // clears the arrow flag at 3146, so that the flight alone contradicts the missing effects.
    const Case cases[] = {
        {"as play wrote it", [](Bytes&) {}, true},
        {"halfway down a descent", [](Bytes& b) { PutFloat(b, 3136, 60.0f + 14.0f); }, true},
        {"a sweep at its last row", [](Bytes& b) { Put32(b, 3217, 11); }, true},
        {"the sweep timer after its pauses", [](Bytes& b) { PutFloat(b, 3209, -1.5f); }, true},
        {"an arrow past the left edge", [](Bytes& b) { Put32(b, 3152, -1); }, true},
        {"the bonus after twelve rows", [](Bytes& b) { Put32(b, 3205, 25 << 12); }, true},
        {"a row bonus no sweep pays", [](Bytes& b) { Put32(b, 3205, 75); }, false},
        {"a row bonus beyond twelve rows", [](Bytes& b) { Put32(b, 3205, 25 << 13); }, false},
        {"random bytes", [&](Bytes& b) { b = noise; }, false},
        {"cut short after the cells", [](Bytes& b) { b.resize(1040); }, false},
        {"a type no ball has", [](Bytes& b) { Put32(b, 0, 99); }, false},
        {"a mark below empty", [](Bytes& b) { Put32(b, 1040, -50); }, false},
        {"a frame no ball has", [](Bytes& b) { Put32(b, 4, 1); Put32(b, 0, 3); }, false},
        {"an empty cell with a frame", [](Bytes& b) { Put32(b, 0, -1); Put32(b, 4, 7); }, false},
        {"a ball in the tenth cell of a shifted row", [=](Bytes& b) { Put32(b, tenth, 4); }, false},
        {"a ball there in the connection grid", [=](Bytes& b) { Put32(b, 2080 + tenth, 4); }, false},
        {"free rows beyond the grid", [](Bytes& b) { Put32(b, 3128, 4000); }, false},
        {"no free rows below none", [](Bytes& b) { Put32(b, 3128, -1); }, false},
        {"a grid a row below its free rows", [](Bytes& b) { PutFloat(b, 3136, 60.0f + 28.0f); }, false},
        {"a grid above its free rows", [](Bytes& b) { PutFloat(b, 3136, 58.0f); }, false},
        {"an odd pixel of descent", [](Bytes& b) { PutFloat(b, 3136, 61.0f); }, false},
        {"a grid origin not a number", [](Bytes& b) { PutFloat(b, 3136, std::nanf("")); }, false},
        {"a grid beside its place", [](Bytes& b) { PutFloat(b, 3132, 170.0f); }, false},
        {"a grid out of the plane", [](Bytes& b) { PutFloat(b, 3140, 5.0f); }, false},
        {"an effect flag of 2", [](Bytes& b) { b[3145] = 2; }, false},
        {"an arrow sweeping with no effects", [](Bytes& b) { b[3145] = 0; }, false},
        {"a flight with no effects", [](Bytes& b) { b[3145] = 0; b[3146] = 0; b[3204] = 1; }, false},
        {"a flash timer not a number", [](Bytes& b) { PutFloat(b, 3120, std::nanf("")); }, false},
        {"a sweep timer that never catches up", [](Bytes& b) { PutFloat(b, 3209, -1e30f); }, false},
        {"an effect cell far off the board", [](Bytes& b) { Put32(b, 3152, -1700000000); }, false},
        {"an arrow image far off the screen", [](Bytes& b) { PutFloat(b, 3160, 1e30f); }, false},
        {"the flight's target elsewhere", [](Bytes& b) { PutFloat(b, 3180, 0.0f); }, false},
        {"a sweep below the grid", [](Bytes& b) { Put32(b, 3217, 13); }, false},
        {"a sweep beyond its row", [](Bytes& b) { Put32(b, 3213, 9); Put32(b, 3217, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = played;
        c.edit(bytes);
        WriteFile(root / "levels" / "ply6.lvl", bytes);
        CBallBoard loaded;
        // The target starts with 12 free rows and a ball of type 5 where the played level has type
        // 2, so its image differs from the file and a partial load would show.
        AtItsRows(loaded, 12);
        loaded.SetCell(5, 0, 2, 0);
        // Has to be taken before the read, as it is what a refused board is compared with.
        const Bytes before = Image(loaded);
        EXPECT_EQ(Read(loaded, "ply6.lvl"), c.taken);
        // Comparing whole images covers every saved field: a taken file must come back byte for
        // byte, and a refused one must leave no trace.
        EXPECT_EQ(Image(loaded), c.taken ? bytes : before);
    }
}

}  // namespace
