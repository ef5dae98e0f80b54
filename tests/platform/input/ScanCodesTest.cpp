/*
 * Checks how ScanCodeFromSdl turns SDL scancodes into the game's key codes. A table of pairs pins
 * the exact codes of selected keys, and a sweep over the whole SDL range then looks for codes
 * given twice. Zero stands for no code, both for keys without one and for values out of range.
 */
#include "platform/input/ScanCodes.h"

#include <SDL_keyboard.h>

#include <gtest/gtest.h>

#include <set>

namespace platform::input {
namespace {

TEST(ScanCodes, KeysTheGameTestsMapToTheirCodes)
{
    // Keys that share a meaning still need separate codes: Return is 0x1C and the keypad's Enter
    // 0x9C, which is 0x80 higher.
    const struct {
        SDL_Scancode sdl;
        int code;
    } keys[] = {
        {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_2, 0x03},        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_W, 0x11},      {SDL_SCANCODE_E, 0x12},        {SDL_SCANCODE_R, 0x13},
        {SDL_SCANCODE_P, 0x19},      {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_D, 0x20},        {SDL_SCANCODE_F, 0x21},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},        {SDL_SCANCODE_C, 0x2E},
        {SDL_SCANCODE_V, 0x2F},      {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F8, 0x42},     {SDL_SCANCODE_F10, 0x44},      {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_DELETE, 0xD3},
    };
    for (const auto& k : keys)
        EXPECT_EQ(ScanCodeFromSdl(k.sdl), k.code) << SDL_GetScancodeName(k.sdl);
}

TEST(ScanCodes, EveryCodeBelongsToOneKeyAndOutOfRangeGivesNone)
{
    std::set<int> seen;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = ScanCodeFromSdl(s);
        // Many SDL values may have no code, so zero is left out of the duplicate check.
        if (code != 0) {
            EXPECT_TRUE(seen.insert(code).second) << "code " << code << " given twice";
        }
    }
    // Without a minimum, a function answering zero for everything would pass the sweep.
    EXPECT_GT(seen.size(), 100u);
    // These are the values just below and just past the valid range.
    EXPECT_EQ(ScanCodeFromSdl(-1), 0);
    EXPECT_EQ(ScanCodeFromSdl(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_UNKNOWN), 0);
}

}  // namespace
}  // namespace platform::input
