// The soak: every level of the built pack played by an autoplayer through the real game
// objects (the game state on the real state managers, the play field and its board,
// the HUD, the saved game), on the recording render device, the fake audio service,
// input and cursor and a stopped clock. The player aims at the largest group of the
// loaded colour it can reach in a straight line, else at a random point above the
// launcher; after the first shot of a level, or while its grid moves down, it sometimes
// leaves (which saves) and continues the saved game. It fails on any level that neither
// ends nor fires for ten simulated minutes, and on a saved pair that the game does not
// load back exactly; the sanitizer build fails it on any report or leak.
//
// ZL_SOAK_SEEDS=N plays the pack N times with seeds 1..N (default 1), ZL_SOAK_LEVELS=a-b
// only those levels; scripts/soak prints the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/core/Random.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gfx/CTextures.h"
#include "engine/input/CInput.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"
#include "game/state/StateIds.h"
#include "platform/audio/FakeAudioService.h"
#include "platform/input/FakeInputSystem.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/system/FakeClock.h"
#include "screens/CreateState.h"
#include "screens/GameCallbacks.h"
#include "tests/support/InputScript.h"
#include "tests/support/SavedPair.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int kPackLevels = 117;
constexpr float kStuckSeconds = 600.0f;  // neither an end nor a shot for this long
constexpr int kRenderEvery = 10;         // steps between drawn frames

int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct LevelResult {
    int level = 0;
    bool won = false;
    int shots = 0;
    int continues = 0;
    float seconds = 0.0f;
};

class Soak : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = std::string(ZL_BINARY_DIR) + "/zorlith_data/";
        for (const char* archive : {"gfx.jvd", "sound.jvd", "levels.jvd"})
            CFileManager::Instance()->MountFileSystem(data + archive);
        ASSERT_EQ(CFileManager::Instance()->GetFileSystemCount(), 4) << "the built data in " << data;
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true));
        platform::audio::InstallService(&audio);
        ASSERT_TRUE(CSoundBass::Instance()->Init(nullptr));
        inputInstall = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        CStateManager::SetStateFactory(CreateState);
        ASSERT_TRUE(GameInit());
        Language.SetLanguage(LANGUAGE_ENGLISH);
        CreateProfile("Soak");
        Difficulty = 3;
        EditorMode = 0;
        LoadHighscores();
    }
    void TearDown() override
    {
        EndGame();
        GameShutdown();
        CInput::Instance()->Destroy();
        inputInstall.reset();
        CSoundBass::Instance()->Destroy();
        platform::audio::InstallService(nullptr);
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        CStateManager::SetStateFactory(nullptr);
    }

    static CStateManager* Main() { return CStateManager::MainInstance(); }
    static CStateManager* Overlay() { return CStateManager::OverlayInstance(); }
    static CGame* Game() { return dynamic_cast<CGame*>(Main()->GetState(0)); }

    void StartGame(bool continueSaved)
    {
        ContinueSavedGame = continueSaved ? 1 : 0;
        Main()->SetPendingState(STATE_GAME);
        Main()->ApplyPending();
    }
    static void EndGame()
    {
        Main()->ExitAll();
        Overlay()->ExitAll();
        Main()->SetPendingState(STATE_NO_CHANGE);
        Overlay()->SetPendingState(STATE_NO_CHANGE);
    }

    // One fixed step as the engine runs it. True while the game runs on; false once it
    // asked for another screen (the request is left unapplied: the soak ends the game).
    bool Step(bool click, float x, float y)
    {
        testsupport::HoldAndRead(*input, click ? 1 : 0);
        testsupport::PointAt(x, y);
        Overlay()->UpdateAll(CEngine::fTimeStep);
        Main()->UpdateAll(CEngine::fTimeStep);
        if (++iSteps % kRenderEvery == 0) {
            CGfxOGL* gfx = CGfxOGL::Instance();
            gfx->Clear();
            gfx->BeginScene();
            Main()->RenderAll();
            Overlay()->RenderAll();
            gfx->EndScene();
            recorder.Last()->ClearRecord();
        }
        return Main()->GetPendingState() == STATE_NO_CHANGE && Overlay()->GetPendingState() == STATE_NO_CHANGE;
    }

    // Size of the group of `type` that a ball of that type placed at (col, row) would join.
    static int GroupAt(const CBallBoard& board, int col, int row, int type)
    {
        bool seen[BOARD_ROWS][BOARD_COLS] = {};
        std::vector<std::pair<int, int>> open;
        int size = 0;
        for (int dir = 0; dir < 6; ++dir) {
            int c, r;
            if (board.Neighbour(col, row, dir, c, r) && board.IsPlayable(c, r) && board.Cell(c, r)->type == type &&
                !seen[r][c]) {
                seen[r][c] = true;
                open.emplace_back(c, r);
            }
        }
        while (!open.empty()) {
            auto [c, r] = open.back();
            open.pop_back();
            ++size;
            for (int dir = 0; dir < 6; ++dir) {
                int nc, nr;
                if (board.Neighbour(c, r, dir, nc, nr) && board.IsPlayable(nc, nr) &&
                    board.Cell(nc, nr)->type == type && !seen[nr][nc]) {
                    seen[nr][nc] = true;
                    open.emplace_back(nc, nr);
                }
            }
        }
        return size;
    }

    // True when a straight line from the launcher reaches the empty cell (col, row)
    // without passing another ball on the way.
    static bool Reachable(const CBallBoard& board, int col, int row)
    {
        float tx, ty;
        board.CellCentre(col, row, tx, ty);
        const float sx = CPlayField::LAUNCHER_POS[0], sy = CPlayField::LAUNCHER_POS[1];
        if (tx < CPlayField::WALL_LEFT + 16.0f || tx > CPlayField::WALL_RIGHT + 16.0f)
            return false;
        const float length = std::hypot(tx - sx, ty - sy);
        for (float d = 0.0f; d < length - 20.0f; d += 4.0f) {
            const float px = sx + (tx - sx) * d / length, py = sy + (ty - sy) * d / length;
            for (int r = 0; r < BOARD_ROWS; ++r)
                for (int c = 0; c < board.Columns(r); ++c) {
                    if (board.cells[r][c].IsEmpty())
                        continue;
                    float bx, by;
                    board.CellCentre(c, r, bx, by);
                    if (std::hypot(bx - px, by - py) < 30.0f)
                        return false;
                }
        }
        return true;
    }

    // Where to point for the next shot.
    void ChooseAim(const CPlayField& field, float& x, float& y)
    {
        const CBallBoard& board = field.board;
        int best = 0;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < board.Columns(r); ++c) {
                if (!board.cells[r][c].IsEmpty())
                    continue;
                int group = 0;
                if (field.iBallType < BALL_COLOURS) {
                    group = GroupAt(board, c, r, field.iBallType);
                } else {  // a special ball: the largest group of any colour
                    for (int t = 0; t < BALL_COLOURS; ++t)
                        group = std::max(group, GroupAt(board, c, r, t));
                }
                if (group > best && Reachable(board, c, r)) {
                    best = group;
                    board.CellCentre(c, r, x, y);
                }
            }
        if (best == 0) {
            x = std::uniform_real_distribution<float>(CPlayField::WALL_LEFT, CPlayField::WALL_RIGHT + 32.0f)(rng);
            y = std::uniform_real_distribution<float>(40.0f, 300.0f)(rng);
        }
        y = std::min(y, 360.0f);  // the cursor stays in the play area
    }

    // The pair on disk, when there is one, is one the game loads exactly: the board and
    // the field's part of the save read back and written again give the same bytes.
    void ExpectSavedPairLoads(int level)
    {
        std::vector<uint8_t> board, save;
        if (!CFileManager::Instance()->FileExists(CurrentPlayer->szLevelFile))
            return;
        ASSERT_TRUE(ReadExactFile(CurrentPlayer->szLevelFile, CBallBoard::SAVED_BOARD_SIZE, board)) << level;
        ASSERT_TRUE(ReadSaveImage(CurrentPlayer->szSaveFile, save)) << level;
        CPlayField field;
        EXPECT_EQ(testsupport::SavedPairRoundTrip(save, board, field), "") << "level " << level << " (seed " << iSeed
                                                                            << ")";
        ++iPairsChecked;
        iDescending += field.bDescending;
    }

    // Plays one level as a game of its own until the game asks for another screen.
    LevelResult PlayLevel(int level)
    {
        LevelResult result;
        result.level = level;
        FirstLevel = CurrentLevel = level;
        LastLevel = level;
        bool continued = false;
        StartGame(false);
        if (!Game()) {
            ADD_FAILURE() << "level " << level << ": no game";
            return result;
        }
        SeedRandom(static_cast<uint32_t>(iSeed * 1000 + level));
        // One level in four is left once (which saves) and continued after its first shot,
        // one in four while its grid moves down for the first time.
        const int leaveDraw = std::uniform_int_distribution<int>(0, 3)(rng);
        int stepsSinceProgress = 0;
        int stepsPlayed = 0;
        bool clicked = false;
        float x = 320.0f, y = 100.0f;
        for (;;) {
            CGame* game = Game();
            CPlayField& field = game->field;
            bool click = false;
            const bool ready = field.bBallLoaded && !field.bFlying && !field.bNextBallPending &&
                               !field.board.bEffects && !field.bSweeping && !field.bClearing && !field.bRoundOver;
            const bool leave = !clicked && !continued && GameStarted && !field.IsMessageBoxActive() &&
                               ((leaveDraw == 0 && ready) || (leaveDraw == 1 && field.bDescending));
            if (leave) {
                CEngine::Instance()->OnEscape();  // the Escape key
                for (int i = 0; i < 1000 && Step(false, x, y); ++i) {
                }
                EndGame();
                if (!HasSavedGame() || !CFileManager::Instance()->FileExists(CurrentPlayer->szLevelFile)) {
                    ADD_FAILURE() << "level " << level << ": leaving saved no whole pair";
                    break;
                }
                ExpectSavedPairLoads(level);
                StartGame(true);
                continued = true;
                ++result.continues;
                continue;
            }
            if (!clicked && field.IsMessageBoxActive()) {
                click = true;  // every box closes on a click
            } else if (!clicked && ready) {
                ChooseAim(field, x, y);
                click = true;
            }
            clicked = click;
            const bool flying = field.bFlying != 0;
            const bool running = Step(click, x, y);
            ++stepsPlayed;
            if (!running)
                break;
            if (!flying && Game()->field.bFlying) {
                ++result.shots;
                stepsSinceProgress = 0;
            }
            if (++stepsSinceProgress * CEngine::fTimeStep > kStuckSeconds) {
                ADD_FAILURE() << "level " << level << " (seed " << iSeed << ") neither ended nor fired for "
                              << kStuckSeconds << " simulated seconds";
                break;
            }
        }
        result.won = AllLevelsDone != 0;
        result.seconds = static_cast<float>(stepsPlayed) * CEngine::fTimeStep;
        EndGame();
        ExpectSavedPairLoads(level);  // the autosave of a restarted level, if any
        CFileManager::Instance()->DeleteFile(CurrentPlayer->szSaveFile);
        CFileManager::Instance()->DeleteFile(CurrentPlayer->szLevelFile);
        return result;
    }

    testsupport::ScratchFolder scratch{"zl_soak"};
    platform::system::FakeClock clock;
    platform::ScopedRecordingDevice recorder;
    platform::audio::FakeAudioService audio;
    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> inputInstall;
    std::mt19937 rng;
    int iSeed = 1;
    int64_t iSteps = 0;
    int iPairsChecked = 0;
    int iDescending = 0;  // of those, saved while the grid moved down
};

TEST_F(Soak, EveryLevelOfThePackEndsWithoutAStall)
{
    int first = 1, last = kPackLevels;
    if (const char* range = std::getenv("ZL_SOAK_LEVELS"))
        std::sscanf(range, "%d-%d", &first, &last);
    const int seeds = EnvInt("ZL_SOAK_SEEDS", 1);
    std::printf("%-5s %-6s %-5s %7s %7s %9s\n", "seed", "level", "end", "shots", "resumed", "seconds");
    for (iSeed = 1; iSeed <= seeds; ++iSeed) {
        rng.seed(static_cast<uint32_t>(iSeed));
        iPairsChecked = 0;
        iDescending = 0;
        int won = 0;
        float total = 0.0f;
        for (int level = first; level <= last; ++level) {
            const LevelResult r = PlayLevel(level);
            won += r.won ? 1 : 0;
            total += r.seconds;
            std::printf("%-5d %-6d %-5s %7d %7d %9.1f\n", iSeed, r.level, r.won ? "won" : "lost", r.shots,
                        r.continues, r.seconds);
            if (HasFailure())
                return;
        }
        std::printf("seed %d: %d of %d levels won, %.0f simulated seconds, %d saved pairs read back exactly (%d "
                    "while the grid moved down)\n",
                    iSeed, won, last - first + 1, total, iPairsChecked, iDescending);
    }
    std::fflush(stdout);
}

}  // namespace
