/*
 * Builds a column of difficulty buttons from one table and turns a click into a new game. Init
 * places each control relative to the one before it, then adds them all with slide-in motions. A
 * button's command is its difficulty id, so OnMessage can pass the id straight to SetDifficulty.
 * Back and Escape share one way out, to the main menu.
 */
#include "screens/CGuiLod.h"

#include "game/data/CLanguage.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

struct Choice {
    int text;
    int info;
    float slide;  // choices 3 and 5 come in from the right; every description from the left
};
// Row i supplies button i, whose command is DIFFICULTY_CHILD_MODE + i, so the rows must stay in
// the order of the difficulty ids. A row left out would still compile: C++ fills the rest of the
// array with zeros.
const Choice kChoiceRows[CGuiLod::kChoices] = {
    {TXT_CHILD_MODE, TXT_CHILD_MODE_INFO, -400.0f},
    {TXT_EASY, TXT_EASY_INFO, -400.0f},
    {TXT_NORMAL, TXT_NORMAL_INFO, 400.0f},
    {TXT_HARD, TXT_HARD_INFO, -400.0f},
    {TXT_NORMAL_MODE, TXT_NORMAL_MODE_INFO, 400.0f},
};

}  // namespace

bool CGuiLod::Init()
{
    SetUpMenuScreen(playField, {.bResetLevelChoice = true, .bClipCursor = true, .bResetContinue = true});

    txtTitle.SetFont(&MainFont);
    txtTitle.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    txtTitle.SetText(Language.GetText(TXT_CHOOSE_DIFFICULTY));
    txtTitle.SetPosition(320, 30);
    txtTitle.AlignCenter();
    txtTitle.SetColor(1.0f, 1.0f, 0.5f, 1.0f);

    // Each button starts from the one above, so one style change to the first reaches all five.
    // The title is at y 30, which puts the choices at 75, 130, 185, 240 and 295.
    for (int i = 0; i < kChoices; ++i) {
        CGuiTextButton& choice = btnChoices[i];
        if (i == 0) {
            choice.CopyStyle(txtTitle);
            choice.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        } else {
            choice.CopyStyle(btnChoices[i - 1]);
        }
        choice.SetText(Language.GetText(kChoiceRows[i].text));
        choice.MoveBy(0, i == 0 ? 45 : 55);
        choice.SetCommand(DIFFICULTY_CHILD_MODE + i);
    }
    // The descriptions need button 0 already placed. They start at 75 + 30 = 105 and keep the same
    // step of 55, so each stays 30 below its button.
    for (int i = 0; i < kChoices; ++i) {
        CGuiText& info = txtInfo[i];
        if (i == 0) {
            info.CopyStyle(btnChoices[0]);
            info.MoveBy(0, 30);
            info.SetCharSize(16, 16);
            info.SetColor(1.0f, 1.0f, 1.0f, 0.4f);
        } else {
            info.CopyStyle(txtInfo[i - 1]);
            info.MoveBy(0, 55);
        }
        info.SetText(Language.GetText(kChoiceRows[i].info));
    }

    btnBack.CopyStyle(btnChoices[kChoices - 1]);
    btnBack.SetText(Language.GetText(TXT_GO_BACK));
    btnBack.SetPosition(320, 395);
    btnBack.SetCommand(CMD_EXIT);

    AddControl(&txtTitle)->SlideIn(0.0f, -200.0f, 0.6f);
    for (int i = 0; i < kChoices; ++i)
        AddControl(&btnChoices[i])->SlideIn(kChoiceRows[i].slide, 0.0f, 0.3f + 0.05f * static_cast<float>(i));
    for (int i = 0; i < kChoices; ++i)
        AddControl(&txtInfo[i])->SlideIn(-400.0f, 0.0f, 0.3f + 0.05f * static_cast<float>(i));
    AddControl(&btnBack)->SlideIn(0.0f, 200.0f, 0.6f);
    return true;
}

void CGuiLod::OnMessage(int id, intptr_t)
{
    // Only the five choices name a difficulty; any other id below 6 is none.
    if (id >= DIFFICULTY_CHILD_MODE && id <= DIFFICULTY_NORMAL_MODE) {
        // The difficulty is set first because StartNewGame is not given it.
        SetDifficulty(id);
        StartNewGame();
    } else if (id == CMD_EXIT) {
        OnEscape();
    }
}

bool CGuiLod::OnEscape()
{
    ShowOnMain(STATE_MAINMENU);
    return true;
}

void CGuiLod::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
