#pragma once
// The player's saved game: the save file ("ply<N>.sav", 291 bytes: version, progress
// record, the play field's part, the player's score and lives, the statistics) and
// the board file ("ply<N>.lvl", 3221 bytes). Both are written field by field,
// little-endian, and read back only when complete and in range.
#include <cstdint>
#include <string>
#include <vector>

class CFile;
struct PlayerProfile;

inline constexpr int32_t SAVEGAME_VERSION = 5;
inline constexpr int SAVE_FILE_SIZE = 291;
inline constexpr int SAVED_LEVEL_NAME_SIZE = 32;
// Where the parts of the save file start.
inline constexpr int SAVE_SESSION_OFFSET = 4;
inline constexpr int SAVE_FIELD_OFFSET = 58;
inline constexpr int SAVE_PLAYER_OFFSET = 250;
inline constexpr int SAVE_STATS_OFFSET = 271;
// Fields of the play field's part that decide whether the game can go on from a save:
// the next ball (int32) and the u8 flags of the round's end and the end-of-level sweep.
inline constexpr int SAVE_NEXT_TYPE_OFFSET = 91;
inline constexpr int SAVE_ROUND_OVER_OFFSET = 217;
inline constexpr int SAVE_SWEEPING_OFFSET = 232;
inline constexpr int SAVE_SWEEP_DONE_OFFSET = 233;

// The progress record (offsets 4 to 57). Writing a null file writes nothing.
void SaveSessionState(CFile* file);
// EditorMode := 0; then, for a file, the progress record, applied only when it is in
// range (difficulty 1 to 5, levels within the pack); a level name other than digits
// and ".lvl" is made again from the level number. Loads the difficulty's highscore
// table and sets the player's child mode to match. False when nothing was applied.
bool LoadSessionState(CFile* file);

// The six player fields of the save file (offsets 250 to 270).
void SavePlayerState(CFile* file, const PlayerProfile& player);
// Read back with score, lives and bases kept at 0 or above.
void LoadPlayerState(CFile* file, PlayerProfile& player);
// The five statistics (offsets 271 to 290), read back within their ranges.
void SaveStatsState(CFile* file);
void LoadStatsState(CFile* file);

// A save file image is one the game may continue: 291 bytes, version 5, its progress
// record in range, and a moment of play that can go on (the game not ended, a level's
// finished sweep not reported yet).
bool IsUsableSaveImage(const std::vector<uint8_t>& image);
// Reads a save file that the game may continue; a file refused gets one log line.
bool ReadSaveImage(const std::string& name, std::vector<uint8_t>& image);
// True when the current player's save file is usable, whatever its board file holds.
bool HasSavedGame();

// Reads a whole file of exactly `size` bytes; false for a missing or other-sized file
// (one log line for the size).
bool ReadExactFile(const std::string& name, int size, std::vector<uint8_t>& out);
// Replaces both files or neither, even when the game is killed on the way (the files
// layer's ReplaceFiles); one log line when nothing was replaced.
bool ReplaceFilePair(const std::string& firstName, const std::vector<uint8_t>& first,
                     const std::string& secondName, const std::vector<uint8_t>& second);
// Finishes or undoes a save of the player's pair that a kill or a failed move cut short
// and removes what it left behind, so what is read next is the old pair or the new one;
// done before the pair is read.
void FinishSavedGame(const PlayerProfile& player);
// The same for every player, at start.
void FinishSavedGames();
