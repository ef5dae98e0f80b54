// Hands arbitrary bytes to the ball board as the board part of a saved game: a board
// refused leaves the board as it was; a board taken loads exactly (written back, it
// is the file again), and the game carries on from it: the effects the save left
// running and a few shots through the play field.
//
// Input: byte 0 holds the number of shots (low 2 bits), then two bytes per shot
// (aim, ball), then the saved board.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "game/field/CFloatingTextList.h"
#include "game/field/CPlayField.h"
#include "tests/fuzz/BoardShots.h"

namespace {

constexpr const char* kSaveFile = "ply1.sav";
constexpr const char* kCopyFile = "ply2.sav";

using fuzz::Check;
using fuzz::CheckGrid;

void CheckBoard(const CBallBoard& board)
{
    CheckGrid(board, board.cells);
    CheckGrid(board, board.marks);
    CheckGrid(board, board.connected);
    Check(board.iFreeRows >= 0 && board.iFreeRows <= BOARD_ROWS - 1);
}

CFile* Open(const char* name, int mode)
{
    CFile* file = CFileManager::Instance()->OpenFile(name, mode);
    Check(file != nullptr);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("saved_board");
    if (size < 1)
        return 0;
    const int shots = data[0] & 3;
    const size_t header = 1 + 2 * static_cast<size_t>(shots);
    if (size < header)
        return 0;
    scratch.Write(kSaveFile, data + header, size - header);

    CPlayField field;
    field.ResetTurnState();
    CBallBoard& board = field.board;
    board.vCellStep[0] = 32.0f;
    board.vCellStep[1] = 32.0f;
    CFile* file = Open(kSaveFile, FILEMODE_READ);
    const bool taken = board.ReadSavedBoard(file);
    CFileManager::Instance()->CloseFile(file);
    CheckBoard(board);
    if (!taken) {
        // Refused: the board stays as the field built it.
        for (const auto& row : board.cells)
            for (const BallCell& cell : row)
                Check(cell.IsEmpty());
        Check(!board.bEffects && !board.bFalling);
        return 0;
    }

    // A board that is taken loads exactly: saved again it is the file it came from.
    file = Open(kCopyFile, FILEMODE_CREATE);
    Check(board.WriteSavedBoard(file));
    CFileManager::Instance()->CloseFile(file);
    const std::vector<uint8_t> copy = scratch.Read(kCopyFile);
    Check(copy.size() == CBallBoard::SAVED_BOARD_SIZE && size - header >= copy.size() &&
          std::memcmp(copy.data(), data + header, copy.size()) == 0);

    PlayerProfile player;
    CurrentPlayer = &player;
    fuzz::Settle(board);
    CheckBoard(board);
    for (int i = 0; i < shots; ++i)
        fuzz::PlayShot(field, data[1 + 2 * i], data[2 + 2 * i]);
    CurrentPlayer = nullptr;
    return 0;
}
