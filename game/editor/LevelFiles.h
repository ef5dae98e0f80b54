#pragma once
// The level files as the editor sees them: names and numbers, reads, checked writes and
// the swap of two levels by content (whether a level exists: LevelFileExists).
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/GameProgress.h"

class CBallBoard;

// "n.lvl" for level n.
std::string LevelFileName(int n);
// The number before the first "." of a level file name; 0 when none can be read.
int LevelNumber(const std::string& name);
// The whole file read through the level file systems; false when it cannot be opened.
bool ReadLevelFile(const std::string& name, std::vector<uint8_t>& bytes);
// Writes the file into the writable level folder and reads it back: true only when
// the bytes on disk are the ones given.
bool WriteLevelFile(const std::string& name, const std::vector<uint8_t>& bytes);
// The file on disk holds exactly the board's level, as the board's SaveLevel writes it.
bool LevelFileHolds(const std::string& name, const CBallBoard& board);
// Exchanges the contents of two existing levels. Both are written into the writable
// level folder, each write checked; on any failure both levels are left as they
// were, so no level is ever lost. False when either level is missing or a write failed.
bool SwapLevelFiles(const std::string& a, const std::string& b);
