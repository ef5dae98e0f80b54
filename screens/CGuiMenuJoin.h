#pragma once
#include "screens/CMultiplayerPage.h"

// The join page: its buttons are shown but start nothing; back leads to the first
// multiplayer page.
class CGuiMenuJoin : public CMultiplayerPage {
public:
    CGuiMenuJoin();
};
