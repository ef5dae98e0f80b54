#pragma once
// Window-system events become window messages: the pure core of the message
// loop, free of SDL so that a table of events can be checked against the
// messages they give.
#include <vector>

#include "platform/window/WindowEvent.h"
#include "platform/window/WindowMessages.h"

namespace platform {

struct TranslatorState {
    // The activation last reported. The game starts active, and losing the focus
    // and being minimised (or the reverse) report one change, not two.
    bool bActive = true;
    // Reported with WM_SIZE: the client size the game draws in, which the
    // letterbox keeps whatever the window's real size.
    int iClientWidth = 640;
    int iClientHeight = 480;
};

// The virtual key code of a scan code; 0 for keys the game has no code for.
uintptr_t VirtualKeyFromScanCode(int scanCode);

// The character a key press gives besides typed text (Backspace 8, Tab 9,
// Return and keypad Enter 13, Escape 27); 0 for none.
int ControlCharFromScanCode(int scanCode);

// Appends the messages of one event to out.
void TranslateEvent(const WindowEvent& event, TranslatorState& state, std::vector<WindowMessage>& out);

}  // namespace platform
