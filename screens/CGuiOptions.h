#pragma once
#include "engine/gui/CGuiSlider.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// Two sliders for the sound-effect and music volumes, applied at once and written to
// "sound.cfg" when the screen is left.
class CGuiOptions : public CGuiState {
public:
    const char* GetName() override { return "CGuiOptions"; }
    bool Init() override;
    void Deinit() override;
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    // Cuts the track and knob pictures from the shared atlas and places them.
    void BuildSlider(CGuiSlider* slider);
    // A volume's caption `dy` below `above`, and its slider below the caption.
    void PlaceVolume(CGuiText& caption, CGuiSlider& slider, const CGuiControl& above, int dy, int text, int volume,
                     int command);

    CGuiSlider& SoundSlider() { return sldSound; }
    CGuiSlider& MusicSlider() { return sldMusic; }

private:
    CPlayField playField;
    CGuiText txtTitle;
    CGuiText txtSound;
    CGuiText txtMusic;
    CGuiTextButton btnBack;
    CGuiSlider sldSound;
    CGuiSlider sldMusic;
};
