#pragma once
// Layout pieces that more than one menu screen builds the same way.
#include <initializer_list>

class CGuiControl;
class CGuiImage;
class CGuiState;
class CGuiText;
class CGuiTextButton;

// The game's logo at the head of a menu, the style its buttons copy.
void PlaceMenuLogo(CGuiImage& logo);
// The "current player" caption at the foot of a menu and the player's name below it, a
// button to the player choice; both take their look from `style`, a button of the menu.
void PlaceCurrentPlayer(CGuiText& caption, CGuiTextButton& name, const CGuiControl& style);
// Adds the controls to the screen, each rising from below and arriving a tenth of a
// second after the one before.
void AddRisingControls(CGuiState& screen, std::initializer_list<CGuiControl*> controls);
