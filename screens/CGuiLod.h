#pragma once
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// The five difficulties, each with a line of description; a choice starts a new game
// at that difficulty. Nothing in the game leads here: Play takes the difficulty from
// the player's child-mode switch.
class CGuiLod : public CGuiState {
public:
    static constexpr int kChoices = 5;

    const char* GetName() override { return "CGuiLod"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    const CGuiTextButton& Choice(int i) const { return btnChoices[i]; }
    const CGuiText& Description(int i) const { return txtInfo[i]; }

private:
    CPlayField playField;
    CGuiText txtTitle;
    CGuiTextButton btnChoices[kChoices];
    CGuiText txtInfo[kChoices];
    CGuiTextButton btnBack;
};
