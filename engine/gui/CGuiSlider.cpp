/*
 * Turns a click on the track into a value, moves the knob there and then broadcasts the command,
 * so listeners find the new value in place. Position and width come from the middle picture, which
 * must be placed before PlaceKnob is called.
 */
#include "engine/gui/CGuiSlider.h"

#include <cstdint>

#include "engine/core/CEngine.h"
#include "engine/gfx/CMouseCursor.h"

void CGuiSlider::PlaceKnob()
{
    const float trackX = sprMiddle.GetX();
    const float trackWidth = sprMiddle.GetWidth();
    // Half the knob's width is taken off to centre it: a track at 100, 200 wide, with value 25 and
    // a knob 16 wide gives 100 + 50 - 8 = 142.
    sprKnob.SetPosition(trackX + trackWidth * fValue * 0.01f - sprKnob.GetWidth() * 0.5f,
                        static_cast<float>(iY) + fKnobOffsetY);
}

void CGuiSlider::OnEvent(int event)
{
    CGuiControl::OnEvent(event);
    switch (event) {
    case GUIEVENT_MOUSE_ENTER:
    case GUIEVENT_MOUSE_LEAVE: {
        const int frame = event == GUIEVENT_MOUSE_ENTER ? 1 : 0;
        sprKnob.SetFrame(frame);
        sprLeft.SetFrame(frame);
        sprMiddle.SetFrame(frame);
        sprRight.SetFrame(frame);
        break;
    }
    case GUIEVENT_CLICK: {
        const float tipX = CMouseCursor::Instance()->vTip.x;
        const float trackX = sprMiddle.GetX();
        const float trackWidth = sprMiddle.GetWidth();
        // The two end cases also keep a track of zero width away from the division. Inside, a tip
        // at 150 on a track from 100 to 300 gives 25.
        if (tipX <= trackX)
            fValue = 0.0f;
        else if (trackX + trackWidth <= tipX)
            fValue = 100.0f;
        else
            fValue = (tipX - trackX) / trackWidth * 100.0f;
        PlaceKnob();
        if (iCommand != -1)
            CEngine::Instance()->BroadcastMessage(iCommand, reinterpret_cast<intptr_t>(&iUserValue));
        break;
    }
    default:
        break;
    }
}

bool CGuiSlider::HitTest(int x, int y)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return fx >= sprLeft.GetX() && fx <= sprRight.GetX() + sprRight.GetWidth() &&
           fy >= sprMiddle.GetY() && fy <= sprMiddle.GetY() + sprMiddle.GetHeight();
}

void CGuiSlider::Draw()
{
    BeginSlideTransform();
    sprLeft.Draw();
    sprMiddle.Draw();
    sprRight.Draw();
    sprKnob.Draw();
    EndSlideTransform();
}
