/*
 * Builds a list of buttons whose command is the player's index, and makes the clicked one current.
 * Init hangs each button below the last, and OnMessage uses the index to look the player up in
 * Players. Leaving by a choice or Escape goes to LastMenuState, the menu page that recorded itself
 * there.
 */
#include "screens/CGuiPlayer.h"

#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

bool CGuiPlayer::Init()
{
    SetUpMenuScreen(playField, {.bResetLevelChoice = true, .bClipCursor = true, .bResetContinue = true});

    txtTitle.SetFont(&MainFont);
    txtTitle.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    txtTitle.SetText(Language.GetText(TXT_SELECT_PLAYER));
    txtTitle.SetPosition(320, 40);
    txtTitle.AlignCenter();
    AddControl(&txtTitle)->SlideIn(0.0f, -100.0f, 0.2f);

    const CGuiControl* previous = &txtTitle;
    float duration = 0.2f;
    int shown = 0;
    // Stops at nine or at the last player, whichever comes first. Rows run from y 72 to at most 40
    // + 9 * 32 = 328, clear of the buttons at 395. Even rows enter from the left, odd ones from
    // the right, each 0.05 later than the one before.
    for (; shown < kMaxShown && shown < static_cast<int>(Players.size()); ++shown) {
        CGuiTextButton& button = btnPlayers[shown];
        button.CopyStyle(*previous);
        button.SetText(Players[static_cast<size_t>(shown)]->GetName());
        button.MoveBy(0, 32);
        button.SetCommand(shown);
        AddControl(&button)->SlideIn(shown % 2 == 0 ? -400.0f : 400.0f, 0.0f, duration);
        duration += 0.05f;
        previous = &button;
    }

    // With no players, previous is still the title, so the style comes from there.
    btnGoBack.CopyStyle(*previous);
    btnGoBack.SetText(Language.GetText(TXT_GO_BACK));
    btnGoBack.SetPosition(240, 395);
    btnGoBack.SetCommand(LastMenuState);

    btnAddPlayer.CopyStyle(btnGoBack);
    btnAddPlayer.SetText(Language.GetText(TXT_ADD_PLAYER));
    btnAddPlayer.SetPosition(400, 395);
    btnAddPlayer.SetCommand(STATE_ENTERNAME);

    // A full list gets no Add player button, and Go back moves to the centre instead.
    if (shown < kMaxShown) {
        AddControl(&btnGoBack)->SlideIn(-400.0f, 0.0f, duration);
        AddControl(&btnAddPlayer)->SlideIn(400.0f, 0.0f, duration + 0.1f);
    } else {
        btnGoBack.SetPosition(320, 395);
        AddControl(&btnGoBack)->SlideIn(-400.0f, 0.0f, duration);
    }
    return true;
}

void CGuiPlayer::OnMessage(int id, intptr_t)
{
    if (HandleGlobalCommand(id))
        return;
    if (id >= 0 && id < kMaxShown) {
        // An index with no player behind it is dropped here.
        if (id >= static_cast<int>(Players.size()))
            return;
        // A borrowed pointer: Players keeps ownership, so removing that entry would leave
        // CurrentPlayer dangling.
        CurrentPlayer = Players[static_cast<size_t>(id)].get();
        ShowOnMain(LastMenuState);
    } else if (id == STATE_MAINMENU || id == STATE_MULTIPLAYER || id == STATE_ENTERNAME) {
        ShowOnMain(id);
    }
}

bool CGuiPlayer::OnEscape()
{
    ShowOnMain(LastMenuState);
    return true;
}

void CGuiPlayer::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
