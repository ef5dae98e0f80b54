#pragma once
// The system's mouse pointer, seen in the pixels of the 640 x 480 game frame
// whatever the window's real size: positions are mapped through the letterbox.
#include "platform/PlatformTypes.h"

namespace platform::input {

// Left, top, right, bottom in game pixels; right and bottom are outside.
struct CursorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CursorRect&) const = default;
};

class SystemCursor {
public:
    virtual ~SystemCursor() = default;
    // The game pixel under the pointer; it may lie outside the frame on the bars.
    virtual void GetPosition(int& x, int& y) = 0;
    // Moves the pointer onto the game pixel.
    virtual void SetPosition(int x, int y) = 0;
    // Keeps the pointer inside the rectangle until Release or the next Confine.
    virtual void Confine(const CursorRect& rect) = 0;
    virtual void Release() = 0;
};

// The cursor in use: the SDL pointer over the game window unless a test installed another.
SystemCursor* Cursor();
// Installs a replacement (a fake in tests); null restores the SDL pointer.
void InstallCursor(SystemCursor* cursor);

// The window whose pointer the SDL cursor reads; null while there is none.
void SetCursorWindow(WindowHandle window);

// The letterbox mapping the SDL cursor uses, for a window of the given size.
void WindowPixelToGame(int windowWidth, int windowHeight, int px, int py, int& gx, int& gy);
void GamePixelToWindow(int windowWidth, int windowHeight, int gx, int gy, int& px, int& py);
// The window pixels whose game pixel lies inside rect, clamped to the window;
// false when none do.
bool GameRectToWindow(int windowWidth, int windowHeight, const CursorRect& rect, int& x, int& y, int& w, int& h);

}  // namespace platform::input
