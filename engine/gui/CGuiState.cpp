/*
 * Runs a screen of controls between Enter, which calls Init, and Leave, which calls Deinit. Each
 * Update advances the slides, finds the control under the cursor, sends enter, leave and click
 * events, and then calls OnUpdate. Hover is kept as an index into vControls, whose order decides
 * both drawing and which control is hit first. The list holds plain pointers and deletes nothing.
 */
#include "engine/gui/CGuiState.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "engine/gui/CGuiControl.h"
#include "engine/sound/CSoundEffect.h"

// Shared by all screens; null means silent.
CSoundEffect* CGuiState::s_pHoverSound = nullptr;
CSoundEffect* CGuiState::s_pClickSound = nullptr;

void CGuiState::SetSounds(CSoundEffect* hover, CSoundEffect* click)
{
    s_pHoverSound = hover;
    s_pClickSound = click;
}

void CGuiState::OnMessage(int id, intptr_t)
{
    if (id == MSG_GUI_HIDE)
        bActive = 0;
    else if (id == MSG_GUI_SHOW)
        bActive = 1;
}

bool CGuiState::Enter()
{
    // A screen entered again starts with nothing hovered, so no stale highlight shows
    // and no leave event goes to a control that was hovered last time.
    iPrevHovered = -1;
    iHovered = -1;
    // Set before Init so the first Update advances the slides Init starts; if none is moving, that
    // Update clears it.
    bSliding = 1;
    return Init();
}

void CGuiState::Leave()
{
    // Deinit runs while the controls are still listed.
    Deinit();
    vControls.clear();
}

CGuiControl* CGuiState::AddControl(CGuiControl* control)
{
    vControls.push_back(control);
    return control;
}

void CGuiState::RemoveControl(CGuiControl* control)
{
    auto it = std::find(vControls.begin(), vControls.end(), control);
    if (it != vControls.end())
        vControls.erase(it);
}

CGuiControl* CGuiState::GetHoveredControl() const
{
    // The index can outlive its control after RemoveControl or Leave, so it is checked against the
    // list.
    if (iHovered < 0 || iHovered >= static_cast<int>(vControls.size()))
        return nullptr;
    return vControls[static_cast<size_t>(iHovered)];
}

void CGuiState::UpdateSlides(float dt)
{
    // Once this flag is off no control is advanced, so a slide begun later also needs
    // StartSlideIn, or the control stays drawn at its starting offset.
    if (!bSliding)
        return;
    bool moving = false;
    for (CGuiControl* control : vControls) {
        if (control->UpdateSlide(dt))
            moving = true;
    }
    if (!moving)
        bSliding = 0;
}

void CGuiState::Render()
{
    if (!bActive)
        return;
    RenderBackground();
    for (CGuiControl* control : vControls) {
        if (control->bVisible)
            control->Draw();
    }
    RenderForeground();
}

void CGuiState::Update(float dt)
{
    if (!bActive)
        return;
    UpdateSlides(dt);

    CMouseCursor* cursor = CMouseCursor::Instance();
    const int x = static_cast<int>(std::lround(cursor->vTip.x));
    const int y = static_cast<int>(std::lround(cursor->vTip.y));

    const int count = static_cast<int>(vControls.size());
    // Controls may have been removed since the last step; an index past the end counts as nothing
    // hovered.
    iPrevHovered = (iHovered >= 0 && iHovered < count) ? iHovered : -1;
    iHovered = -1;
    for (int i = 0; i < count; ++i) {
        CGuiControl* control = vControls[static_cast<size_t>(i)];
        // The first match in adding order wins. A control that was hidden or disabled while
        // hovered no longer matches and so gets its leave event.
        if (control->IsInteractive() && control->bVisible && control->HitTest(x, y)) {
            iHovered = i;
            break;
        }
    }

    if (iHovered != iPrevHovered) {
        if (iHovered != -1) {
            CGuiControl* now = vControls[static_cast<size_t>(iHovered)];
            // No hover sound while the screen slides in; the enter event is still sent.
            if (now->PlaysSounds() && s_pHoverSound && !bSliding)
                s_pHoverSound->Play();
            now->OnEvent(GUIEVENT_MOUSE_ENTER);
        }
        if (iPrevHovered != -1)
            vControls[static_cast<size_t>(iPrevHovered)]->OnEvent(GUIEVENT_MOUSE_LEAVE);
    }

    CInput* input = CInput::Instance();
    // The consumed mark lives in CInput, so while it is set no other screen takes the same press.
    if (iHovered != -1 && !input->bClickConsumed && input->ioMouse.ButtonPressed(0)) {
        CGuiControl* clicked = vControls[static_cast<size_t>(iHovered)];
        if (clicked->PlaysSounds() && s_pClickSound)
            s_pClickSound->Play();
        clicked->OnEvent(GUIEVENT_CLICK);
        input->bClickConsumed = 1;
    }

    OnUpdate(dt);
}
