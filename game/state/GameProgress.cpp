/*
 * Keeps the run's progress in globals that the save code also reads and writes directly. Choosing
 * a level sets its file name and range too, and choosing a difficulty switches the highscore file.
 * The shot limits are looked up from Difficulty at each call, so a change counts at once.
 */
#include "game/state/GameProgress.h"

#include "engine/core/NumberText.h"
#include "engine/files/CFileManager.h"
#include "game/data/CHighscore.h"
#include "game/data/TextIds.h"
#include "game/field/CBallBoard.h"
#include "game/state/StateIds.h"

std::string CurrentLevelName;
int32_t FirstLevel = 0;
int32_t CurrentLevel = 0;
int32_t LastLevel = 0;
int32_t Difficulty = DIFFICULTY_CHILD_MODE;
int32_t NewHighscoreRank = -1;
int32_t LastMenuState = STATE_MAINMENU;

uint8_t EditorMode = 0;
uint8_t ContinueSavedGame = 0;
uint8_t HighscoreAfterGame = 0;
uint8_t AllLevelsDone = 0;
uint8_t HighscoreFromMenu = 0;
uint8_t GameStarted = 0;
uint8_t QuitAfterSave = 0;
uint8_t ExitPending = 0;
uint8_t QuitPending = 0;

namespace {

// Rows must keep the enum's order, as the lookup uses d - 1: DIFFICULTY_HARD (4) reads index 3.
constexpr DifficultySettings kDifficultyTable[] = {
    {TXT_CHILD_MODE, 600.0f, 7, 100000},   // DIFFICULTY_CHILD_MODE
    {TXT_EASY, 15.0f, 6, 250000},          // DIFFICULTY_EASY
    {TXT_NORMAL, 10.0f, 5, 500000},        // DIFFICULTY_NORMAL
    {TXT_HARD, 5.0f, 5, 1000000},          // DIFFICULTY_HARD
    {TXT_NORMAL_MODE, 6.0f, 5, 1000000},   // DIFFICULTY_NORMAL_MODE
};
constexpr DifficultySettings kOtherDifficulty = {0, 5.0f, 5, 1000000};

}  // namespace

const DifficultySettings& GetDifficultySettings(int d) {
    if (d < DIFFICULTY_CHILD_MODE || d > DIFFICULTY_NORMAL_MODE) return kOtherDifficulty;
    return kDifficultyTable[d - DIFFICULTY_CHILD_MODE];
}

float GetShotTimeLimit() { return GetDifficultySettings(Difficulty).fShotTimeLimit; }

int GetShotsBeforeDescent() { return GetDifficultySettings(Difficulty).iShotsBeforeDescent; }

void SetLevel(int n) {
    CurrentLevel = n;
    CurrentLevelName = IntToString(n) + ".lvl";
    // Level 12 gives "12.lvl" and the range 12 to 117.
    FirstLevel = n;
    LastLevel = MAX_LEVELS;
}

void SetDifficulty(int d) {
    Difficulty = d;
    // Must follow the assignment, since the file name comes from Difficulty: 3 selects "hs3.dat".
    LoadHighscores();
}

void LoadHighscores() { HighscoreList.SetFile("hs" + IntToString(Difficulty) + ".dat"); }

bool LevelFileExists(const std::string& name)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = CBallBoard::OpenLevelFile(name);
    if (!file)
        return false;
    // Opening was only the test, so the file is closed again.
    files->CloseFile(file);
    return true;
}
