#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/field/BallCell.h"

class CFile;

// One player's record: name, child-mode switch, the names of the saved-game files,
// and the counters of the game the player is playing. Stored in "players.cfg" as a
// 108-byte record (see PlayerProfile::Write / PlayerProfile::Read).
struct PlayerProfile {
    static constexpr int RECORD_SIZE = 108;
    static constexpr int NAME_SIZE = 20;
    static constexpr int FILE_NAME_SIZE = 20;
    // No shot removes or chains more balls than a board has cells.
    static constexpr int32_t MAX_BOARD_BALLS = BOARD_CELLS;

    int32_t iLives = 2;
    int32_t iScore = 0;
    int32_t iShots = 0;
    float fTimePlayed = 0.0f;
    int32_t iExtraLifeBase = 0;
    char szName[NAME_SIZE] = {};
    int32_t iNameLength = 0;
    char szSaveFile[FILE_NAME_SIZE] = {};
    char szLevelFile[FILE_NAME_SIZE] = {};
    int32_t iReserved = 0;
    int32_t iBallsRemoved = 0;
    int32_t iComboChain = 0;
    int32_t iRemovalScore = 0;
    int32_t iComboScore = 0;
    uint8_t bExtraLife = 0;
    uint8_t bChildMode = 0;

    // Scores the balls removed by the shot (counting iBallsRemoved down to 0) and the
    // combo of the current chain; returns the points added to iScore.
    int32_t ShotScore();
    // Adds the combo value of the current chain to iComboScore, then iComboScore to iScore.
    void ComboScore();
    // Adds points to the score, modulo 2^32 like every score sum (a score read back
    // from a saved game may stand at the top of the range).
    void AddPoints(int32_t points);
    int32_t GetScore() const { return iScore; }
    const char* GetName() const { return szName; }

    // The 108-byte record, little-endian, field by field (2 zero bytes of padding last).
    bool Write(CFile* file) const;
    // Reads over the current values; a short read keeps what was not covered.
    // Returns false when the record was not read in full.
    bool Read(CFile* file);
};

// Every profile in creation order; the list owns them.
extern std::vector<std::unique_ptr<PlayerProfile>> Players;
// The profile every game plays with; null before the first profile exists.
extern PlayerProfile* CurrentPlayer;

// The points of n removed balls, counting balls down to 0: 3 give 500, 4 give 1000,
// 5 give 1550; 1 gives 500 and 2 give 1050.
int32_t RemovalValue(int32_t& balls);
// The combo points of a chain of matches: 0 for 0 or 1, then 200, 400, 800, 1200, ...
int32_t ComboValue(int32_t chain);

void CreateProfile(const char* name);
void LoadProfiles();
void SaveProfiles();
// Deletes every profile and empties the list (shutdown).
void DeleteProfiles();
