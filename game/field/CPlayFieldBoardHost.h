#pragma once
#include "game/field/CBoardHost.h"

class CPlayField;

// Hands the ball board's requests (power-up sounds, the combo text, the floating
// texts) to the play field that owns both.
class CPlayFieldBoardHost final : public CBoardHost {
public:
    explicit CPlayFieldBoardHost(CPlayField& field) : field(field) {}

    void PlayPowerupSound(int type) override;
    void ShowCombo(float x, float y) override;
    CFloatingTextList* FloatingTexts() override;

private:
    CPlayField& field;
};
