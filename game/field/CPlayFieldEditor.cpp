// Cell editing in the level editor, once per fixed step instead of Update.
#include <algorithm>
#include <iterator>

#include "engine/input/CInput.h"
#include "game/field/CPlayField.h"
#include "platform/input/ScanCodes.h"

namespace {

using namespace platform::input;

// The key of each ball type, types 0 to 13 in order.
constexpr int kTypeKeys[] = {kKeyQ, kKeyW, kKeyE, kKeyR, kKeyA, kKeyS, kKeyD,
                             kKeyF, kKeyZ, kKeyX, kKeyC, kKeyV, kKey1, kKey2};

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
    const bool left = keys.KeyPressed(kKeyLeft);
    const bool right = keys.KeyPressed(kKeyRight);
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
