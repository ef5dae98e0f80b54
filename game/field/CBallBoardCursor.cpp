// The cell under the game's own mouse cursor (the editor places balls there).
#include "engine/gfx/CMouseCursor.h"
#include "game/field/CBallBoard.h"

bool CBallBoard::CellAtPoint(int& col, int& row) const
{
    const CMouseCursor* cursor = CMouseCursor::Instance();
    return CellAtPoint(cursor->vTip.x, cursor->vTip.y, col, row);
}
