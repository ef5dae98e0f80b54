/*
 * Opens the host page itself and leaves other ids to the base class, which ignores the join
 * command.
 */
#include "screens/CGuiMenuMultiplayer.h"

#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

CGuiMenuMultiplayer::CGuiMenuMultiplayer() : CMultiplayerPage(STATE_MULTIPLAYER, STATE_MAINMENU) {}

void CGuiMenuMultiplayer::OnMessage(int id, intptr_t param)
{
    if (id == STATE_MULTIPLAYER_HOST)
        ShowOnOverlay(id);
    else
        CMultiplayerPage::OnMessage(id, param);
}
