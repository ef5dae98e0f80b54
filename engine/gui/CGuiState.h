#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CEngineState.h"

class CGuiControl;
class CSoundEffect;

// Make every GUI screen that listens inactive (not drawn, deaf to the mouse) and active again.
constexpr int MSG_GUI_HIDE = 30000;
constexpr int MSG_GUI_SHOW = 30001;

// Base of every screen made of controls: finds the control under the cursor once per
// step, plays the hover and click sounds, delivers a click to exactly one control and
// slides the controls in when the screen opens.
class CGuiState : public CEngineState {
public:
    CGuiState() = default;
    ~CGuiState() override = default;

    void OnMessage(int id, intptr_t param) override;
    bool Enter() override;
    void Leave() override;
    void Render() override;
    void Update(float dt) override;

    virtual void RenderBackground() {}
    virtual void RenderForeground() {}
    virtual void OnUpdate(float dt) {}
    virtual bool Init() = 0;
    virtual void Deinit() = 0;

    CGuiControl* AddControl(CGuiControl* control);
    void RemoveControl(CGuiControl* control);
    CGuiControl* GetHoveredControl() const;
    void StartSlideIn() { bSliding = 1; }
    void UpdateSlides(float dt);
    static void SetSounds(CSoundEffect* hover, CSoundEffect* click);

    bool IsActive() const { return bActive != 0; }
    bool IsSliding() const { return bSliding != 0; }
    int GetControlCount() const { return static_cast<int>(vControls.size()); }

protected:
    std::vector<CGuiControl*> vControls;
    int32_t iPrevHovered = -1;
    int32_t iHovered = -1;
    uint8_t bSliding = 1;
    uint8_t bActive = 1;

    static CSoundEffect* s_pHoverSound;
    static CSoundEffect* s_pClickSound;
};
