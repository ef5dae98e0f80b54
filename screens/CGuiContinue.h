#pragma once
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// Asks whether to continue the current player's saved game, to throw it away for a
// new game, or to go back to the main menu.
class CGuiContinue : public CGuiState {
public:
    static constexpr int CMD_CONTINUE_GAME = 1;
    static constexpr int CMD_NEW_GAME = 2;

    const char* GetName() override { return "CGuiContinue"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    const CGuiText& Line(int i) const { return txtLines[i]; }
    const CGuiTextButton& GoBackButton() const { return btnGoBack; }

private:
    CPlayField playField;
    CGuiText txtLines[4];
    CGuiText txtQuestion;
    CGuiTextButton btnContinue;
    CGuiTextButton btnNewGame;
    CGuiTextButton btnGoBack;
};
