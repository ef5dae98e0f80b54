#pragma once
// What the saved-game checks share: the progress a new run of the program has, and
// whether a pair the game wrote loads back exactly.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/CMemoryFile.h"
#include "game/field/CPlayField.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"

namespace testsupport {

// The progress as a new run of the program has it before its first game.
inline void ProgramStartProgress()
{
    FirstLevel = CurrentLevel = LastLevel = 0;
    CurrentLevelName = "1.lvl";
    AllLevelsDone = 0;
}

// Loads the field's part of a save file image and its board into `field`; empty when
// both are taken and write back byte for byte, else what went wrong.
inline std::string SavedPairRoundTrip(const std::vector<uint8_t>& save, const std::vector<uint8_t>& board,
                                      CPlayField& field)
{
    CMemoryFile saveIn(save), boardIn(board), saveOut, boardOut;
    saveIn.Skip(SAVE_FIELD_OFFSET);
    if (!field.LoadState(&saveIn, &boardIn))
        return "refused";
    field.SaveState(&saveOut, &boardOut);
    if (boardOut.Bytes() != board)
        return "the board wrote back otherwise";
    const std::vector<uint8_t>& part = saveOut.Bytes();
    if (save.size() != static_cast<size_t>(SAVE_FILE_SIZE) ||
        part.size() != static_cast<size_t>(SAVE_PLAYER_OFFSET - SAVE_FIELD_OFFSET) ||
        !std::equal(part.begin(), part.end(), save.begin() + SAVE_FIELD_OFFSET))
        return "the field wrote back otherwise";
    return {};
}

}  // namespace testsupport
