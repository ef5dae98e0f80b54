#include "screens/CGuiMenuMultiplayer.h"

#include "game/state/StateIds.h"

CGuiMenuMultiplayer::CGuiMenuMultiplayer() : CMultiplayerPage(STATE_MULTIPLAYER, STATE_MAINMENU) {}

void CGuiMenuMultiplayer::OnMessage(int id, intptr_t)
{
    if (id == STATE_MAINMENU || id == STATE_PLAYER || id == STATE_MULTIPLAYER_HOST)
        ShowOnOverlay(id);
}

bool CGuiMenuMultiplayer::OnEscape()
{
    ShowOnMain(STATE_MAINMENU);
    return true;
}
