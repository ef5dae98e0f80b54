#include "game/field/CPlayField.h"

// The field's part of the saved game.
void CPlayField::SaveState(CFile*) {}
void CPlayField::LoadState(CFile*) {}
