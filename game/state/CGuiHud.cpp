/*
 * Lays out the in-game display in Init and afterwards changes it by messages and elapsed time.
 * OnMessage refreshes the labels and starts the blinking, OnUpdate advances the blink and notice
 * timers, and DrawHud paints the parts that are not controls from the state those two leave
 * behind. The player's bExtraLife flag is the hand-over from the game: it is raised there and
 * cleared here once the notice has begun.
 */
#include "game/state/CGuiHud.h"

#include <string>

#include "engine/gfx/CGfxOGL.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

constexpr float kAtlas = 256.0f;  // atlas pixels per texture unit
constexpr int kIcon = 32;

constexpr int kTipX = 583;
constexpr int kTipY = 50;
constexpr int kTipSecondLineY = 70;
constexpr int kTipSize = 22;
constexpr int kNoticeSize = 32;
constexpr float kNoticeX = 320.0f;
constexpr float kNoticeY = 334.0f;

void SetUpIcon(CGuiImageButton& button, int x, int y, int command, int cellX, int cellY)
{
    button.SetPosition(x, y);
    button.AlignLeft();
    CSprite& picture = button.Picture();
    // Atlas pixels become texture coordinates by dividing by 256: the exit icon at (128, 64) spans
    // 0.5 to 0.625 across and 0.25 to 0.375 down.
    picture.CreateFromTexture(TexpackFace, kIcon, kIcon, cellX / kAtlas, cellY / kAtlas, (cellX + kIcon) / kAtlas,
                              (cellY + kIcon) / kAtlas);
    picture.SetBlend(true);
    // Two frames lie side by side, so the 32 pixels to the right of each icon belong to it too.
    picture.SetFrameGrid(2, 1, kIcon / kAtlas, kIcon / kAtlas);
    button.SetCommand(command);
    button.SetSize(kIcon, kIcon);
}

}  // namespace

bool CGuiHud::Init()
{
    bBlinking = 0;
    bBlinkPhase = 1;
    fBlinkTime = 0.0f;
    iBlinkCount = 0;
    // Zero or less means that no notice is showing.
    fNoticeTime = -1.0f;

    SetUpIcon(btnExit, 600, 5, CMD_EXIT, 128, 64);
    SetUpIcon(btnMainMenu, 568, 5, STATE_MAINMENU, 64, 64);
    SetUpIcon(btnPause, 536, 5, CMD_PAUSE, 0, 64);

    txtLevel.SetFont(&MainFont);
    txtLevel.SetCharSize(24, 24);
    txtLevel.SetHoverColor(1.0f, 1.0f, 1.0f, 1.0f);
    txtLevel.SetPosition(583, 425);
    txtLevel.SetText("");
    txtLevel.AlignCenter();

    txtName.CopyStyle(txtLevel);
    txtName.SetPosition(58, 425);
    txtName.SetText(CurrentPlayer ? CurrentPlayer->GetName() : "");
    // Smaller until it fits; at size 1 it stops (-1 would mean the font's own size).
    for (int size = 24; txtName.GetTextWidth() > NAME_MAX_WIDTH && size > 1;) {
        --size;
        txtName.SetCharSize(size, size);
    }

    txtTimes.CopyStyle(txtLevel);
    txtTimes.SetCharSize(32, 32);
    txtTimes.AlignLeft();
    txtTimes.SetPosition(53, 4);
    txtTimes.SetText("x");

    txtLives.CopyStyle(txtTimes);
    txtLives.MoveBy(21, 0);
    txtLives.SetNumber(0);

    AddControl(&btnExit);
    AddControl(&btnMainMenu);
    AddControl(&btnPause);
    AddControl(&txtLevel);
    AddControl(&txtName);
    AddControl(&txtTimes);
    AddControl(&txtLives);

    sprLives.CreateFromTexture(TexpackFace, kIcon, kIcon, 0.0f, 128 / kAtlas, kIcon / kAtlas, (128 + kIcon) / kAtlas);
    sprLives.SetPosition(34, 22);
    sprLives.SetCentered();
    sprLives.SetBlend(true);
    return true;
}

void CGuiHud::SetLevelText()
{
    std::string text = Language.GetText(TXT_HUD_LEVEL);
    text += std::to_string(CurrentLevel);
    txtLevel.SetText(text.c_str());
}

void CGuiHud::ShowLives()
{
    txtLives.SetNumber(CurrentPlayer ? CurrentPlayer->iLives : 0);
}

// Switches only the two text controls; the lives icon is no control and follows bBlinkPhase in
// DrawHud.
void CGuiHud::SetLivesShown(bool shown)
{
    txtTimes.bVisible = shown ? 1 : 0;
    txtLives.bVisible = shown ? 1 : 0;
}

void CGuiHud::OnMessage(int id, intptr_t param)
{
    switch (id) {
    case MSG_LEVEL_STARTED:
        ShowLives();
        SetLevelText();
        break;
    case MSG_LIFE_LOST:
        ShowLives();
        // Blinking starts in the hidden phase with fresh counters, so losing another life during a
        // blink begins the whole sequence again.
        bBlinking = 1;
        bBlinkPhase = 0;
        fBlinkTime = 0.0f;
        iBlinkCount = 0;
        SetLivesShown(false);
        break;
    case STATE_EDITOR:
        ShowOnMain(STATE_EDITOR);
        break;
    default:
        break;
    }
    CGuiState::OnMessage(id, param);
}

void CGuiHud::OnUpdate(float dt)
{
    if (bBlinking) {
        fBlinkTime += dt;
        if (fBlinkTime > BLINK_PERIOD) {
            // Subtracting the period instead of zeroing keeps the excess: 0.41 seconds leaves
            // about 0.01 for the next flip, so the rhythm does not drift with the frame rate.
            fBlinkTime -= BLINK_PERIOD;
            bBlinkPhase = bBlinkPhase ? 0 : 1;
            SetLivesShown(bBlinkPhase != 0);
            // The 11th flip ends the blinking after about 4.4 seconds. As it began hidden, odd
            // flips show the display, so bBlinkPhase also ends at 1.
            if (++iBlinkCount > BLINK_FLIPS) {
                bBlinking = 0;
                SetLivesShown(true);
            }
        }
    }
    // Clearing the flag makes the sound play once per grant. A grant during a running notice sets
    // its time back to the full 3 seconds.
    if (CurrentPlayer && CurrentPlayer->bExtraLife) {
        ShowLives();
        SFX_EXTRA_LIFE.Play();
        fNoticeTime = NOTICE_TIME;
        CurrentPlayer->bExtraLife = 0;
    }
    if (fNoticeTime > 0.0f)
        fNoticeTime -= dt;
}

void CGuiHud::DrawHud()
{
    if (!bBlinking || bBlinkPhase)
        sprLives.Draw();

    if (fNoticeTime > 0.0f) {
        CGfxOGL* gfx = CGfxOGL::Instance();
        // The notice is opaque until its last second and then fades, with the remaining time as
        // alpha: 0.3 seconds left gives 0.3.
        gfx->Color4f(1.0f, 1.0f, 0.0f, fNoticeTime < 1.0f ? fNoticeTime : 1.0f);
        MainFont.SetCharSize(kNoticeSize, kNoticeSize);
        MainFont.DrawTextCentered(Language.GetText(TXT_EXTRA_LIFE), kNoticeX, kNoticeY);
        // Back to opaque white, or the tooltip below would take on the notice's yellow and its
        // fading.
        gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    MainFont.SetCharSize(kTipSize, kTipSize);
    // Hovering is decided by comparing addresses, so a null pointer or another control matches no
    // branch and draws no tip.
    const CGuiControl* hovered = GetHoveredControl();
    if (hovered == &btnPause) {
        MainFont.DrawTextCentered(Language.GetText(TXT_TIP_PAUSE), kTipX, kTipY);
    } else if (hovered == &btnMainMenu) {
        MainFont.DrawTextCentered(Language.GetText(TXT_TIP_MAIN_MENU_1), kTipX, kTipY);
        MainFont.DrawTextCentered(Language.GetText(TXT_TIP_MAIN_MENU_2), kTipX, kTipSecondLineY);
    } else if (hovered == &btnExit) {
        MainFont.DrawTextCentered(Language.GetText(TXT_TIP_EXIT), kTipX, kTipY);
    }
}
