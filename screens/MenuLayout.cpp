/*
 * Builds the parts that menu screens share: the logo, the current player's caption and name, and
 * the staggered entrance of the controls. The caller owns the controls; the functions only set
 * them up or add them to the screen.
 */
#include "screens/MenuLayout.h"

#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameResources.h"
#include "game/state/StateIds.h"

void PlaceMenuLogo(CGuiImage& logo)
{
    logo.SetFont(&MainFont);
    logo.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    logo.LoadImage("logga");
    logo.Picture().SetBlend(true);
    logo.SetPosition(320, 40);
    logo.AlignCenter();
}

void PlaceCurrentPlayer(CGuiText& caption, CGuiTextButton& name, const CGuiControl& style)
{
    // The style is copied first, so that the settings below it win over what it brings.
    caption.CopyStyle(style);
    caption.SetText(Language.GetText(TXT_CURRENT_PLAYER));
    caption.SetPosition(320, 380);
    caption.SetCharSize(16, 16);

    name.CopyStyle(style);
    // Without a current player the button stays blank.
    name.SetText(CurrentPlayer ? CurrentPlayer->GetName() : "");
    name.SetColor(1.0f, 1.0f, 0.5f, 1.0f);
    name.SetPosition(320, 400);
    name.SetCharSize(-1, -1);
    name.SetCommand(STATE_PLAYER);
}

void AddRisingControls(CGuiState& screen, std::initializer_list<CGuiControl*> controls)
{
    // The controls share one start offset and differ in duration: three of them take 0.1, 0.2 and
    // 0.3 seconds.
    float duration = 0.1f;
    for (CGuiControl* control : controls) {
        screen.AddControl(control)->SlideIn(0.0f, 500.0f, duration);
        duration += 0.1f;
    }
}
