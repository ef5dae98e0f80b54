#pragma once
// One event from the window system, reduced to what the game reacts to. The SDL
// backend fills these from its own events; tests write them by hand.

namespace platform {

enum class WindowEventType {
    None,          // nothing the game reacts to (mouse motion, ...)
    Quit,          // the system asks the program to end
    Close,         // the window's close button or a posted close request
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Resized,
    MouseEntered,  // the pointer came over the window
    KeyDown,
    KeyUp,
    Text,          // typed text, UTF-8
};

struct WindowEvent {
    WindowEventType type = WindowEventType::None;
    int iScanCode = 0;      // KeyDown/KeyUp: the key's keyboard scan code (0x01 Escape, ...)
    bool bRepeat = false;   // KeyDown: produced by key repeat
    char szText[32] = {};   // Text: zero-terminated UTF-8
};

}  // namespace platform
