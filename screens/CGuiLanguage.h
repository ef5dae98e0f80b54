#pragma once
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// The first start's question for the language. No language exists yet, so its texts
// are fixed and bilingual; a choice is stored and the screen after the intro is asked
// for again.
class CGuiLanguage : public CGuiState {
public:
    const char* GetName() override { return "CGuiLanguage"; }
    bool Init() override;
    void Deinit() override;
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void RenderBackground() override;

    const CGuiText& Title() const { return txtTitle; }
    const CGuiTextButton& EnglishButton() const { return btnEnglish; }
    const CGuiTextButton& SwedishButton() const { return btnSwedish; }

private:
    CPlayField playField;
    CGuiText txtTitle;
    CGuiTextButton btnEnglish;
    CGuiTextButton btnSwedish;
};
