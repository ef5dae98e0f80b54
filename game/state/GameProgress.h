#pragma once
#include <cstdint>
#include <string>

// Progress of the running game: the level played, the range of levels the run may
// reach, the difficulty and the flags that steer the flow between the screens.

inline constexpr int MAX_LEVELS = 117;

enum DifficultyValue {
    DIFFICULTY_CHILD_MODE = 1,
    DIFFICULTY_EASY = 2,
    DIFFICULTY_NORMAL = 3,
    DIFFICULTY_HARD = 4,
    DIFFICULTY_NORMAL_MODE = 5,
};

// One row of the difficulty table.
struct DifficultySettings {
    int iNameText;             // text id of the difficulty's name, 0 for none
    float fShotTimeLimit;      // seconds before the countdown to a forced descent
    int32_t iShotsBeforeDescent;
    int32_t iExtraLifeStep;    // score distance between two extra lives
};

// The row of difficulty d; any value outside 1 to 5 gets the fallback row.
const DifficultySettings& GetDifficultySettings(int d);

extern std::string CurrentLevelName;
extern int32_t FirstLevel;
extern int32_t CurrentLevel;
extern int32_t LastLevel;
extern int32_t Difficulty;
extern int32_t NewHighscoreRank;
extern int32_t LastMenuState;

extern uint8_t EditorMode;
extern uint8_t ContinueSavedGame;
extern uint8_t HighscoreAfterGame;
extern uint8_t AllLevelsDone;
extern uint8_t HighscoreFromMenu;
extern uint8_t GameStarted;
extern uint8_t QuitAfterSave;
extern uint8_t ExitPending;
extern uint8_t QuitPending;

float GetShotTimeLimit();
int GetShotsBeforeDescent();
void SetLevel(int n);
// The level can be read through the level file systems, the only place a level is
// read from: a loose file of that name in the data folder does not count.
bool LevelFileExists(const std::string& name);
void SetDifficulty(int d);
void LoadHighscores();
