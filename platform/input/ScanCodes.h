#pragma once
// Keyboard scan codes as the game indexes its 256-byte key state: the classic PC
// set, with 0x80 added for the extended keys (keypad Enter, arrows, ...).
#include <cstdint>

namespace platform::input {

constexpr int kKeyEscape = 0x01;
constexpr int kKey1 = 0x02;
constexpr int kKey2 = 0x03;
constexpr int kKey0 = 0x0B;
constexpr int kKeyBackspace = 0x0E;
constexpr int kKeyTab = 0x0F;
constexpr int kKeyQ = 0x10;
constexpr int kKeyW = 0x11;
constexpr int kKeyE = 0x12;
constexpr int kKeyR = 0x13;
constexpr int kKeyP = 0x19;
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyA = 0x1E;
constexpr int kKeyS = 0x1F;
constexpr int kKeyD = 0x20;
constexpr int kKeyF = 0x21;
constexpr int kKeyZ = 0x2C;
constexpr int kKeyX = 0x2D;
constexpr int kKeyC = 0x2E;
constexpr int kKeyV = 0x2F;
constexpr int kKeySpace = 0x39;
constexpr int kKeyF1 = 0x3B;
constexpr int kKeyF8 = 0x42;
constexpr int kKeyF10 = 0x44;
constexpr int kKeyF11 = 0x57;
constexpr int kKeyF12 = 0x58;
constexpr int kKeyNumpadEnter = 0x9C;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;

// The scan code of an SDL scancode (SDL_Scancode value); 0 for keys without one.
uint8_t ScanCodeFromSdl(int sdlScancode);

}  // namespace platform::input
