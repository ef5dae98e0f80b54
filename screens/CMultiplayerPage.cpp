#include "screens/CMultiplayerPage.h"

#include "engine/core/CEngine.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"
#include "screens/GameResources.h"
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

    txtCurrentPlayer.CopyStyle(btnBack);
    txtCurrentPlayer.SetText(Language.GetText(TXT_CURRENT_PLAYER));
    txtCurrentPlayer.SetPosition(320, 380);
    txtCurrentPlayer.SetCharSize(16, 16);

    btnPlayerName.CopyStyle(btnBack);
    btnPlayerName.SetText(CurrentPlayer ? CurrentPlayer->GetName() : "");
    btnPlayerName.SetColor(1.0f, 1.0f, 0.5f, 1.0f);
    btnPlayerName.SetPosition(320, 400);
    btnPlayerName.SetCharSize(-1, -1);
    btnPlayerName.SetCommand(STATE_PLAYER);

    CGuiControl* rising[] = {&imgLogo, &btnHost, &txtHostInfo, &btnJoin, &txtJoinInfo, &btnBack, &txtCurrentPlayer,
                             &btnPlayerName};
    float duration = 0.1f;
    for (CGuiControl* control : rising) {
        AddControl(control)->SlideIn(0.0f, 500.0f, duration);
        duration += 0.1f;
    }
    return true;
}

void CMultiplayerPage::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}

void CMultiplayerPage::ShowOnOverlay(int overlay)
{
    CEngine* engine = CEngine::Instance();
    engine->SetOverlayState(overlay);
    engine->SetMainState(STATE_NONE);
}

void CMultiplayerPage::ShowOnMain(int main)
{
    CEngine* engine = CEngine::Instance();
    engine->SetOverlayState(STATE_NONE);
    engine->SetMainState(main);
}
