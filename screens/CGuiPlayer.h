/*
 * Holds the player list's controls as members, so the pointers Init gives to AddControl last as
 * long as the screen.
 */
#pragma once
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// Lists up to nine players by name; a click makes that player the current one.
class CGuiPlayer : public CGuiState {
public:
    // Sizes the button array and also reserves command ids 0 to 8 for players, so raising it
    // widens that range.
    static constexpr int kMaxShown = 9;

    const char* GetName() override { return "CGuiPlayer"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    // The index is not checked and must be 0 to 8.
    const CGuiTextButton& PlayerButton(int i) const { return btnPlayers[i]; }
    const CGuiTextButton& GoBackButton() const { return btnGoBack; }
    const CGuiTextButton& AddPlayerButton() const { return btnAddPlayer; }

private:
    CPlayField playField;
    CGuiText txtTitle;
    CGuiTextButton btnPlayers[kMaxShown];
    CGuiTextButton btnGoBack;
    CGuiTextButton btnAddPlayer;
};
