/*
 * Fills in two ids for CMultiplayerPage, which does the work.
 */
#include "screens/CGuiMenuJoin.h"

#include "game/state/StateIds.h"

CGuiMenuJoin::CGuiMenuJoin() : CMultiplayerPage(STATE_MULTIPLAYER_JOIN, STATE_MULTIPLAYER) {}
