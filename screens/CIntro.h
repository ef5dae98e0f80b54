#pragma once
#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiState.h"

// The first screen: the maker's logo fades in from black, holds, fades out, and the
// screen after the intro is requested. A click or Return, Space or keypad Enter cuts
// the hold short.
class CIntro : public CGuiState {
public:
    static constexpr float kHoldSeconds = 2.0f;

    const char* GetName() override { return "CIntro"; }
    bool Init() override;
    void Deinit() override;
    void OnUpdate(float dt) override;

    const CGuiImage& Logo() const { return imgLogo; }
    float GetFadeLevel() const { return fFadeLevel; }
    bool IsFinished() const { return bFinished; }

private:
    bool SkipPressed() const;

    CGuiImage imgLogo;
    float fHoldTime = 0.0f;
    float fFadeLevel = 0.0f;
    bool bFadingIn = true;
    bool bFadingOut = false;
    bool bFinished = false;
    bool bSkipRequested = false;
};
