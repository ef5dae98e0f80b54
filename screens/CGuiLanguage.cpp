/*
 * Asks for the language and stores the choice. Each button's command is the language id itself, so
 * OnMessage can hand it to SetLanguage unchanged before moving on to the start-up state. The
 * configuration is saved in Deinit, and Escape quits the program.
 */
#include "screens/CGuiLanguage.h"

#include "engine/core/CEngine.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

bool CGuiLanguage::Init()
{
    SetUpMenuScreen(playField, {.bResetLevelChoice = true, .bClipCursor = true});

    txtTitle.SetFont(&MainFont);
    txtTitle.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    // Written in both languages, as none has been chosen yet. The escapes are single Latin-1
    // bytes, not UTF-8; each ends where it should because L and K are not hex digits.
    txtTitle.SetText("CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K");
    txtTitle.SetPosition(320, 150);
    txtTitle.AlignCenter();

    btnEnglish.CopyStyle(txtTitle);
    btnEnglish.SetText("ENGLISH");
    // Both buttons start from the title at (320, 150), which puts them at (240, 230) and (400,
    // 230).
    btnEnglish.MoveBy(-80, 80);
    btnEnglish.SetCommand(LANGUAGE_ENGLISH);

    btnSwedish.CopyStyle(txtTitle);
    btnSwedish.SetText("SVENSKA");
    btnSwedish.MoveBy(80, 80);
    btnSwedish.SetCommand(LANGUAGE_SWEDISH);

    // Set last, so the buttons keep the font's own size.
    txtTitle.SetCharSize(24, 24);

    AddControl(&txtTitle)->SlideIn(0.0f, -500.0f, 0.4f);
    AddControl(&btnEnglish)->SlideIn(-500.0f, 0.0f, 0.4f);
    AddControl(&btnSwedish)->SlideIn(500.0f, 0.0f, 0.4f);
    return true;
}

void CGuiLanguage::Deinit()
{
    CSoundBass::Instance()->File_SaveConfig();
}

void CGuiLanguage::OnMessage(int id, intptr_t)
{
    // Only the two buttons choose; any other broadcast is not a language.
    if (id != LANGUAGE_ENGLISH && id != LANGUAGE_SWEDISH)
        return;
    // Set before the switch, so that the next state already finds the chosen language.
    Language.SetLanguage(id);
    ShowOnMain(STATE_STARTUP);
}

bool CGuiLanguage::OnEscape()
{
    CEngine::Instance()->Quit();
    return true;
}

void CGuiLanguage::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
