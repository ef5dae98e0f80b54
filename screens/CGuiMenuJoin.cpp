#include "screens/CGuiMenuJoin.h"

#include "game/state/StateIds.h"

CGuiMenuJoin::CGuiMenuJoin() : CMultiplayerPage(STATE_MULTIPLAYER_JOIN, STATE_MULTIPLAYER) {}

void CGuiMenuJoin::OnMessage(int id, intptr_t)
{
    if (id == STATE_PLAYER || id == STATE_MULTIPLAYER)
        ShowOnOverlay(id);
}

bool CGuiMenuJoin::OnEscape()
{
    ShowOnMain(STATE_MULTIPLAYER);
    return true;
}
