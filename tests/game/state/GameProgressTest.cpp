/*
 * Checks the globals that hold a game's progress: their values at program start, the settings for
 * each difficulty, and what SetLevel and SetDifficulty change. The globals are shared by the whole
 * process, so the starting values are copied into a static object before a test runs, and the
 * table test puts Difficulty back. The last test needs a scratch folder, because SetDifficulty
 * also switches the high score list to another file.
 */
#include "game/state/GameProgress.h"

#include "engine/core/CLog.h"
#include "game/data/CHighscore.h"
#include "game/data/CLanguage.h"
#include "game/state/StateIds.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using datatest::ByteWriter;
using datatest::Bytes;

CLog* const g_pLog = CLog::Instance();

// Taken during static initialisation, before any test can change the globals
// (they are constant-initialised, so they hold their initial values already).
struct InitialValues {
    int32_t difficulty = Difficulty, newHighscoreRank = NewHighscoreRank, lastMenuState = LastMenuState;
    int32_t currentLevel = CurrentLevel, firstLevel = FirstLevel, lastLevel = LastLevel;
    bool levelNameEmpty = CurrentLevelName.empty();
    // Nine flags are added up so that one check covers them; a sum other than 0 does not tell
    // which one was set.
    int flagsSet = EditorMode + ContinueSavedGame + HighscoreAfterGame + AllLevelsDone + HighscoreFromMenu +
                   GameStarted + QuitAfterSave + ExitPending + QuitPending;
};
const InitialValues kInitial;

TEST(GameProgress, StartsWithTheInitialValues)
{
    EXPECT_EQ(kInitial.difficulty, 1);
    EXPECT_EQ(kInitial.newHighscoreRank, -1);
    EXPECT_EQ(kInitial.lastMenuState, 10005);
    // Pins the constant as well as the variable, so renumbering the state fails here.
    EXPECT_EQ(STATE_MAINMENU, 10005);
    EXPECT_EQ(kInitial.currentLevel, 0);
    EXPECT_EQ(kInitial.firstLevel, 0);
    EXPECT_EQ(kInitial.lastLevel, 0);
    EXPECT_TRUE(kInitial.levelNameEmpty);
    EXPECT_EQ(kInitial.flagsSet, 0);
}

TEST(GameProgress, DifficultyTable)
{
    struct Case {
        int difficulty;
        float timeLimit;
        int shots;
        int extraLifeStep;
        int nameText;
    };
    // Difficulties 1 to 5 have rows of their own. Anything else gets 5 seconds, 5 shots, a step of
    // 1000000 and no name text. The last value is the smallest int, written as a subtraction
    // because 2147483648 does not fit an int.
    const Case cases[] = {
        {1, 600.0f, 7, 100000, TXT_CHILD_MODE}, {2, 15.0f, 6, 250000, TXT_EASY},
        {3, 10.0f, 5, 500000, TXT_NORMAL},      {4, 5.0f, 5, 1000000, TXT_HARD},
        {5, 6.0f, 5, 1000000, TXT_NORMAL_MODE}, {0, 5.0f, 5, 1000000, 0},
        {6, 5.0f, 5, 1000000, 0},               {7, 5.0f, 5, 1000000, 0},
        {-1, 5.0f, 5, 1000000, 0},              {-2147483647 - 1, 5.0f, 5, 1000000, 0},
    };
    // The checks below are EXPECTs, which do not leave the test, so the old value is put back even
    // after a failure.
    const int saved = Difficulty;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // The first two getters read this global, while GetDifficultySettings takes the difficulty
        // as an argument.
        Difficulty = c.difficulty;
        EXPECT_FLOAT_EQ(GetShotTimeLimit(), c.timeLimit);
        EXPECT_EQ(GetShotsBeforeDescent(), c.shots);
        EXPECT_EQ(GetDifficultySettings(c.difficulty).iExtraLifeStep, c.extraLifeStep);
        EXPECT_EQ(GetDifficultySettings(c.difficulty).iNameText, c.nameText);
    }
    Difficulty = saved;
}

TEST(GameProgress, SetLevel)
{
    // One call sets the file name, the current level and the first level from the number, and the
    // last level to MAX_LEVELS.
    SetLevel(12);
    EXPECT_EQ(CurrentLevelName, "12.lvl");
    EXPECT_EQ(CurrentLevel, 12);
    EXPECT_EQ(FirstLevel, 12);
    EXPECT_EQ(LastLevel, MAX_LEVELS);
    EXPECT_EQ(MAX_LEVELS, 117);
    SetLevel(1);
    EXPECT_EQ(CurrentLevelName, "1.lvl");
}

class DifficultyFilesTest : public datatest::ScratchFolderTest {};

TEST_F(DifficultyFilesTest, SetDifficultyLoadsThatDifficultysTable)
{
    Language.SetLanguage(LANGUAGE_ENGLISH);
    // Builds ten entries, each a 28-byte name and four integers. The second integer is the score
    // and falls by one per entry, so a top of 5000 ends at 5000 - 9 = 4991.
    auto table = [](const std::string& name, uint32_t top) {
        ByteWriter w;
        for (int i = 0; i < 10; ++i) w.Text(name, 28).I32(0).I32(static_cast<int32_t>(top) - i).I32(0).I32(i);
        return w.bytes;
    };
    WriteFile("hs3.dat", table("Three", 3000));
    WriteFile("hs5.dat", table("Five", 5000));

    SetDifficulty(3);
    EXPECT_EQ(Difficulty, 3);
    EXPECT_EQ(HighscoreList.sFile, "hs3.dat");
    EXPECT_STREQ(HighscoreList.entries[0].name, "Three");

    // Any value but -1 will do; it shows that switching the list resets the index.
    HighscoreList.iLastIndex = 4;
    SetDifficulty(5);
    EXPECT_EQ(HighscoreList.sFile, "hs5.dat");
    EXPECT_EQ(HighscoreList.iLastIndex, -1);
    EXPECT_STREQ(HighscoreList.entries[9].name, "Five");
    EXPECT_EQ(HighscoreList.entries[9].score, 4991u);

    SetDifficulty(1);  // no file: the defaults
    EXPECT_EQ(HighscoreList.sFile, "hs1.dat");
    // The entries read from hs5.dat must not remain when the new file is missing.
    EXPECT_STREQ(HighscoreList.entries[0].name, "Zorlith");
    EXPECT_EQ(HighscoreList.entries[0].score, 1000000u);
}

}  // namespace
