#pragma once
#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// The main menu: the logo, seven buttons, the current player's name (a click changes
// player) and a notice line, over the play-field backdrop. Every other menu screen is
// reached from here and returns here.
class CGuiMenu : public CGuiState {
public:
    const char* GetName() override { return "CGuiMenu"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    const CGuiTextButton& HighscoreButton() const { return btnHighscore; }
    const CGuiTextButton& ChildModeButton() const { return btnChildMode; }
    const CGuiTextButton& PlayerNameButton() const { return btnPlayerName; }
    const CGuiText& Notice() const { return txtNotice; }

private:
    void StopMenuMusic();

    CPlayField playField;
    CGuiImage imgLogo;
    CGuiTextButton btnPlay;
    CGuiTextButton btnChangePlayer;
    CGuiTextButton btnHighscore;
    CGuiTextButton btnChildMode;
    CGuiTextButton btnMoreGames;
    CGuiTextButton btnOptions;
    CGuiTextButton btnExit;
    CGuiTextButton btnPlayerName;
    CGuiText txtCurrentPlayer;
    CGuiText txtNotice;
    CGuiText txtNoticeShadow;
};
