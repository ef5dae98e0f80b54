// A game saved by a child process that is killed at a random moment, and at each step
// of replacing the pair: each of the two files is always a whole old or a whole new
// version, and once the next start has finished what the kill left, the pair is the
// old one or the new one, never a mix.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"
#include "platform/fs/FileOps.h"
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
        Players.clear();
        ScratchFolderTest::TearDown();
    }
    // The next start: the player list is read, then what a killed save left is finished.
    static void StartAgain(const PlayerProfile& profile)
    {
        Players.clear();
        Players.push_back(std::make_unique<PlayerProfile>(profile));
        FinishSavedGames();
    }
    // The version both files hold, or -1 for a mix or anything else.
    int PairVersion() const
    {
        const Bytes save = ReadAll("ply1.sav");
        const Bytes board = ReadAll("ply1.lvl");
        for (int v = 0; v < 2; ++v)
            if (save == saves[v] && board == boards[v])
                return v;
        return -1;
    }
    static size_t Leftovers()
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            count += entry.path().filename().string()[0] == '.';
        return count;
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
        StartAgain(player);
        EXPECT_NE(PairVersion(), -1);
        EXPECT_EQ(Leftovers(), 0u);
    }
}

// The step of replacing the pair at which the child process kills itself.
int g_iKillAtStep = 0;
void KillAtStep(int step)
{
    if (step == g_iKillAtStep)
        ::raise(SIGKILL);
}

TEST_F(SaveUnderKillTest, APairKilledAtEachStepIsLoadedOldOrNew)
{
    Save(1);
    Save(0);  // the old pair on disk; version 1 is the one being saved
    // The steps: the new save file written, the new board written, the marker written,
    // the save file moved, the board moved, the marker removed; 7 is never reached.
    const int firstNewStep = 3;
    for (int step = 1; step <= 7; ++step) {
        SCOPED_TRACE(step);
        g_iKillAtStep = step;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::fs::SetReplaceStepHook(KillAtStep);
            MakeVersion(1);
            ::_exit(game.SaveCurrentGame(false, false) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (step < 7) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        if (step == 4) {
            // Killed between the two moves: the files on disk do not belong together.
            EXPECT_EQ(ReadAll("ply1.sav"), saves[1]);
            EXPECT_EQ(ReadAll("ply1.lvl"), boards[0]);
        }
        StartAgain(player);
        EXPECT_EQ(PairVersion(), step < firstNewStep ? 0 : 1);
        EXPECT_EQ(Leftovers(), 0u) << "no new file or marker stays behind";
        EXPECT_TRUE(HasSavedGame());
        // Back to the old pair for the next step.
        MakeVersion(0);
        ASSERT_TRUE(game.SaveCurrentGame(false, false));
        ASSERT_EQ(PairVersion(), 0);
    }
}

}  // namespace
