/*
 * Shows the engine's current volumes on two sliders and passes changes back to it. Init places
 * each caption and slider below the control before it, and BuildSlider assembles the track from
 * three pictures. When a slider's command arrives, OnMessage reads the value from the slider
 * itself, not from the message parameter. Deinit saves the settings, so Back and Escape need no
 * saving of their own.
 */
#include "screens/CGuiOptions.h"

#include <cmath>

#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/state/GameResources.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"

namespace {

constexpr float kAtlasSize = 256.0f;
// Width of the whole track in pixels, both end pieces included.
constexpr int kTrackWidth = 250;

// One picture of the slider: its drawn size and the atlas cell of frame 0 in pixels.
// The frame grid steps by one cell, so frame 1 (the hovered look) is the next cell
// down (one column, two rows) or to the right (two columns, one row).
void CutPicture(CSprite& sprite, float w, float h, float x0, float y0, float x1, float y1, int columns, int rows)
{
    // Pixel corners become texture coordinates from 0 to 1: the left end's corner (192, 96) gives
    // 0.75 and 0.375.
    sprite.CreateFromTexture(TexpackFace, w, h, x0 / kAtlasSize, y0 / kAtlasSize, x1 / kAtlasSize, y1 / kAtlasSize);
    sprite.SetBlend(true);
    // The step equals the cell's own size, so the second frame must touch the first in the atlas.
    // The left end's second frame starts at y 96 + 32 = 128, the knob's at x 32 + 15 = 47.
    sprite.SetFrameGrid(columns, rows, (x1 - x0) / kAtlasSize, (y1 - y0) / kAtlasSize);
}

int RoundedValue(const CGuiSlider& slider)
{
    // A plain cast would cut the fraction off: 99.6 must give 100, not 99.
    return static_cast<int>(std::lround(slider.fValue));
}

}  // namespace

// The slider needs its position, alignment and value before this call, because the pieces and the
// knob are placed from them once.
void CGuiOptions::BuildSlider(CGuiSlider* slider)
{
    CSprite& left = slider->LeftEnd();
    CSprite& middle = slider->Middle();
    CSprite& right = slider->RightEnd();
    // The three track cells lie side by side in the atlas, meeting at x 202 and 246.
    CutPicture(left, 10, 32, 192, 96, 202, 128, 1, 2);
    CutPicture(middle, 32, 32, 202, 96, 246, 128, 1, 2);
    CutPicture(right, 10, 32, 246, 96, 256, 128, 1, 2);
    CutPicture(slider->Knob(), 24, 24, 32, 128, 47, 143, 2, 1);
    // Half of what the track's height has over the knob's, (32 - 24) / 2 = 4, which centres the
    // knob vertically.
    slider->SetKnobOffsetY(4.0f);

    // The middle piece is stretched to fill what the ends leave: 250 - 10 - 10 = 230.
    middle.SetSize(static_cast<float>(kTrackWidth) - left.GetWidth() - right.GetWidth(), middle.GetHeight());
    const float width = left.GetWidth() + middle.GetWidth() + right.GetWidth();
    slider->SetSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(middle.GetHeight())));

    const int trackWidth = slider->GetWidth();
    int start = slider->GetX();
    // For a centred slider x is the middle, so the track starts half its width to the left. At x
    // 320 that is 320 - 125 = 195, and the pieces then start at 195, 205 and 435.
    if (slider->IsCentered()) {
        start -= trackWidth / 2;
        slider->SetTextOffset(trackWidth / 2, 0);
    }
    // A slider placed by its right edge would start at x - width; this screen has none.
    const float y = static_cast<float>(slider->GetY());
    const int leftWidth = static_cast<int>(left.GetWidth());
    const int middleWidth = static_cast<int>(middle.GetWidth());
    left.SetPosition(static_cast<float>(start), y);
    middle.SetPosition(static_cast<float>(start + leftWidth), y);
    right.SetPosition(static_cast<float>(start + leftWidth + middleWidth), y);
    // Comes last, once the track has its final size and place.
    slider->PlaceKnob();
}

void CGuiOptions::PlaceVolume(CGuiText& caption, CGuiSlider& slider, const CGuiControl& above, int dy, int text,
                              int volume, int command)
{
    caption.CopyStyle(above);
    caption.SetText(Language.GetText(text));
    caption.MoveBy(0, dy);

    slider.CopyStyle(caption);
    slider.SetText("");
    slider.MoveBy(0, 40);
    // The value goes in before BuildSlider, which ends by placing the knob.
    slider.fValue = static_cast<float>(volume);
    BuildSlider(&slider);
    slider.SetCommand(command);
}

bool CGuiOptions::Init()
{
    SetUpMenuScreen(playField, {.bResetLevelChoice = true, .bClipCursor = true});
    CSoundBass* sound = CSoundBass::Instance();

    txtTitle.SetFont(&MainFont);
    txtTitle.SetHoverColor(1.0f, 1.0f, 0.0f, 1.0f);
    txtTitle.SetText(Language.GetText(TXT_OPTIONS));
    txtTitle.SetPosition(320, 50);
    txtTitle.AlignCenter();

    // The sound slider must be placed first, as the music caption hangs from it. From the title at
    // y 50, the captions land at 110 and 190 and the sliders at 150 and 230.
    PlaceVolume(txtSound, sldSound, txtTitle, 60, TXT_SOUND_VOLUME, sound->Sfx_GetVolume(), CMD_SOUND_VOLUME);
    PlaceVolume(txtMusic, sldMusic, sldSound, 40, TXT_MUSIC_VOLUME, sound->Mod_GetVolume(), CMD_MUSIC_VOLUME);

    btnBack.CopyStyle(txtTitle);
    btnBack.SetText(Language.GetText(TXT_GO_BACK));
    btnBack.SetPosition(320, 395);
    btnBack.SetCommand(STATE_MAINMENU);

    AddControl(&txtTitle)->SlideIn(0.0f, -500.0f, 0.6f);
    AddControl(&txtSound)->SlideIn(-400.0f, 0.0f, 0.4f);
    AddControl(&sldSound)->SlideIn(-400.0f, 0.0f, 0.4f);
    AddControl(&txtMusic)->SlideIn(400.0f, 0.0f, 0.4f);
    AddControl(&sldMusic)->SlideIn(400.0f, 0.0f, 0.4f);
    AddControl(&btnBack)->SlideIn(0.0f, 500.0f, 0.6f);
    return true;
}

void CGuiOptions::Deinit()
{
    CSoundBass::Instance()->File_SaveConfig();
}

void CGuiOptions::OnMessage(int id, intptr_t)
{
    if (HandleGlobalCommand(id))
        return;
    CSoundBass* sound = CSoundBass::Instance();
    if (id == CMD_SOUND_VOLUME)
        sound->Sfx_SetVolume(RoundedValue(sldSound));
    else if (id == CMD_MUSIC_VOLUME)
        sound->Mod_SetVolume(RoundedValue(sldMusic));
    else if (id == STATE_MAINMENU)
        GoToMainMenu();
}

bool CGuiOptions::OnEscape()
{
    GoToMainMenu();
    return true;
}

void CGuiOptions::RenderBackground()
{
    RenderPlayFieldBackground(playField);
}
