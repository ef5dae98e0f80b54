// Hands arbitrary bytes to the ball board as a level file from the "levels" folder,
// saves and reloads it, then plays a few shots through the play field on whatever board it made.
//
// Input: byte 0 holds the number of shots (low 3 bits), then two bytes per shot
// (aim, ball), then the level file itself.

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

constexpr const char* kLevelFile = "fuzz.lvl";
constexpr const char* kCopyFile = "copy.lvl";

using fuzz::Check;
using fuzz::CheckCells;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The board asks the file system whose mounted path names "levels".
    static const fuzz::ScratchFolder scratch("level", "levels");
    if (size < 1)
        return 0;
    const int shots = data[0] & 7;
    const size_t header = 1 + 2 * static_cast<size_t>(shots);
    if (size < header)
        return 0;
    scratch.Write(kLevelFile, data + header, size - header);

    CPlayField field;
    fuzz::LayOut(field);
    CBallBoard& board = field.board;
    Check(board.LoadLevel(kLevelFile));
    CheckCells(board);

    // The editor's save writes the board back; loading that gives the same board.
    Check(board.SaveLevel(kCopyFile));
    CBallBoard copy;
    Check(copy.LoadLevel(kCopyFile));
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            Check(copy.cells[r][c] == board.cells[r][c]);

    PlayerProfile player;
    CurrentPlayer = &player;
    for (int i = 0; i < shots; ++i)
        fuzz::PlayShot(field, data[1 + 2 * i], data[2 + 2 * i]);
    CurrentPlayer = nullptr;
    return 0;
}
