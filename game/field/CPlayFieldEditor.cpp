// Cell editing in the level editor, once per fixed step instead of Update.
#include <algorithm>
#include <iterator>

#include "engine/input/CInput.h"
#include "game/field/CPlayField.h"

namespace {

// The key of each ball type, types 0 to 13 in order (keyboard scan codes): Q W E R,
// A S D F, Z X C V, 1 2.
constexpr int kTypeKeys[] = {0x10, 0x11, 0x12, 0x13, 0x1E, 0x1F, 0x20, 0x21, 0x2C, 0x2D, 0x2E, 0x2F, 0x02, 0x03};
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;

}  // namespace

void CPlayField::EditorInput(float)
{
    CInput* input = CInput::Instance();
    const CInputKeyboard& keys = input->ioKeyboard;

    // The last of several keys pressed together wins; the frame stays.
    for (int type = 0; type < static_cast<int>(std::size(kTypeKeys)); ++type) {
        if (keys.KeyPressed(kTypeKeys[type]))
            iBallType = type;
    }

    // Every row turns by one within the cells it uses.
    const bool left = keys.KeyPressed(KEY_LEFT);
    const bool right = keys.KeyPressed(KEY_RIGHT);
    for (int row = 0; row < BOARD_ROWS && (left || right); ++row) {
        BallCell* begin = board.cells[row];
        BallCell* end = begin + board.Columns(row);
        if (left)
            std::rotate(begin, begin + 1, end);
        if (right)
            std::rotate(begin, end - 1, end);
    }

    // A click a panel button took is not seen here.
    int col = 0, row = 0;
    if (input->MouseButtonPressed(0) && board.CellAtPoint(col, row))
        board.cells[row][col] = BallCell{iBallType, iBallFrame};
    if (input->MouseButtonPressed(1) && board.CellAtPoint(col, row))
        board.cells[row][col] = BallCell{};
}
