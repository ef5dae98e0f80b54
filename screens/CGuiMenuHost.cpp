/*
 * Supplies two ids; CMultiplayerPage does the rest with them.
 */
#include "screens/CGuiMenuHost.h"

#include "game/state/StateIds.h"

CGuiMenuHost::CGuiMenuHost() : CMultiplayerPage(STATE_MULTIPLAYER_HOST, STATE_MULTIPLAYER) {}
