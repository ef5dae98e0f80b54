// A game saved over and over by a child process that is killed at a random moment:
// each of the two files is always a whole old or a whole new version.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::Bytes;

class SaveUnderKillTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        std::strcpy(player.szSaveFile, "ply1.sav");
        std::strcpy(player.szLevelFile, "ply1.lvl");
        CurrentPlayer = &player;
        GameStarted = 1;
        EditorMode = ContinueSavedGame = 0;
        FirstLevel = CurrentLevel = 1;
        LastLevel = MAX_LEVELS;
        Difficulty = 3;
        CurrentLevelName = "1.lvl";
    }
    void TearDown() override
    {
        CurrentPlayer = nullptr;
        GameStarted = 0;
        ScratchFolderTest::TearDown();
    }
    // Version v of the game: every file byte that depends on it differs between versions.
    void MakeVersion(int v)
    {
        player.iScore = 1000 + v;
        game.field.iDescentPixels = v;
        for (int c = 0; c < BOARD_COLS; ++c)
            game.field.board.cells[0][c] = {v % 8, 0};
    }
    void Save(int v)
    {
        MakeVersion(v);
        ASSERT_TRUE(game.SaveCurrentGame(false, false));
        saves[v] = ReadAll("ply1.sav");
        boards[v] = ReadAll("ply1.lvl");
    }

    PlayerProfile player;
    CGame game;
    Bytes saves[2], boards[2];
};

TEST_F(SaveUnderKillTest, EachFileIsAlwaysAWholeVersion)
{
    Save(0);
    Save(1);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> wait(0, 3000);  // microseconds
    for (int round = 0; round < 100; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = 0;; v ^= 1) {
                MakeVersion(v);
                game.SaveCurrentGame(false, false);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        SCOPED_TRACE(round);
        const Bytes save = ReadAll("ply1.sav");
        const Bytes board = ReadAll("ply1.lvl");
        EXPECT_TRUE(save == saves[0] || save == saves[1]);
        EXPECT_TRUE(board == boards[0] || board == boards[1]);
    }
}

}  // namespace
