#pragma once
// The window messages the game's window procedure understands, with the numbers
// and key codes the desktop message set gives them. The platform turns its own
// events into these; the window procedure never sees the platform's events.
#include <cstdint>

namespace platform {

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;

constexpr uintptr_t SC_SCREENSAVE = 0xF140;
constexpr uintptr_t SC_MONITORPOWER = 0xF170;

// Virtual key codes (wParam of WM_KEYDOWN and WM_KEYUP).
constexpr uintptr_t VK_BACK = 0x08;
constexpr uintptr_t VK_TAB = 0x09;
constexpr uintptr_t VK_RETURN = 0x0D;
constexpr uintptr_t VK_ESCAPE = 0x1B;
constexpr uintptr_t VK_SPACE = 0x20;
constexpr uintptr_t VK_F1 = 0x70;
constexpr uintptr_t VK_F8 = 0x77;

struct WindowMessage {
    uint32_t message = WM_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;

    bool operator==(const WindowMessage&) const = default;
};

// lParam of WM_SIZE: width in the low word, height in the high word.
constexpr intptr_t MakeSizeParam(int width, int height)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(width) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(height) & 0xFFFFu) << 16));
}
constexpr int LowWord(intptr_t value) { return static_cast<int>(static_cast<uintptr_t>(value) & 0xFFFFu); }
constexpr int HighWord(intptr_t value) { return static_cast<int>((static_cast<uintptr_t>(value) >> 16) & 0xFFFFu); }

}  // namespace platform
