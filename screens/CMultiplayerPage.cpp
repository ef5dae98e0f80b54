#include "screens/CMultiplayerPage.h"

#include "game/data/CLanguage.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"
#include "screens/GameResources.h"
#include "screens/MenuLayout.h"
#include "screens/ScreenSwitching.h"

bool CMultiplayerPage::Init()
{
    SetUpMenuScreen(playField, {.bResetContinue = true, .bPlayMusic = true, .iLastMenuState = iOwnState});

    imgLogo.SetFont(&MainFont);
    imgLogo.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    imgLogo.LoadImage("logga");
    imgLogo.Picture().SetBlend(true);
    imgLogo.SetPosition(320, 40);
    imgLogo.AlignCenter();

    btnHost.CopyStyle(imgLogo);
    btnHost.SetText(Language.GetText(TXT_HOST_SERVER));
    btnHost.MoveBy(0, 70);
    btnHost.SetCommand(STATE_MULTIPLAYER_HOST);

    txtHostInfo.CopyStyle(btnHost);
    txtHostInfo.SetText(Language.GetText(TXT_HOST_SERVER_INFO));
    txtHostInfo.MoveBy(0, 30);
    txtHostInfo.SetCharSize(16, 16);

    btnJoin.CopyStyle(btnHost);
    btnJoin.SetText(Language.GetText(TXT_JOIN_SERVER));
    btnJoin.MoveBy(0, 60);
    btnJoin.SetCommand(STATE_MULTIPLAYER_JOIN);

    txtJoinInfo.CopyStyle(btnJoin);
    txtJoinInfo.SetText(Language.GetText(TXT_JOIN_SERVER_INFO));
    txtJoinInfo.MoveBy(0, 30);
    txtJoinInfo.SetCharSize(16, 16);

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
    if (id == STATE_PLAYER || id == iBackCommand)
        ShowOnOverlay(id);
}

bool CMultiplayerPage::OnEscape()
{
    ShowOnMain(iBackCommand);
    return true;
}
