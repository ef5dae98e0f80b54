// The shipped levels as the game's own ball board reads and judges them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/files/CFileManager.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "tools/databuild/DataFile.h"
#include "tools/databuild/levels/LevelGrid.h"

namespace fs = std::filesystem;

namespace {

using namespace databuild;

// Writes the builder's level files to a temporary folder, mounts it through the game's file
// manager and lets the game's board load them, then compares neighbours, cells and connectivity
// with the builder's own grid. The host's callbacks do nothing, so the board runs without sound or
// display. The file manager and CurrentPlayer are shared by the whole process, so each test sets
// them up and puts them back.
class QuietHost : public CBoardHost {
public:
    void PlayPowerupSound(int) override {}
    void ShowCombo(float, float) override {}
    CFloatingTextList* FloatingTexts() override { return nullptr; }
    void PlaySound(CSoundEffect&) override {}
    void BroadcastMessage(int, intptr_t) override {}
};

class GameBoard : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("zl_shipped_levels_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        for (const DataFile& f : BuildLevelFiles()) {
            // The stream closes at the end of each pass, so every file is fully written before the
            // folder is mounted.
            std::ofstream out(root / "levels" / f.sName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(f.vBytes.data()), static_cast<std::streamsize>(f.vBytes.size()));
        }
        files = CFileManager::Instance();
        files->UnmountAll();
        files->MountFileSystem((root / "levels").string() + "/");
        // The replacement is a member of the fixture, so the old pointer must return in TearDown
        // or CurrentPlayer would dangle.
        savedPlayer = CurrentPlayer;
        CurrentPlayer = &player;
        board.SetHost(&host);
    }
    void TearDown() override {
        CurrentPlayer = savedPlayer;
        files->UnmountAll();
        fs::remove_all(root);
    }

    fs::path root;
    CFileManager* files = nullptr;
    PlayerProfile player{};
    PlayerProfile* savedPlayer = nullptr;
    QuietHost host;
    CBallBoard board;
};

TEST_F(GameBoard, NeighbourRuleIsTheGamesOwn) {
    for (int r = 0; r < kLevelRows; ++r) {
        for (int c = 0; c < CLevelGrid::Columns(r); ++c) {
            std::vector<std::pair<int, int>> game;
            for (int dir = 0; dir < 6; ++dir) {
                int nc = 0, nr = 0;
                if (board.Neighbour(c, r, dir, nc, nr)) game.emplace_back(nc, nr);
            }
            // Comparing the lists also compares their order, so both sides must number the six
            // directions alike, not just find the same cells.
            EXPECT_EQ(game, CLevelGrid::Neighbours(c, r)) << c << "," << r;
        }
    }
}

TEST_F(GameBoard, EveryLevelLoadsWholeAndNothingFalls) {
    const std::vector<DataFile> levels = BuildLevelFiles();
    for (const DataFile& f : levels) {
        SCOPED_TRACE(f.sName);
        ASSERT_TRUE(files->FileExists(f.sName));
        ASSERT_TRUE(board.LoadLevel(f.sName));
        CLevelGrid grid;
        ASSERT_TRUE(CLevelGrid::Parse(f.vBytes, grid));
        int iBalls = 0;
        for (int r = 0; r < kLevelRows; ++r) {
            // Runs to kLevelCols in every row, so cells beyond Columns(r) in a shorter row must
            // agree too.
            for (int c = 0; c < kLevelCols; ++c) {
                EXPECT_EQ(board.Cell(c, r)->type, grid.Type(c, r));
                iBalls += board.Cell(c, r)->type != kBallEmpty ? 1 : 0;
            }
        }
        // The game's connection test keeps every ball of a fresh level in place.
        board.DropFloating();
        EXPECT_TRUE(board.fallingBalls.empty());
        int iAfter = 0;
        for (int r = 0; r < kLevelRows; ++r)
            for (int c = 0; c < kLevelCols; ++c) iAfter += board.Cell(c, r)->type != kBallEmpty ? 1 : 0;
        // The count catches a ball that left the board without being put in fallingBalls.
        EXPECT_EQ(iAfter, iBalls);
    }
}

}  // namespace
