#pragma once
#include <string>

#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/field/CPlayField.h"

// Asks a new player's name: up to 12 typed characters with a blinking caret; OK (or
// Enter) makes the profile, Cancel goes back to the main menu.
class CGuiEnterName : public CGuiState {
public:
    static constexpr int kMaxNameLength = 12;

    const char* GetName() override { return "CGuiEnterName"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void OnChar(int ch) override;
    void OnUpdate(float dt) override;
    void RenderBackground() override;
    void RenderForeground() override;

    void HandleChar(int ch);
    void RefreshName();

    const std::string& TypedName() const { return sName; }
    int NameWidth() const { return iNameWidth; }
    float CaretTimer() const { return fCaretTimer; }
    const CGuiTextButton& OkButton() const { return btnOk; }
    const CGuiTextButton& CancelButton() const { return btnCancel; }
    const CGuiText& NameLabel() const { return txtName; }

private:
    CPlayField playField;
    CGuiTextButton btnOk;
    CGuiTextButton btnCancel;
    CGuiText txtTitle;
    CGuiText txtName;
    float fCaretTimer = 0.0f;
    std::string sName;
    int32_t iNameWidth = 0;
    // Set by the first accepted OK: the screen lives on to the end of the frame, and a
    // repeated Enter or a click on OK in that time must not make a second profile.
    bool bAccepted = false;
};
