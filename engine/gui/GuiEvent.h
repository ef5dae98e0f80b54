#pragma once

// What happened to a control; passed to CGuiControl::OnEvent.
enum GuiEvent {
    GUIEVENT_MOUSE_ENTER = 1,
    GUIEVENT_MOUSE_LEAVE = 2,
    GUIEVENT_TEXT_CHANGED = 3,
    GUIEVENT_CLICK = 4,
    GUIEVENT_SIZE_CHANGED = 5,
    GUIEVENT_LAYOUT_CHANGED = 6,
    GUIEVENT_TOGGLE_CHANGED = 7,
};
