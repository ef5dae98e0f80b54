// The saved game: both files byte for byte, a round trip, the refusals, hostile and
// short files, and a save that cannot be written.
#include "game/state/SavedGame.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>

#include "engine/files/FileFields.h"
#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "tests/game/data/DataTestSupport.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/SavedPair.h"

namespace {

using datatest::Bytes;

// Overwrites four bytes in place at a byte offset. The buffer must already reach to at + 4, as
// nothing is grown or checked.
void I32(Bytes& b, size_t at, int32_t v) { filefields::PutI32(b.data() + at, v); }
void F32(Bytes& b, size_t at, float v) { filefields::PutFloat(b.data() + at, v); }

// Builds a little-endian image the way the file is documented, independent of the code.
struct Image {
    // Fields are appended without padding, and each call returns the image itself so that calls
    // can be chained in file order.
    Image& U8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Image& I32(int32_t v)
    {
        unsigned char p[4];
        filefields::PutI32(p, v);
        b.insert(b.end(), p, p + 4);
        return *this;
    }
    Image& F32(float v)
    {
        unsigned char p[4];
        filefields::PutFloat(p, v);
        b.insert(b.end(), p, p + 4);
        return *this;
    }
    // Fills exactly size bytes: "12.lvl" in 32 gives 6 characters and 26 zeros. A text of size
    // characters or more would be cut and have no terminator.
    Image& Text(const char* s, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            b.push_back(i < std::strlen(s) ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    Bytes b;
};

class SavedGameTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        std::strcpy(player.szSaveFile, "ply3.sav");
        std::strcpy(player.szLevelFile, "ply3.lvl");
        CurrentPlayer = &player;
        // These three values permit a save; changing any one of them makes SaveCurrentGame refuse.
        EditorMode = 0;
        ContinueSavedGame = 0;
        GameStarted = 1;
        QuitAfterSave = 0;
        // Has to come before FillGame, which sets statistics of its own.
        Stats.Reset();
        FillGame(game);
    }
    void TearDown() override
    {
        // The pointer refers to a member of this fixture, which is about to be destroyed.
        CurrentPlayer = nullptr;
        GameStarted = 0;
        ContinueSavedGame = 0;
        ScratchFolderTest::TearDown();
    }

    // A game in the middle of level 12, every saved field with a value of its own.
    void FillGame(CGame& g)
    {
        HighscoreAfterGame = 1;
        AllLevelsDone = 0;
        FirstLevel = 3;
        CurrentLevel = 12;
        LastLevel = 117;
        NewHighscoreRank = 4;
        Difficulty = 2;
        CurrentLevelName = "12.lvl";
        CPlayField& f = g.field;
        f.bFlying = 1;
        f.vBallPos[0] = 200.5f;
        f.vBallPos[1] = 300.25f;
        f.vBallVel[0] = -450.0f;  // a shot's speed of 750
        f.vBallVel[1] = -600.0f;
        f.iBallType = 5;
        f.iNextType = 12;
        f.bPreview = 1;
        f.iPreviewCol = 3;
        f.iPreviewRow = 4;
        for (int i = 0; i < 8; ++i) {
            f.iPresentColours[i] = i;
            f.iDealCount[i] = 10 + i;
            f.iPreferred[i] = 7 - i;
        }
        f.iPresentCount = 8;
        f.iPreferredCount = 6;
        f.iDescentPixels = 56;
        f.bBallLoaded = 1;
        f.bWarning = 1;
        f.iStreak = 2;
        f.iLastDealt = 5;
        f.bTextsLive = 1;
        f.bDescending = 1;
        f.iDescentLeft = 28;  // the third row's descent has just begun
        f.fDescentTimer = 0.125f;
        f.moveDownCounter.iShots = 6;
        f.moveDownCounter.bLimitReached = 1;
        f.board.cells[0][0] = {3, 0};
        f.board.cells[1][2] = {13, 0};
        f.board.iFreeRows = 10;
        f.board.vOrigin[0] = 160.0f;
        f.board.vOrigin[1] = 88.0f;
        f.board.iRowBonus = 100;
        player.iScore = 123456;
        player.iRemovalScore = 1000;
        player.iComboScore = 400;
        player.iLives = 3;
        player.iExtraLifeBase = 100000;
        player.bExtraLife = 0;
        Stats.iShots = 9;
        Stats.iHits = 7;
        Stats.iCombos = 2;
        Stats.iAccuracy = 80;
        Stats.iComboTotal = 5;
    }

    Bytes ExpectedSave() const
    {
        Image i;
        i.I32(5).U8(1).U8(0).I32(3).I32(12).I32(117).I32(4).I32(2).Text("12.lvl", 32);
        i.U8(1).F32(200.5f).F32(300.25f).F32(0).F32(-450).F32(-600).F32(0).I32(5).I32(0).I32(12).I32(0);
        i.U8(1).I32(3).I32(4);
        for (int k = 0; k < 8; ++k) i.I32(k);
        i.I32(8);
        for (int k = 0; k < 8; ++k) i.I32(10 + k);
        for (int k = 0; k < 8; ++k) i.I32(7 - k);
        i.I32(6).I32(56);
        i.U8(1).U8(0).U8(0).U8(0).U8(1).U8(0);  // loaded, round over, clearing, joker, warning, next pending
        i.I32(2).I32(5);
        i.U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(1);  // texts, particles, sweep, done, cleared, landed, descending
        i.I32(28).F32(0.125f);
        i.I32(6).U8(1);
        i.I32(123456).I32(1000).I32(400).I32(3).I32(100000).U8(0);
        i.I32(9).I32(7).I32(2).I32(80).I32(5);
        return i.b;
    }

    // Continues the saved pair in a new game, as Continue does, with the player's score
    // cleared first; returns the lines it logged.
    std::string ContinueInNewGame(CGame& next)
    {
        const size_t before = ReadAll((previous / "log.dat").string()).size();
        player.iScore = 0;
        ContinueSavedGame = 1;
        next.LoadSavedGame();
        const Bytes log = ReadAll((previous / "log.dat").string());
        return std::string(log.begin() + static_cast<long>(before), log.end());
    }

    PlayerProfile player;
    CGame game;
};

TEST_F(SavedGameTest, SaveFileAndBoardFileByteForByte)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes save = ReadAll("ply3.sav");
    ASSERT_EQ(save.size(), 291u);
    EXPECT_EQ(save, ExpectedSave());

    const Bytes board = ReadAll("ply3.lvl");
    ASSERT_EQ(board.size(), 3221u);
    // The first 1040 bytes are a level file of the board as it stands.
    EXPECT_EQ(datatest::U32At(board, 0), 3u);
    EXPECT_EQ(datatest::U32At(board, (1 * 10 + 2) * 8), 13u);
    EXPECT_EQ(datatest::U32At(board, 8), 0xFFFFFFFFu);
    EXPECT_EQ(datatest::U32At(board, 3128), 10u);   // free rows
    EXPECT_EQ(datatest::U32At(board, 3205), 100u);  // row bonus
    EXPECT_TRUE(HasSavedGame());
}

TEST_F(SavedGameTest, AContinuedGameRestoresEverythingItSaved)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes save = ReadAll("ply3.sav");
    const Bytes board = ReadAll("ply3.lvl");

    // Another session: other values everywhere, then the saved game continued.
    HighscoreAfterGame = 0;
    FirstLevel = CurrentLevel = 1;
    // Each value differs from the saved one, so a field that is not restored keeps a wrong value
    // and is noticed.
    Difficulty = 5;
    CurrentLevelName = "1.lvl";
    // The saved game is never an editor test-play, so loading has to clear this flag.
    EditorMode = 1;
    player.bChildMode = 1;
    player.iScore = 0;
    player.iLives = 2;
    Stats.Reset();
    // A fresh game object, so its field can only have come from the files.
    CGame next;
    // This flag asks for the saved game, and LoadSavedGame clears it again whether or not the
    // files were usable.
    ContinueSavedGame = 1;
    next.LoadSavedGame();
    EXPECT_EQ(ContinueSavedGame, 0);
    EXPECT_EQ(EditorMode, 0);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(player.bChildMode, 0);
    EXPECT_EQ(CurrentLevel, 12);
    EXPECT_EQ(CurrentLevelName, "12.lvl");
    EXPECT_EQ(player.iScore, 123456);
    EXPECT_EQ(player.iLives, 3);
    EXPECT_EQ(Stats.iAccuracy, 80);
    EXPECT_EQ(next.field.board.cells[1][2].type, 13);
    EXPECT_EQ(next.field.moveDownCounter.iShots, 6);

    // Saved again, the files come out as they were read.
    GameStarted = 1;
    // New file names keep the first pair out of the comparison: had the second save written
    // nothing, the old bytes could not pass for its result.
    std::strcpy(player.szSaveFile, "ply4.sav");
    std::strcpy(player.szLevelFile, "ply4.lvl");
    ASSERT_TRUE(next.SaveCurrentGame(false, false));
    // Comparing whole files also covers the saved fields that are not checked one by one above.
    EXPECT_EQ(ReadAll("ply4.sav"), save);
    EXPECT_EQ(ReadAll("ply4.lvl"), board);
}

// A save whose second move failed in this run (no kill, so no restart to finish it)
// leaves the new save beside the old board, with the marker naming the new board: the
// pair is finished before it is offered or read, so the new game is what continues.
TEST_F(SavedGameTest, APairLeftHalfMovedIsFinishedBeforeItIsRead)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes oldBoard = ReadAll("ply3.lvl");
    game.field.board.cells[1][2].type = 5;
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes newSave = ReadAll("ply3.sav");
    const Bytes newBoard = ReadAll("ply3.lvl");
    ASSERT_NE(newBoard, oldBoard);
    const std::string marker = ".ply3.sav.new-Ab34Cd\n.ply3.lvl.new-Xy12Zw\n";
    WriteFile(".ply3.lvl.new-Xy12Zw", newBoard);
    WriteFile("ply3.lvl", oldBoard);
    WriteFile(".ply3.sav.pair", Bytes(marker.begin(), marker.end()));

    EXPECT_TRUE(HasSavedGame());
    EXPECT_EQ(ReadAll("ply3.sav"), newSave);
    EXPECT_EQ(ReadAll("ply3.lvl"), newBoard);
    EXPECT_FALSE(Exists(".ply3.sav.pair"));
    EXPECT_FALSE(Exists(".ply3.lvl.new-Xy12Zw"));

    // The same when the game is continued without asking first.
    WriteFile(".ply3.lvl.new-Xy12Zw", newBoard);
    WriteFile("ply3.lvl", oldBoard);
    WriteFile(".ply3.sav.pair", Bytes(marker.begin(), marker.end()));
    CGame next;
    ContinueSavedGame = 1;
    next.LoadSavedGame();
    EXPECT_EQ(next.field.board.cells[1][2].type, 5);
    EXPECT_EQ(ReadAll("ply3.lvl"), newBoard);
}

TEST_F(SavedGameTest, ChildModeFollowsTheRestoredDifficulty)
{
    for (int difficulty : {1, 3}) {
        SCOPED_TRACE(difficulty);
        Difficulty = difficulty;
        ASSERT_TRUE(game.SaveCurrentGame(false, false));
        // Set to the opposite of what is expected: 0 for difficulty 1 and 1 for difficulty 3.
        // Loading has to change it both ways.
        player.bChildMode = difficulty == 1 ? 0 : 1;
        // Neither of the saved difficulties, so the value checked below must come from the file.
        Difficulty = 4;
        CGame next;
        ContinueSavedGame = 1;
        next.LoadSavedGame();
        EXPECT_EQ(Difficulty, difficulty);
        EXPECT_EQ(player.bChildMode, difficulty == 1 ? 1 : 0);
    }
}

TEST_F(SavedGameTest, NoSaveWhenAGameMayNotBeSaved)
{
    // Three marker bytes stand in for an earlier save and reveal any write to it.
    WriteFile("ply3.sav", Bytes{1, 2, 3});
    struct Case {
        const char* what;
        // Points at the flag itself. Only one is changed at a time, so the refusal can be put down
        // to that flag alone.
        uint8_t* flag;
        uint8_t value;
    } cases[] = {
        {"editor test-play", &EditorMode, 1},
        {"a saved game being loaded", &ContinueSavedGame, 1},
        {"before the first shot", &GameStarted, 0},
        {"after the round", &game.field.bRoundOver, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint8_t old = *c.flag;
        *c.flag = c.value;
        EXPECT_FALSE(game.SaveCurrentGame(true, true));
        *c.flag = old;
        EXPECT_EQ(ReadAll("ply3.sav"), (Bytes{1, 2, 3}));
        EXPECT_FALSE(Exists("ply3.lvl"));
        // A refused save must not leave a request to quit behind, even though both arguments were
        // true.
        EXPECT_EQ(QuitAfterSave, 0);
    }
}

TEST_F(SavedGameTest, HostileSaveFilesAreRefusedOrBroughtIntoRange)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes good = ReadAll("ply3.sav");
    const Bytes board = ReadAll("ply3.lvl");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> edit;
        bool usable;
    };
    const Case cases[] = {
        {"version 4", [=](Bytes& b) { I32(b, 0, 4); }, false},
        {"difficulty 0", [=](Bytes& b) { I32(b, 22, 0); }, false},
        {"difficulty 6", [=](Bytes& b) { I32(b, 22, 6); }, false},
        {"difficulty as a path", [=](Bytes& b) { I32(b, 22, -1); }, false},
        {"level 0", [=](Bytes& b) { I32(b, 10, 0); }, false},
        {"level beyond the last", [=](Bytes& b) { I32(b, 10, 118); }, false},
        {"first level after the current", [=](Bytes& b) { I32(b, 6, 13); }, false},
        {"last level beyond the pack", [=](Bytes& b) { I32(b, 14, 200); }, false},
        {"short by a byte", [=](Bytes& b) { b.pop_back(); }, false},
        {"a byte too many", [=](Bytes& b) { b.push_back(0); }, false},
        {"unterminated name", [=](Bytes& b) { std::memset(b.data() + 26, '7', 32); }, true},
        {"name that is a path", [=](Bytes& b) { std::memcpy(b.data() + 26, "../x.lvl\0", 9); }, true},
        {"ball type out of range", [=](Bytes& b) { I32(b, 83, 99); }, true},
        {"next type out of range", [=](Bytes& b) { I32(b, 91, -7); }, true},
        {"colour count out of range", [=](Bytes& b) { I32(b, 140, 1000); }, true},
        {"preferred colour out of range", [=](Bytes& b) { I32(b, 176, 50); }, true},
        {"flight not a number", [=](Bytes& b) { F32(b, 71, nan); }, true},
        {"flight downwards", [=](Bytes& b) { F32(b, 75, 500.0f); }, true},
        {"flight crawling", [=](Bytes& b) { F32(b, 71, 0.0f); F32(b, 75, -0.001f); }, true},
        {"flight along the ceiling", [=](Bytes& b) { F32(b, 71, 750.0f); F32(b, 75, -0.5f); }, true},
        {"negative score", [=](Bytes& b) { I32(b, 250, -5); }, true},
        {"score at the top", [=](Bytes& b) { I32(b, 250, INT32_MAX); I32(b, 266, INT32_MAX - 3); }, true},
        {"accuracy out of range", [=](Bytes& b) { I32(b, 283, 5000); }, true},
        {"hits above shots", [=](Bytes& b) { I32(b, 275, 5000); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = good;
        c.edit(bytes);
        WriteFile("ply3.sav", bytes);
        WriteFile("ply3.lvl", board);
        EXPECT_EQ(HasSavedGame(), c.usable);

        Difficulty = 3;
        testsupport::ProgramStartProgress();  // as on the first game after the start
        player.iScore = 77;
        Stats.Reset();
        CGame next;
        ContinueSavedGame = 1;
        next.LoadSavedGame();
        EXPECT_EQ(ContinueSavedGame, 0);
        if (!c.usable) {
            // Not continued (it changed after the question): a new game instead.
            EXPECT_EQ(Difficulty, 3);
            EXPECT_EQ(CurrentLevel, 1);
            EXPECT_EQ(player.iScore, 0);
            continue;
        }
        const CPlayField& f = next.field;
        EXPECT_GE(Difficulty, 1);
        EXPECT_LE(Difficulty, 5);
        EXPECT_EQ(CurrentLevelName, "12.lvl");
        EXPECT_GE(f.iBallType, 0);
        EXPECT_LE(f.iBallType, BALL_TYPE_LAST);
        EXPECT_GE(f.iNextType, -1);
        EXPECT_LE(f.iNextType, BALL_TYPE_LAST);
        EXPECT_LE(f.iPresentCount, 8);
        for (int v : f.iPreferred) {
            EXPECT_GE(v, 0);
            EXPECT_LT(v, 8);
        }
        EXPECT_GE(f.iDescentPixels, 0);
        if (f.bFlying) {
            // A shot's speed, rising steeply enough to land.
            EXPECT_NEAR(std::hypot(f.vBallVel[0], f.vBallVel[1]), 750.0f, 7.5f);
            EXPECT_LT(f.vBallVel[1], -75.0f);
        }
        EXPECT_GE(player.iScore, 0);
        EXPECT_LE(player.iExtraLifeBase, player.iScore);
        EXPECT_GE(Stats.iAccuracy, 0);
        EXPECT_LE(Stats.iAccuracy, 100);
        EXPECT_LE(Stats.iHits, Stats.iShots);
    }
}

// A lost or broken board costs only the saved moment: the save is offered all the
// same, and continuing it from a fresh start of the program starts the saved level
// again from its file with the saved score, lives and statistics.
TEST_F(SavedGameTest, ABrokenOrMissingBoardIsOfferedAndRestartsTheSavedLevel)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes saved = ReadAll("ply3.lvl");
    const Bytes noise = testsupport::RandomBytes(3221, 3221);
    const struct {
        const char* what;
        std::optional<Bytes> board;  // none: no board file at all
        const char* logged;
    } cases[] = {
        {"cut to half", Bytes(saved.begin(), saved.begin() + 1610),
         "ReadExactFile FAILED, 1610 bytes instead of 3221: ply3.lvl"},
        {"a byte short", Bytes(3220, 0), "ReadExactFile FAILED, 3220 bytes instead of 3221: ply3.lvl"},
        {"a byte too many", Bytes(3222, 0), "ReadExactFile FAILED, 3222 bytes instead of 3221: ply3.lvl"},
        {"empty", Bytes(), "ReadExactFile FAILED, 0 bytes instead of 3221: ply3.lvl"},
        {"no board file", std::nullopt, "CFileManager::OpenFile FAILED, file: ply3.lvl"},
        {"random bytes", noise, "CBallBoard::ReadSavedBoard FAILED, no such ball in the cells"},
        {"all zero", Bytes(3221, 0), "CBallBoard::ReadSavedBoard FAILED, no such ball in the cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("ply3.lvl");
        if (c.board)
            WriteFile("ply3.lvl", *c.board);
        testsupport::ProgramStartProgress();
        EXPECT_TRUE(HasSavedGame());
        player.iLives = 2;  // as a new game has them
        Stats.Reset();
        CGame next;
        const std::string added = ContinueInNewGame(next);
        EXPECT_EQ(ContinueSavedGame, 0);
        EXPECT_EQ(CurrentLevel, 12);
        EXPECT_EQ(Difficulty, 2);
        EXPECT_EQ(player.iScore, 123456);
        EXPECT_EQ(player.iLives, 3);
        EXPECT_EQ(Stats.iComboTotal, 5);
        // The saved field is not taken over without its board.
        EXPECT_EQ(next.field.iDescentPixels, 0);
        EXPECT_FALSE(next.field.bFlying);
        // One line says why; the only other one is for this test's missing level file.
        EXPECT_EQ(added.rfind(c.logged, 0), 0u) << added;
        EXPECT_EQ(added.substr(added.find('\n') + 1), "CFileManager::OpenFile FAILED, file: 12.lvl\n");
        // Nothing of the pair is deleted on the way.
        EXPECT_TRUE(Exists("ply3.sav"));
        EXPECT_EQ(Exists("ply3.lvl"), c.board.has_value());
    }
}

// The descent is saved twice: as the grid's place on the board and as the field's
// pixels with the rest of a row under way. A field whose descent is not its board's
// is refused, and the saved level starts again from its file with the saved score.
TEST_F(SavedGameTest, ADescentPlayCannotLeaveRestartsTheSavedLevel)
{
    const struct {
        const char* what;
        int32_t freeRows;
        float originY;
        int32_t pixels;
        uint8_t descending;
        int32_t left;
        bool taken;
    } cases[] = {
        {"at the ceiling", 12, 32.0f, 0, 0, 0, true},
        {"two rows down", 10, 88.0f, 56, 0, 0, true},
        {"a third row just begun", 10, 88.0f, 56, 1, 28, true},
        {"a third row half way", 10, 102.0f, 70, 1, 14, true},
        {"the last free row all but down", 1, 366.0f, 334, 1, 2, true},
        {"10^9 pixels to go", 10, 88.0f, 1000000000, 1, 1000000000, false},
        {"10^9 pixels down", 10, 88.0f, 1000000000, 0, 0, false},
        {"a negative descent", 12, 32.0f, -5000, 0, 0, false},
        {"the ceiling above the grid", 10, 88.0f, 0, 0, 0, false},
        {"a row and a half to go", 10, 88.0f, 56, 1, 42, false},
        {"pixels to go at rest", 10, 88.0f, 56, 0, 10, false},
        {"a descent with nothing to go", 10, 102.0f, 70, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillGame(game);
        CPlayField& f = game.field;
        f.board.iFreeRows = c.freeRows;
        f.board.vOrigin[1] = c.originY;
        f.iDescentPixels = c.pixels;
        f.bDescending = c.descending;
        f.iDescentLeft = c.left;
        ASSERT_TRUE(game.SaveCurrentGame(false, false));
        CGame next;
        const std::string added = ContinueInNewGame(next);
        EXPECT_EQ(ContinueSavedGame, 0);
        EXPECT_EQ(CurrentLevel, 12);
        EXPECT_EQ(player.iScore, 123456);
        if (c.taken) {
            EXPECT_EQ(next.field.iDescentPixels, c.pixels);
            EXPECT_EQ(next.field.iDescentLeft, c.left);
            EXPECT_EQ(next.field.board.cells[1][2].type, 13);
            EXPECT_EQ(added, "");
            continue;
        }
        EXPECT_EQ(next.field.iDescentPixels, 0);
        EXPECT_FALSE(next.field.bFlying);
        EXPECT_TRUE(next.field.board.cells[1][2].IsEmpty());
        const std::string line = "CPlayField::LoadState FAILED, a descent play does not leave: " +
                                 std::to_string(c.pixels) + " pixels with " + std::to_string(c.left) +
                                 " to go, the grid " + std::to_string(static_cast<int>(c.originY) - 32) +
                                 " pixels down\n";
        EXPECT_EQ(added.substr(0, added.find('\n') + 1), line);
    }
}

TEST_F(SavedGameTest, ASaveThatCannotBeWrittenKeepsTheOldPairAndSaysSo)
{
    ASSERT_TRUE(game.SaveCurrentGame(false, false));
    const Bytes oldSave = ReadAll("ply3.sav");
    const Bytes oldBoard = ReadAll("ply3.lvl");
    player.iScore = 999;
    game.field.board.cells[0][0] = {6, 0};

    struct Case {
        const char* what;
        const char* blocked;  // a folder where the file should be
    } cases[] = {
        {"save file", "ply5.sav"},
        {"board file", "ply5.lvl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file("ply3.sav", "ply5.sav", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file("ply3.lvl", "ply5.lvl", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(c.blocked);
        std::filesystem::create_directory(c.blocked);
        std::strcpy(player.szSaveFile, "ply5.sav");
        std::strcpy(player.szLevelFile, "ply5.lvl");
        QuitAfterSave = 0;
        EXPECT_FALSE(game.SaveCurrentGame(true, true));
        // The box that says so leads out of the game as the game-saved box does.
        EXPECT_TRUE(game.field.boxPause.IsActive() && game.field.boxPause.IsGameSaved());
        EXPECT_EQ(QuitAfterSave, 1);
        if (std::string(c.blocked) == "ply5.sav")
            EXPECT_EQ(ReadAll("ply5.lvl"), oldBoard);
        else
            EXPECT_EQ(ReadAll("ply5.sav"), oldSave);
        std::filesystem::remove_all(c.blocked);
    }
}

}  // namespace
