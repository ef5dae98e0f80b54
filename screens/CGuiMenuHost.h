#pragma once
#include "screens/CMultiplayerPage.h"

// The host page: its buttons are shown but start nothing; back leads to the first
// multiplayer page.
class CGuiMenuHost : public CMultiplayerPage {
public:
    CGuiMenuHost();
};
