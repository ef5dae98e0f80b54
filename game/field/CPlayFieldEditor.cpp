#include "game/field/CPlayField.h"

// Cell editing in the level editor, once per fixed step.
void CPlayField::EditorInput(float) {}
