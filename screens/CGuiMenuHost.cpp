#include "screens/CGuiMenuHost.h"

#include "game/state/StateIds.h"

CGuiMenuHost::CGuiMenuHost() : CMultiplayerPage(STATE_MULTIPLAYER_HOST, STATE_MULTIPLAYER) {}

void CGuiMenuHost::OnMessage(int id, intptr_t)
{
    if (id == STATE_PLAYER || id == STATE_MULTIPLAYER)
        ShowOnOverlay(id);
}

bool CGuiMenuHost::OnEscape()
{
    ShowOnMain(STATE_MULTIPLAYER);
    return true;
}
