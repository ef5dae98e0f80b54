#pragma once
#include <cstdint>

#include "engine/gfx/CSprite.h"
#include "engine/gui/CGuiImageButton.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"

// The heads-up display of a running game: pause, main-menu and exit icons with their
// tooltips, the lives display that blinks when a life is lost, the level and player
// labels and the "EXTRA LIFE" notice. CGame owns it as a member and drives it.
class CGuiHud : public CGuiState {
public:
    static constexpr float BLINK_PERIOD = 0.4f;
    static constexpr int BLINK_FLIPS = 10;       // the display flips once more than this
    static constexpr float NOTICE_TIME = 3.0f;
    static constexpr int NAME_MAX_WIDTH = 116;

    void OnMessage(int id, intptr_t param) override;
    const char* GetName() override { return "CGuiHud"; }
    void OnUpdate(float dt) override;
    bool Init() override;
    void Deinit() override {}

    // The lives icon, the extra-life notice and the tooltip of the hovered icon.
    // Leaves MainFont at 22 x 22; the owner resets it.
    void DrawHud();
    // Level label := "LEVEL" and the number of the level played.
    void SetLevelText();

    // Read access for the game and its tests.
    bool IsBlinking() const { return bBlinking != 0; }
    float GetNoticeTime() const { return fNoticeTime; }
    const CGuiImageButton& ExitButton() const { return btnExit; }
    const CGuiImageButton& MainMenuButton() const { return btnMainMenu; }
    const CGuiImageButton& PauseButton() const { return btnPause; }
    const CGuiText& LevelLabel() const { return txtLevel; }
    const CGuiText& NameLabel() const { return txtName; }
    const CGuiText& TimesLabel() const { return txtTimes; }
    const CGuiText& LivesLabel() const { return txtLives; }

private:
    void SetLivesShown(bool shown);
    void ShowLives();

    CGuiImageButton btnExit;
    CGuiImageButton btnMainMenu;
    CGuiImageButton btnPause;
    CGuiText txtLevel;
    CGuiText txtName;
    CGuiText txtTimes;
    CGuiText txtLives;
    CSprite sprLives;
    uint8_t bBlinking = 0;
    uint8_t bBlinkPhase = 1;
    float fBlinkTime = 0.0f;
    int32_t iBlinkCount = 0;
    float fNoticeTime = -1.0f;
};
