/*
 * Lets the player type a name and makes a profile from it. Characters go through OnChar to
 * HandleChar, which edits sName and has RefreshName update the label and the measured width that
 * places the caret. Enter and the OK button meet in OnMessage, where the profile is created and
 * saved before the main menu is shown. Whether any players exist decides if Cancel is offered and
 * where Escape leads.
 */
#include "screens/CGuiEnterName.h"

#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {
constexpr int kNameY = 160;
}  // namespace

bool CGuiEnterName::Init()
{
    sName.clear();
    iNameWidth = 0;
    fCaretTimer = 0.0f;
    bAccepted = false;
    SetUpMenuScreen(playField, {});

    txtTitle.SetFont(&MainFont);
    txtTitle.SetPosition(320, 80);
    txtTitle.SetText(Language.GetText(TXT_ENTER_PLAYER_NAME));
    txtTitle.AlignCenter();
    AddControl(&txtTitle)->SlideIn(0.0f, -150.0f, 0.3f);

    // The copy carries the title's slide-in along.
    txtName.CopyStyle(txtTitle);
    txtName.SetText("");
    // The copy starts at the title's y of 80, so this puts it at kNameY, where the caret is drawn
    // too.
    txtName.MoveBy(0, kNameY - 80);
    AddControl(&txtName);

    const bool havePlayers = !Players.empty();
    if (havePlayers) {
        btnCancel.CopyStyle(txtTitle);
        btnCancel.SetText(Language.GetText(TXT_CANCEL));
        btnCancel.SetPosition(240, 395);
        btnCancel.SetCommand(CMD_EXIT);
        btnCancel.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
        AddControl(&btnCancel)->SlideIn(0.0f, 200.0f, 0.4f);
    }

    btnOk.CopyStyle(txtTitle);
    btnOk.SetText(Language.GetText(TXT_OK));
    // OK shares the row with Cancel at 240, or takes the centre when it stands alone.
    btnOk.SetPosition(havePlayers ? 400 : 320, 395);
    btnOk.SetCommand(CMD_OK);
    btnOk.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    AddControl(&btnOk)->SlideIn(0.0f, 200.0f, 0.6f);

    // No row of the highscore table has rank -1, so none will be highlighted.
    NewHighscoreRank = -1;
    return true;
}

void CGuiEnterName::OnChar(int ch)
{
    HandleChar(ch);
}

void CGuiEnterName::HandleChar(int ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    // Quotes are dropped before anything else and never become part of a name.
    if (c == '\'' || c == '"')
        return;
    if (static_cast<int>(sName.size()) < kMaxNameLength && c >= 32)
        sName.push_back(static_cast<char>(c));
    // Stops here on an empty name: backspace would pop from an empty string, and Enter has nothing
    // to accept.
    if (sName.empty()) {
        RefreshName();
        return;
    }
    // Backspace and Enter are below 32, so the append above has not stored them.
    if (c == 8)
        sName.pop_back();
    else if (c == 13)
        OnMessage(CMD_OK, 0);
    RefreshName();
}

void CGuiEnterName::RefreshName()
{
    MainFont.ResetCharSize();  // the label is drawn at the font's own size
    iNameWidth = MainFont.GetTextWidth(sName.c_str());
    txtName.SetText(sName.c_str());
}

void CGuiEnterName::OnMessage(int id, intptr_t param)
{
    if (id == CMD_EXIT) {
        ShowOnMain(STATE_MAINMENU);
    } else if (id == CMD_OK && !sName.empty() && !bAccepted) {
        // Set before the profile is made, so any further OK falls through to the base class.
        bAccepted = true;
        CreateProfile(sName.c_str());
        SaveProfiles();
        ShowOnMain(STATE_MAINMENU);
    }
    CGuiState::OnMessage(id, param);
}

bool CGuiEnterName::OnEscape()
{
    if (!Players.empty())
        ShowOnMain(STATE_PLAYER);
    else
        QuitGame();
    return true;
}

void CGuiEnterName::OnUpdate(float dt)
{
    fCaretTimer += dt;
    // Takes off one second instead of resetting to zero, so the blink keeps its rhythm: 1.02
    // becomes 0.02.
    if (fCaretTimer > 1.0f)
        fCaretTimer -= 1.0f;
}

void CGuiEnterName::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}

void CGuiEnterName::RenderForeground()
{
    if (fCaretTimer < 0.5f) {
        MainFont.ResetCharSize();
        // The name is centred on 320, so its right end is half its width further: a width of 100
        // puts the caret at 370.
        MainFont.DrawText("|", static_cast<float>(320 + iNameWidth / 2), static_cast<float>(kNameY));
    }
}
