#pragma once
#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// The layout the three multiplayer pages share: the logo, Host a server and Join a
// server with their descriptions, a back button and the current player. There is no
// networking: the pages only lead to one another and to the player choice.
class CMultiplayerPage : public CGuiState {
public:
    // The page's own state id and the command of its back button.
    CMultiplayerPage(int ownState, int backCommand) : iOwnState(ownState), iBackCommand(backCommand) {}

    // Every page reports the main menu's class name.
    const char* GetName() override { return "CGuiMenu"; }
    bool Init() override;
    void Deinit() override {}
    void RenderBackground() override;
    // The player name and the back button lead on; Escape goes back.
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;

    const CGuiTextButton& HostButton() const { return btnHost; }
    const CGuiTextButton& JoinButton() const { return btnJoin; }
    const CGuiTextButton& BackButton() const { return btnBack; }
    const CGuiTextButton& PlayerNameButton() const { return btnPlayerName; }

private:
    int iOwnState;
    int iBackCommand;
    CPlayField playField;
    CGuiImage imgLogo;
    CGuiTextButton btnHost;
    CGuiTextButton btnJoin;
    CGuiTextButton btnBack;
    CGuiTextButton btnPlayerName;
    CGuiText txtCurrentPlayer;
    CGuiText txtHostInfo;
    CGuiText txtJoinInfo;
};
