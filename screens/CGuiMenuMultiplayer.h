#pragma once
#include "screens/CMultiplayerPage.h"

// The first multiplayer page: leads to the host page, the player choice and back to
// the main menu. Join a server is shown but leads nowhere.
class CGuiMenuMultiplayer : public CMultiplayerPage {
public:
    CGuiMenuMultiplayer();
    void OnMessage(int id, intptr_t param) override;
};
