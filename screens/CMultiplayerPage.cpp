/*
 * Lays out the shared multiplayer page and handles its two working commands. The ids given to the
 * constructor set where Back and Escape lead and what the page records as the last menu.
 * Subclasses may take a command first and pass the rest to OnMessage here.
 */
#include "screens/CMultiplayerPage.h"

#include "game/data/CLanguage.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"
#include "screens/MenuLayout.h"

bool CMultiplayerPage::Init()
{
    // Recording this page's own id lets the player screen return here after a choice.
    SetUpMenuScreen(playField, {.bResetContinue = true, .bPlayMusic = true, .iLastMenuState = iOwnState});

    PlaceMenuLogo(imgLogo);

    // Each choice under the one before, its description in small letters just below it.
    struct Choice {
        CGuiTextButton* button;
        CGuiText* info;
        int text;
        int infoText;
        int dy;
        int command;
    };
    const Choice choices[] = {
        {&btnHost, &txtHostInfo, TXT_HOST_SERVER, TXT_HOST_SERVER_INFO, 70, STATE_MULTIPLAYER_HOST},
        {&btnJoin, &txtJoinInfo, TXT_JOIN_SERVER, TXT_JOIN_SERVER_INFO, 60, STATE_MULTIPLAYER_JOIN},
    };
    const CGuiControl* previous = &imgLogo;
    for (const Choice& choice : choices) {
        choice.button->CopyStyle(*previous);
        choice.button->SetText(Language.GetText(choice.text));
        choice.button->MoveBy(0, choice.dy);
        choice.button->SetCommand(choice.command);
        choice.info->CopyStyle(*choice.button);
        choice.info->SetText(Language.GetText(choice.infoText));
        choice.info->MoveBy(0, 30);
        choice.info->SetCharSize(16, 16);
        // Follows the button, not its description, so the next choice keeps the large letters and
        // dy counts from button to button. Below the logo, Host is at 70 and Join at 130, with
        // descriptions at 100 and 160.
        previous = choice.button;
    }

    // Copied from the Join button, which puts Back at 130 + 60 = 190.
    btnBack.CopyStyle(btnJoin);
    btnBack.SetText(Language.GetText(TXT_GO_BACK));
    btnBack.MoveBy(0, 60);
    btnBack.SetCommand(iBackCommand);

    PlaceCurrentPlayer(txtCurrentPlayer, btnPlayerName, btnBack);
    AddRisingControls(*this, {&imgLogo, &btnHost, &txtHostInfo, &btnJoin, &txtJoinInfo, &btnBack, &txtCurrentPlayer,
                              &btnPlayerName});
    return true;
}

void CMultiplayerPage::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}

void CMultiplayerPage::OnMessage(int id, intptr_t)
{
    // The host and join commands match neither test, so they do nothing unless a subclass takes
    // them.
    if (id == STATE_PLAYER || id == iBackCommand)
        ShowOnOverlay(id);
}

bool CMultiplayerPage::OnEscape()
{
    ShowOnMain(iBackCommand);
    return true;
}
