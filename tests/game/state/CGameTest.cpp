// The game state through the real state managers: level to level with the level-done
// box and the autosave, leaving through the HUD, the end of a game, the statistics
// and the extra lives.
#include "game/state/CGame.h"

#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/core/Random.h"
#include "engine/files/FileFields.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/data/CHighscore.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"
#include "game/state/StateIds.h"
#include "platform/input/FakeInputSystem.h"
#include "platform/system/FakeClock.h"
#include "screens/CreateState.h"
#include "tests/support/InputScript.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/SavedPair.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::Bytes;

// A level file: the given balls, every other cell empty.
struct Ball {
    // The second value of a cell is not given here; LevelFile writes it as 0.
    int col, row, type;
};
// Cells are stored row by row, eight bytes each: the type, then the second value. The cell at
// (col, row) starts at byte (row * BOARD_COLS + col) * 8, so the type of (5, 0) is at byte 40.
Bytes LevelFile(std::initializer_list<Ball> balls)
{
    int32_t cells[BOARD_ROWS][BOARD_COLS][2];
    for (auto& row : cells)
        for (auto& cell : row) {
            // Empty has to be written out, because type 0 is a real ball and zeroed cells would
            // give a full board.
            cell[0] = BALL_EMPTY;
            cell[1] = 0;
        }
    for (const Ball& b : balls)
        cells[b.row][b.col][0] = b.type;
    Bytes out(BOARD_CELLS * 8);
    for (int i = 0; i < BOARD_CELLS; ++i)
        for (int k = 0; k < 2; ++k)
            filefields::PutI32(out.data() + i * 8 + k * 4, cells[i / BOARD_COLS][i % BOARD_COLS][k]);
    return out;
}

class GameTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        std::filesystem::create_directory("levels");
        CFileManager::Instance()->MountFileSystem("levels/");
        // The fake input is installed before CInput is created, so that Create finds it.
        install = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        CStateManager::SetStateFactory(CreateState);
        Language.SetLanguage(LANGUAGE_ENGLISH);
        std::strcpy(player.szName, "Ann");
        std::strcpy(player.szSaveFile, "ply1.sav");
        std::strcpy(player.szLevelFile, "ply1.lvl");
        // The global points into the fixture, so TearDown must clear it before the player is
        // destroyed.
        CurrentPlayer = &player;
        EditorMode = ContinueSavedGame = 0;
        SetLevel(1);
        Difficulty = 3;
        LoadHighscores();
    }
    void TearDown() override
    {
        // The states leave first, while the player and the input they work with still exist.
        main()->ExitAll();
        overlay()->ExitAll();
        // A switch still waiting in a manager would otherwise be carried out in the next test.
        main()->SetPendingState(STATE_NO_CHANGE);
        overlay()->SetPendingState(STATE_NO_CHANGE);
        CurrentPlayer = nullptr;
        EditorMode = 0;
        // Undone in the reverse order of SetUp: CInput goes before the fake it was created on.
        CInput::Instance()->Destroy();
        install.reset();
        ScratchFolderTest::TearDown();
    }
    static CStateManager* main() { return CStateManager::MainInstance(); }
    static CStateManager* overlay() { return CStateManager::OverlayInstance(); }
    // Null when the main manager's first state is not a game. The pointer is fetched anew at each
    // use, since a state switch can destroy the game.
    CGame* Game() const { return dynamic_cast<CGame*>(main()->GetState(0)); }

    void WriteLevel(const std::string& name, std::initializer_list<Ball> balls)
    {
        WriteFile("levels/" + name, LevelFile(balls));
    }
    void StartGame()
    {
        main()->SetPendingState(STATE_GAME);
        main()->ApplyPending();
        ASSERT_NE(Game(), nullptr);
        EXPECT_STREQ(Game()->GetName(), "CGame");
    }
    // One frame of one fixed step, as the engine runs it; the switches it asked for
    // are remembered before they are applied.
    void Step(bool click = false, float x = 336.0f, float y = 100.0f)
    {
        testsupport::HoldAndRead(*input, click ? 1 : 0);
        testsupport::PointAt(x, y);
        overlay()->UpdateAll(CEngine::fTimeStep);
        main()->UpdateAll(CEngine::fTimeStep);
        iMainRequest = main()->GetPendingState();
        iOverlayRequest = overlay()->GetPendingState();
        overlay()->ExitIfPending();
        main()->ExitIfPending();
        overlay()->ApplyPending();
        main()->ApplyPending();
    }
    // Steps until `done` holds; false after `limit` steps.
    template <class F>
    bool StepUntil(F done, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
    bool Switched() const { return iMainRequest != STATE_NO_CHANGE || iOverlayRequest != STATE_NO_CHANGE; }
    // A game of six balls under the ceiling, after its first shot has landed.
    void StartAndShoot()
    {
        WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {6, 0, 4}, {7, 0, 5}});
        StartGame();
        WaitForPlay();
        Step(true, 200, 100);
        ASSERT_TRUE(StepUntil([&] { return !Game()->field.bFlying; }));
    }
    // The game-saved box shows for its 0.8 s, then the main menu is asked for.
    void ExpectTheMainMenuAfterTheBox()
    {
        EXPECT_FALSE(Switched());
        int steps = 0;
        for (; !Switched() && steps < 1000; ++steps)
            Step();
        EXPECT_NEAR(steps, 0.8 * 150, 3);
        EXPECT_EQ(iMainRequest, STATE_NONE);
        EXPECT_EQ(iOverlayRequest, STATE_MAINMENU);
    }
    void WaitForPlay()
    {
        ASSERT_TRUE(StepUntil([&] { return !Game()->field.IsMessageBoxActive(); }));
    }

    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> install;
    PlayerProfile player;
    int iMainRequest = STATE_NO_CHANGE;
    int iOverlayRequest = STATE_NO_CHANGE;
};

TEST_F(GameTest, LevelOneToLevelTwoWithTheLevelDoneBoxAndTheAutosave)
{
    // Two balls of one colour under the ceiling: the first straight shot pops all three.
    WriteLevel("1.lvl", {{4, 0, 0}, {5, 0, 0}});
    WriteLevel("2.lvl", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
    StartGame();
    EXPECT_EQ(Game()->hud.LevelLabel().GetText(), std::string("LEVEL 1"));
    EXPECT_FALSE(Exists("ply1.sav"));  // no shot yet: nothing saved
    WaitForPlay();

    // The default pointer position gives the straight shot.
    Step(true);
    // The level number already moves on while the box of the finished level is still open.
    ASSERT_TRUE(StepUntil([&] { return CurrentLevel == 2; }));
    EXPECT_TRUE(Game()->field.boxBanner.IsActive());
    EXPECT_TRUE(Game()->field.boxBanner.IsLevelDone());
    // The one shot was a hit, so the counters fold into an accuracy of 100 and start again from
    // zero.
    EXPECT_EQ(Stats.iShots, 0);  // folded
    EXPECT_EQ(Stats.iAccuracy, 100);
    // The autosave waits until the next level starts, so that it holds the new level and not the
    // finished one.
    EXPECT_FALSE(Exists("ply1.sav"));

    ASSERT_TRUE(StepUntil([&] { return Game()->field.boxBanner.IsLevelStart(); }));
    EXPECT_EQ(Game()->hud.LevelLabel().GetText(), std::string("LEVEL 2"));
    ASSERT_TRUE(Exists("ply1.sav"));
    // Kept whole, to compare with the file after the game has been continued.
    const Bytes save = ReadAll("ply1.sav");
    ASSERT_EQ(save.size(), 291u);
    EXPECT_EQ(datatest::U32At(save, 10), 2u);
    EXPECT_EQ(datatest::TextAt(save, 26, 32), "2.lvl");
    EXPECT_EQ(ReadAll("ply1.lvl").size(), 3221u);
    EXPECT_TRUE(HasSavedGame());
    EXPECT_FALSE(Switched());
    const int32_t score = player.iScore;
    EXPECT_GT(score, 0);

    // Continued in a later session: the level start it was saved at, with its banner.
    main()->ExitAll();
    // These values all differ from the saved ones, so the checks after StartGame can pass only if
    // the save file was really read.
    SetLevel(1);
    Difficulty = 5;
    HighscoreList.SetFile("other.dat");
    player.iScore = 0;
    player.bChildMode = 1;
    ContinueSavedGame = 1;
    StartGame();
    // The request to continue is used up by the start; left set, it would affect the next new game
    // too.
    EXPECT_EQ(ContinueSavedGame, 0);
    EXPECT_EQ(Difficulty, 3);
    // The highscore file follows the restored difficulty, 3, and replaces the name set above.
    EXPECT_EQ(HighscoreList.sFile, "hs3.dat");
    EXPECT_EQ(player.bChildMode, 0);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(player.iScore, score);
    EXPECT_EQ(Game()->field.board.cells[0][1].type, 2);
    const CGuiCutscene& banner = Game()->field.boxBanner;
    EXPECT_TRUE(banner.IsActive() && banner.IsLevelStart());
    ASSERT_EQ(banner.GetLineCount(), 2);
    EXPECT_STREQ(banner.GetLine(0).GetText(), "LOAD GAME");
    EXPECT_STREQ(banner.GetLine(1).GetText(), "LEVEL 2");
    EXPECT_EQ(Game()->hud.LevelLabel().GetText(), std::string("LEVEL 2"));
    EXPECT_EQ(ReadAll("ply1.sav"), save);  // continuing does not save again
}

// The game seeds from the calendar time when it starts and at every level load; read
// through the platform clock, so a run with a fixed clock deals the same balls again.
TEST_F(GameTest, StartingSeedsFromTheClocksCalendarTime)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}});
    auto sequenceAfterStart = [&](int64_t seconds) {
        // The fake clock must exist before StartGame, because the seed is taken during the start.
        platform::system::FakeClock clock;
        clock.iWallSeconds = seconds;
        StartGame();
        // Four numbers are compared instead of one, since two different seeds could well agree on
        // a single number.
        std::vector<int> next;
        for (int i = 0; i < 4; ++i)
            next.push_back(Random());
        main()->ExitAll();
        return next;
    };
    const std::vector<int> first = sequenceAfterStart(1767225600);
    EXPECT_EQ(sequenceAfterStart(1767225600), first);
    EXPECT_NE(sequenceAfterStart(1767225601), first);
}

TEST_F(GameTest, EscapeInTheLevelDoneBox)
{
    struct Case {
        const char* what;
        bool nextLevel;
        int overlay;  // the switch the game ends in
        bool saved;
    } cases[] = {
        {"a level follows: saved, then the main menu", true, STATE_MAINMENU, true},
        {"the last level: the exit is dropped for the highscore screen", false, STATE_HIGHSCORE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own set of levels: a 2.lvl left from the first case would give the
        // second one a next level, and an old save would satisfy the check for a new one.
        std::filesystem::remove_all("levels");
        std::filesystem::create_directory("levels");
        std::filesystem::remove("ply1.sav");
        WriteLevel("1.lvl", {{4, 0, 0}, {5, 0, 0}});
        if (c.nextLevel)
            WriteLevel("2.lvl", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
        SetLevel(1);
        StartGame();
        WaitForPlay();
        Step(true);
        ASSERT_TRUE(StepUntil([&] { return Game()->field.boxBanner.IsActive(); }));
        ASSERT_TRUE(Game()->field.boxBanner.IsLevelDone());
        Game()->OnEscape();
        bool savedBox = false;
        ASSERT_TRUE(StepUntil([&] {
            if (Switched())
                return true;
            // Remembered along the way, because the box may already be closed when the switch
            // comes.
            savedBox = savedBox || Game()->field.boxPause.IsGameSaved();
            return false;
        }, 4000));  // the all-levels-done box stays its full 20 s
        EXPECT_EQ(iOverlayRequest, c.overlay);
        EXPECT_EQ(savedBox, c.saved);
        EXPECT_EQ(Exists("ply1.sav"), c.saved);
        main()->ExitAll();
        overlay()->ExitAll();
    }
}

TEST_F(GameTest, MainMenuIconSavesShowsTheBoxThenAsksForTheMainMenu)
{
    StartAndShoot();
    ASSERT_EQ(GameStarted, 1);

    Step(false, 584, 20);
    Step(true, 584, 20);
    EXPECT_TRUE(Game()->field.boxPause.IsActive());
    EXPECT_TRUE(Game()->field.boxPause.IsGameSaved());
    EXPECT_TRUE(Exists("ply1.sav"));
    ExpectTheMainMenuAfterTheBox();
}

// Leaves a game whose save cannot be written: the box says so, in the game's language,
// for as long as the game-saved box, then the main menu follows as after a save; the
// saved game from before stays whole and nothing is left beside it.
class FailedSaveTest : public GameTest {
protected:
    void LeaveWithAFailingSave(const std::string& folder, const std::function<void()>& makeSavesFail,
                               const char* line)
    {
        StartAndShoot();
        ASSERT_TRUE(Game()->SaveCurrentGame(false, false));
        const Bytes oldSave = ReadAll(folder + "ply1.sav");
        const Bytes oldBoard = ReadAll(folder + "ply1.lvl");
        ASSERT_EQ(oldSave.size(), 291u);
        player.iScore += 1000;  // the game as it would be saved now differs
        makeSavesFail();

        const size_t logged = ReadAll(previous / "log.dat").size();
        Game()->OnEscape();
        const CGuiCutscene& box = Game()->field.boxPause;
        ASSERT_TRUE(box.IsActive());
        EXPECT_TRUE(box.IsGameSaved()) << "shown and closed as the game-saved box";
        ASSERT_EQ(box.GetLineCount(), 1);
        EXPECT_STREQ(box.GetLine(0).GetText(), line);
        const Bytes log = ReadAll(previous / "log.dat");
        EXPECT_EQ(std::string(log.begin() + static_cast<long>(logged), log.end()),
                  "ReplaceFilePair FAILED, ply1.sav and ply1.lvl not written\n");
        ExpectTheMainMenuAfterTheBox();
        EXPECT_EQ(ReadAll(folder + "ply1.sav"), oldSave);
        EXPECT_EQ(ReadAll(folder + "ply1.lvl"), oldBoard);
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
};

TEST_F(FailedSaveTest, AReadOnlySaveFile)
{
    LeaveWithAFailingSave("", [] { std::filesystem::permissions("ply1.sav", std::filesystem::perms::owner_read); },
                          "GAME NOT SAVED");
}

TEST_F(FailedSaveTest, AFullDataFolder)
{
    // The data folder on a small memory file system, filled up after the first save.
    std::filesystem::create_directory("full");
    if (::mount("tmpfs", "full", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    struct Unmount {
        ~Unmount()
        {
            main()->ExitAll();
            overlay()->ExitAll();
            ::umount2("full", MNT_DETACH);
        }
    } unmount;
    CFileManager::Instance()->UnmountAll();
    CFileManager::Instance()->MountFileSystem("full/");
    CFileManager::Instance()->MountFileSystem("levels/");
    Language.SetLanguage(LANGUAGE_SWEDISH);
    LeaveWithAFailingSave("full/", [] {
        std::ofstream filler("full/filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i)
            filler.flush();
    }, "SPELET \xC4R INTE SPARAT");
}

TEST_F(GameTest, WhilePausedTheHudKeepsTimeButItsIconsDoNothing)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}});
    StartGame();
    WaitForPlay();
    // Losing a life starts the blinking, which gives the HUD something that has to run out during
    // the pause.
    CEngine::Instance()->BroadcastMessage(MSG_LIFE_LOST, 0);
    Game()->OnDeactivate();
    ASSERT_TRUE(Game()->field.IsPaused());
    // Five seconds of steps, long enough for the blinking to end, with the pointer resting on an
    // icon all the time.
    for (int i = 0; i < 5 * 150; ++i)
        Step(false, 616, 20);  // pointing at the exit icon
    EXPECT_TRUE(Game()->field.IsPaused());
    EXPECT_FALSE(Game()->hud.IsBlinking());  // the blink ran its course
    EXPECT_EQ(Game()->hud.GetHoveredControl(), nullptr);
    // A click closes the pause box and nothing else: the icon under it does not react.
    Step(true, 616, 20);
    EXPECT_FALSE(Game()->field.IsPaused());
    EXPECT_EQ(QuitPending, 0);
    EXPECT_EQ(ExitPending, 0);
}

TEST_F(GameTest, BeforeTheFirstShotTheMainMenuFollowsAtOnceWithoutASave)
{
    WriteLevel("1.lvl", {{0, 0, 0}});
    StartGame();
    WaitForPlay();
    // Only records the wish to leave; the following step turns it into the switch.
    Game()->OnEscape();
    Step();
    EXPECT_EQ(iOverlayRequest, STATE_MAINMENU);
    EXPECT_FALSE(Exists("ply1.sav"));
}

TEST_F(GameTest, AMissingFirstLevelEndsTheGameInItsFirstStep)
{
    // No level file is written. A normal game then ends on the highscore screen, while a game
    // started from the editor returns there without it.
    struct Case {
        uint8_t editor;
        int main, overlay;
    } cases[] = {
        {0, STATE_NONE, STATE_HIGHSCORE},
        {1, STATE_EDITOR, STATE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        EditorMode = c.editor;
        SetLevel(1);
        StartGame();
        // Known as soon as the game has started, but the switch is asked for only in the first
        // step.
        EXPECT_EQ(AllLevelsDone, 1);
        Step();
        EXPECT_EQ(iMainRequest, c.main);
        EXPECT_EQ(iOverlayRequest, c.overlay);
        main()->ExitAll();
        overlay()->ExitAll();
    }
}

TEST_F(GameTest, ALooseLevelFileBesideTheArchivesIsNoLevel)
{
    WriteLevel("1.lvl", {{0, 0, 0}});
    // Written to the working folder, while only levels/ is mounted. LoadNextLevel must treat the
    // level as missing and end the round.
    WriteFile("2.lvl", LevelFile({{0, 0, 1}}));
    StartGame();
    Game()->LoadNextLevel(true);
    EXPECT_EQ(AllLevelsDone, 1);
    EXPECT_EQ(Game()->field.bRoundOver, 1);
}

TEST_F(GameTest, AnExitAtGameOverStillEndsOnTheHighscoreScreen)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}});
    for (bool inTheBox : {false, true}) {
        SCOPED_TRACE(inTheBox ? "in the game-over box" : "during the clearing");
        StartGame();
        WaitForPlay();
        // Marks the game as begun, so the missing save checked below is not simply due to no shot
        // having been fired.
        GameStarted = 1;
        player.iLives = 0;
        Game()->field.LoseLife();  // the last life: the clearing, then the game-over box
        ASSERT_EQ(Game()->field.bRoundOver, 1);
        if (inTheBox) {
            ASSERT_TRUE(StepUntil([&] { return Game()->field.boxBanner.IsActive(); }));
        }
        Game()->OnEscape();
        // One step is enough for an exit to reach the main menu when nothing holds it back, so
        // this shows that it does not go there.
        Step();
        EXPECT_NE(iOverlayRequest, STATE_MAINMENU);
        ASSERT_TRUE(StepUntil([&] { return Switched(); }));
        EXPECT_EQ(iOverlayRequest, STATE_HIGHSCORE);
        EXPECT_EQ(ExitPending, 0);
        EXPECT_FALSE(Exists("ply1.sav"));
        main()->ExitAll();
        overlay()->ExitAll();
    }
}

TEST_F(GameTest, ARestartedLevelSavesTheNewAttemptsCounters)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}});
    StartGame();
    // The save at the restart needs a game that has begun.
    GameStarted = 1;
    Stats.iShots = 7;
    Stats.iHits = 3;
    Stats.iCombos = 1;
    CEngine::Instance()->BroadcastMessage(MSG_RESTART_LEVEL, 0);
    const Bytes save = ReadAll("ply1.sav");
    ASSERT_EQ(save.size(), 291u);
    // The five statistics fields fill the last 20 of the 291 bytes, so they begin at 271: shots,
    // hits and combos, four bytes each.
    EXPECT_EQ(datatest::U32At(save, 271), 0u);
    EXPECT_EQ(datatest::U32At(save, 275), 0u);
    EXPECT_EQ(datatest::U32At(save, 279), 0u);
}

TEST_F(GameTest, RunningAccuracyAndComboTotal)
{
    WriteLevel("1.lvl", {{0, 0, 0}});
    // Gives the finished levels a successor to move on to.
    for (int n = 2; n <= 5; ++n)
        WriteLevel(std::to_string(n) + ".lvl", {{0, 0, 0}});
    StartGame();
    struct Level {
        int hits, shots, combos;
        int accuracy, comboTotal;  // after the level
    };
    // 80 and 50 average to 65. A stored 0 counts as no value yet, so 0 then 70 gives 70 and not
    // 35. 2 of 3 rounds to 67, and 1 of 8, or 12.5, brings that to 40. A stored value out of range
    // must not affect the result.
    struct Case {
        const char* what;
        int startAccuracy;
        std::vector<Level> levels;
    } cases[] = {
        {"80 then 50", 0, {{4, 5, 1, 80, 1}, {1, 2, 2, 65, 3}}},
        {"0 then 70", 0, {{0, 4, 0, 0, 0}, {7, 10, 0, 70, 0}}},
        {"2 of 3, 1 of 8", 0, {{2, 3, 0, 67, 0}, {1, 8, 0, 40, 0}}},
        {"read back out of range", INT32_MAX, {{1, 1, 0, 100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stats.Reset();
        Stats.iAccuracy = c.startAccuracy;
        CurrentLevel = 1;
        for (const Level& l : c.levels) {
            Stats.iHits = l.hits;
            Stats.iShots = l.shots;
            Stats.iCombos = l.combos;
            // Sent straight to the game, so a level counts as finished without being played. The
            // combos add up over the levels, as in 1 + 2 = 3.
            Game()->OnMessage(MSG_LEVEL_DONE, 0);
            EXPECT_EQ(Stats.iAccuracy, l.accuracy);
            EXPECT_EQ(Stats.iComboTotal, l.comboTotal);
            EXPECT_EQ(Stats.iShots, 0);
        }
    }
}

TEST_F(GameTest, AtMostOneExtraLifePerStep)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}});
    Difficulty = 1;
    StartGame();
    WaitForPlay();
    EXPECT_EQ(player.iExtraLifeBase, 0);
    // One point short of 100000, so no life is added yet.
    player.iScore = 99999;
    Step();
    EXPECT_EQ(player.iLives, 2);
    // Enough for two lives at once. The base moves up by 100000 with each life, so the second
    // comes one step later, and then only 1 point is left above the base.
    player.iScore = 200001;
    Step();
    EXPECT_EQ(player.iLives, 3);
    EXPECT_EQ(player.iExtraLifeBase, 100000);
    Step();
    EXPECT_EQ(player.iLives, 4);
    EXPECT_EQ(player.iExtraLifeBase, 200000);
    Step();
    EXPECT_EQ(player.iLives, 4);

    // Near the top of the range the test does not overflow.
    player.iScore = INT32_MAX;
    // The score is just 50000 above the base, so no life is due. Adding 100000 to this base would
    // exceed the range of an int32.
    player.iExtraLifeBase = INT32_MAX - 50000;
    Step();
    EXPECT_EQ(player.iLives, 4);
}

}  // namespace

namespace {

// Whatever ran when a level ended or a life was lost, the level that starts next
// starts as its file has it: no effect, no falling ball, the grid at the top.
TEST_F(GameTest, ALevelStartsWithNothingLeftOfTheAttemptBefore)
{
    const std::initializer_list<Ball> level = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5},
                                               {6, 0, 6}, {7, 0, 7}, {8, 0, 0}, {9, 0, 1}, {0, 2, 2}, {1, 2, 3},
                                               {2, 2, 4}, {3, 2, 5}, {4, 2, 6}, {5, 2, 7}, {6, 2, 0}, {7, 2, 1}};
    const std::vector<Ball> balls(level);
    struct Case {
        const char* what;
        bool effects;  // an arrow sweep, a queued explosion and a falling ball run
        bool descent;  // 6 of the 28 pixels of a descent are done
        bool cleared;  // the level is won instead of a life lost
    } cases[] = {
        {"a life lost while effects run", true, false, false},
        {"a life lost during a descent", false, true, false},
        {"a level won during a descent", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevel("1.lvl", level);
        WriteLevel("2.lvl", level);
        SetLevel(1);
        StartGame();
        WaitForPlay();
        CPlayField& f = Game()->field;
        if (c.effects) {
            f.board.ApplyPowerup(CellEvent{9, 2, BALL_ARROW_LEFT, 0}, 0);
            f.board.QueueExplosion(BALL_EMPTY, 0, 5, 0);
            f.board.AddFallingBall(3, 0, 200.0f, 202.0f, 700.0f);
            f.board.bFalling = 1;
        }
        if (c.descent) {
            f.StartMoveDown();
            ASSERT_TRUE(StepUntil([&] { return f.iDescentLeft == 22; }));
        }
        const int expectedLevel = c.cleared ? 2 : 1;
        if (c.cleared) {
            f.board.ClearCells();
            ASSERT_TRUE(StepUntil([&] { return CurrentLevel == 2; }));
            ASSERT_TRUE(StepUntil([&] { return f.boxBanner.IsActive() && f.boxBanner.IsLevelStart(); }));
        } else {
            f.LoseLife();
            ASSERT_TRUE(StepUntil([&] { return !f.bClearing; }));
            EXPECT_EQ(player.iLives, 1);
        }
        // The level has started (its banner shows) with nothing running, and two
        // seconds into play the board is still the level's own.
        EXPECT_TRUE(f.boxBanner.IsActive() && f.boxBanner.IsLevelStart());
        EXPECT_EQ(f.board.bEffects, 0);
        EXPECT_EQ(f.board.bArrowLeft, 0);
        EXPECT_TRUE(f.board.explosionQueue.empty());
        EXPECT_TRUE(f.board.fallingBalls.empty());
        EXPECT_EQ(f.bDescending, 0);
        WaitForPlay();
        for (int i = 0; i < 2 * 150; ++i)
            Step();
        EXPECT_EQ(CurrentLevel, expectedLevel);
        EXPECT_EQ(f.board.vOrigin[0], 160.0f);
        EXPECT_EQ(f.board.vOrigin[1], 32.0f);
        EXPECT_EQ(f.board.iFreeRows, 12);
        EXPECT_EQ(f.iDescentPixels, 0);
        int kept = 0;
        for (const Ball& b : balls)
            kept += f.board.cells[b.row][b.col].type == b.type ? 1 : 0;
        EXPECT_EQ(kept, static_cast<int>(balls.size()));
        main()->ExitAll();
    }
}

}  // namespace

namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Saved pairs no game writes, continued through the real load as the first game after
// the start of the program: each is refused (no continue question, one log line; had
// it changed after the question, a new game starts), continues with the saved level
// started again from its file, or continues as saved; each game plays on (to a ball
// ready to fire) and an exit asked for at once always leaves it.
TEST_F(GameTest, HostileSavedPairsAreRefusedOrPlayOnAndCanAlwaysBeLeft)
{
    WriteLevel("1.lvl", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5}, {6, 0, 6}, {7, 0, 7}});
    WriteLevel("2.lvl", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
    // The pair play writes when the player leaves after the first shot.
    StartGame();
    WaitForPlay();
    Step(true, 200, 100);
    CPlayField* f = &Game()->field;
    ASSERT_TRUE(StepUntil([&] { return f->bBallLoaded && !f->bFlying && !f->bNextBallPending; }));
    player.iScore = 4321;
    Game()->OnEscape();
    ASSERT_TRUE(StepUntil([&] { return Switched(); }));
    main()->ExitAll();
    overlay()->ExitAll();
    const Bytes save = ReadAll("ply1.sav"), board = ReadAll("ply1.lvl");
    ASSERT_EQ(save.size(), 291u);
    ASSERT_EQ(board.size(), 3221u);
    ASSERT_EQ(datatest::U32At(save, 250), 4321u);
    const int32_t savedScore = 4321;
    const auto savedLives = static_cast<int32_t>(datatest::U32At(save, 262));

    const Bytes noise = testsupport::RandomBytes(board.size(), 25);
    auto put = [](Bytes& b, size_t at, int32_t v) { filefields::PutI32(b.data() + at, v); };
    auto putFloat = [](Bytes& b, size_t at, float v) { filefields::PutFloat(b.data() + at, v); };
    struct Case {
        const char* what;
        std::function<void(Bytes& save, Bytes& board)> edit;
        const char* refusal;  // the reason logged for a refused save; null: continued
        const char* restart;  // the reason logged for a saved moment not taken; null: taken
        bool noBoard = false;  // the board file is removed
    };
    const Case cases[] = {
        {"as saved", [](Bytes&, Bytes&) {}, nullptr, nullptr},
        {"the round over", [](Bytes& s, Bytes&) { s[217] = 1; }, "the game had ended", nullptr},
        {"the pack done", [](Bytes& s, Bytes&) { s[5] = 1; }, "the game had ended", nullptr},
        {"a finished sweep that reported its level",
         [&](Bytes& s, Bytes&) { s[232] = s[233] = 1; put(s, 91, -1); }, "the level's end was reported already",
         nullptr},
        {"a sweep under way", [](Bytes& s, Bytes&) { s[232] = 1; }, nullptr, nullptr},
        {"a finished sweep still to report", [](Bytes& s, Bytes&) { s[232] = s[233] = 1; }, nullptr, nullptr},
        {"the clearing after a lost life", [](Bytes& s, Bytes&) { s[218] = 1; }, nullptr, nullptr},
        {"a ball crawling up", [&](Bytes& s, Bytes&) { s[58] = 1; putFloat(s, 71, 0.0f); putFloat(s, 75, -0.001f); },
         nullptr, nullptr},
        {"an arrow sweep running", [&](Bytes&, Bytes& b) { b[3145] = b[3146] = 1; put(b, 3152, 5); put(b, 3156, 0); },
         nullptr, nullptr},
        {"random bytes for the board", [&](Bytes&, Bytes& b) { b = noise; }, nullptr,
         "CBallBoard::ReadSavedBoard FAILED"},
        {"a board of zeros", [&](Bytes&, Bytes& b) { b.assign(b.size(), 0); }, nullptr,
         "CBallBoard::ReadSavedBoard FAILED"},
        {"a descent of 10^9 pixels",
         [&](Bytes& s, Bytes&) {
             put(s, 212, 1000000000);
             s[236] = 1;
             put(s, 237, 1000000000);
         },
         nullptr, "CPlayField::LoadState FAILED, a descent play does not leave"},
        {"a board cut to half", [](Bytes&, Bytes& b) { b.resize(b.size() / 2); }, nullptr,
         "ReadExactFile FAILED, 1610 bytes instead of 3221: ply1.lvl"},
        {"no board file", [](Bytes&, Bytes&) {}, nullptr, "CFileManager::OpenFile FAILED, file: ply1.lvl", true},
    };
    const auto log = [&] { return Text(ReadAll((previous / "log.dat").string())); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes s = save, b = board;
        c.edit(s, b);
        const auto writePair = [&] {
            WriteFile("ply1.sav", s);
            if (c.noBoard)
                std::filesystem::remove("ply1.lvl");
            else
                WriteFile("ply1.lvl", b);
        };
        const auto start = [&] {
            writePair();
            testsupport::ProgramStartProgress();
            player.iScore = 0;
            ContinueSavedGame = 1;
            StartGame();
            EXPECT_EQ(ContinueSavedGame, 0);
            iMainRequest = iOverlayRequest = STATE_NO_CHANGE;
        };
        writePair();
        const size_t before = log().size();
        EXPECT_EQ(HasSavedGame(), c.refusal == nullptr);
        start();
        f = &Game()->field;
        EXPECT_EQ(CurrentLevel, 1);
        EXPECT_FALSE(f->bRoundOver);
        if (c.refusal) {
            EXPECT_EQ(log().substr(before).rfind(std::string("ReadSaveImage FAILED, ") + c.refusal + ": ply1.sav\n", 0),
                      0u);
            // Continued all the same (the save changed after the question): a new game.
            EXPECT_EQ(player.iScore, 0);
            EXPECT_EQ(player.iLives, 2);
        } else {
            EXPECT_EQ(player.iScore, savedScore);
            EXPECT_EQ(player.iLives, savedLives);
        }
        if (c.restart) {
            EXPECT_NE(log().find(c.restart, before), std::string::npos);
            EXPECT_EQ(f->board.cells[0][7].type, 7) << "the level starts again from its file";
        }
        // It plays on to a ball ready to fire; the game does not end.
        bool playsOn = false;
        for (int i = 0; i < 6000 && !playsOn && !Switched(); ++i) {
            playsOn = f->bBallLoaded && !f->bFlying && !f->bNextBallPending && !f->bClearing && !f->bSweeping &&
                      !f->board.bEffects && !f->IsMessageBoxActive();
            if (!playsOn)
                Step(i % 2 == 0);  // every box closes on a click
        }
        EXPECT_TRUE(playsOn);
        EXPECT_FALSE(Switched());
        main()->ExitAll();
        overlay()->ExitAll();

        // An exit asked for at once leaves it, to the main menu; nothing is deleted.
        start();
        Game()->OnEscape();
        EXPECT_TRUE(StepUntil([&] { return Switched(); }, 6000));
        EXPECT_EQ(iOverlayRequest, STATE_MAINMENU);
        main()->ExitAll();
        overlay()->ExitAll();
        EXPECT_TRUE(Exists("ply1.sav"));
        EXPECT_EQ(Exists("ply1.lvl"), !c.noBoard);
    }
}

}  // namespace
