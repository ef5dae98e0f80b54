/*
 * Turns one window-system event into zero or more window messages, appended to the caller's list.
 * Key events go through two lookups, one for the virtual key and one for the control character,
 * and KeyParam packs the details of the press. Typed text takes a separate path through
 * Utf8ToCp1252. Between calls only the translator state is remembered, and only its activation
 * flag is changed here.
 */
#include "platform/window/EventTranslator.h"

#include "platform/input/ScanCodes.h"
#include "platform/window/Cp1252.h"

namespace platform {
namespace {

// lParam of a key message: repeat count 1, the scan code, the extended-key bit for
// codes from 0x80, the previous-state bit (repeat or release) and the transition
// bit (release).
intptr_t KeyParam(int scanCode, bool previousDown, bool release)
{
    // Code 0x1E pressed first gives 0x001E0001. Code 0xC8 keeps its low seven bits, 0x48, and sets
    // bit 24, giving 0x01480001; its release gives 0xC1480001.
    uint32_t value = 1u | ((static_cast<uint32_t>(scanCode) & 0x7Fu) << 16);
    if (scanCode & 0x80)
        value |= 1u << 24;
    if (previousDown)
        value |= 1u << 30;
    if (release)
        value |= 1u << 31;
    return static_cast<intptr_t>(value);
}

void Activation(bool active, TranslatorState& state, std::vector<WindowMessage>& out)
{
    if (state.bActive == active)
        return;
    state.bActive = active;
    out.push_back({WM_ACTIVATEAPP, active ? 1u : 0u, 0});
}

}  // namespace

// Letter rows are runs of scan codes, so an offset into a string finds the key: 0x1E gives 'A',
// 0x20 gives 'D'. Keys outside the runs are left to the switch.
uintptr_t VirtualKeyFromScanCode(int scanCode)
{
    using namespace platform::input;
    static const char kLetters[] = "QWERTYUIOP";  // 0x10..0x19
    static const char kLetters2[] = "ASDFGHJKL";  // 0x1E..0x26
    static const char kLetters3[] = "ZXCVBNM";    // 0x2C..0x32
    // Digits 1 to 9 run from 0x02, so 0x04 gives '3'. The 0 key has its own case because its
    // character does not follow '9'.
    if (scanCode >= 0x02 && scanCode <= 0x0A)
        return static_cast<uintptr_t>('1' + (scanCode - 0x02));
    if (scanCode >= 0x10 && scanCode <= 0x19)
        return static_cast<uintptr_t>(kLetters[scanCode - 0x10]);
    if (scanCode >= 0x1E && scanCode <= 0x26)
        return static_cast<uintptr_t>(kLetters2[scanCode - 0x1E]);
    if (scanCode >= 0x2C && scanCode <= 0x32)
        return static_cast<uintptr_t>(kLetters3[scanCode - 0x2C]);
    if (scanCode >= kKeyF1 && scanCode <= kKeyF10)
        return VK_F1 + static_cast<uintptr_t>(scanCode - kKeyF1);
    switch (scanCode) {
    case kKey0: return '0';
    case kKeyEscape: return VK_ESCAPE;
    case kKeyBackspace: return VK_BACK;
    case kKeyTab: return VK_TAB;
    case kKeyReturn:
    case kKeyNumpadEnter: return VK_RETURN;
    case kKeySpace: return VK_SPACE;
    case kKeyF11: return VK_F1 + 10;
    case kKeyF12: return VK_F1 + 11;
    case kKeyLeft: return 0x25;
    case kKeyUp: return 0x26;
    case kKeyRight: return 0x27;
    case kKeyDown: return 0x28;
    default: return 0;
    }
}

// These characters must come from the key press, since Utf8ToCp1252 drops control characters from
// typed text.
int ControlCharFromScanCode(int scanCode)
{
    using namespace platform::input;
    switch (scanCode) {
    case kKeyBackspace: return 8;
    case kKeyTab: return 9;
    case kKeyReturn:
    case kKeyNumpadEnter: return 13;
    case kKeyEscape: return 27;
    default: return 0;
    }
}

void TranslateEvent(const WindowEvent& event, TranslatorState& state, std::vector<WindowMessage>& out)
{
    switch (event.type) {
    case WindowEventType::None:
        break;
    case WindowEventType::Quit:
    case WindowEventType::Close:
        out.push_back({WM_CLOSE, 0, 0});
        break;
    case WindowEventType::FocusGained:
    case WindowEventType::Restored:
        Activation(true, state, out);
        break;
    case WindowEventType::FocusLost:
    case WindowEventType::Minimised:
        Activation(false, state, out);
        break;
    case WindowEventType::Resized:
        out.push_back({WM_SIZE, 0, MakeSizeParam(state.iClientWidth, state.iClientHeight)});
        out.push_back({WM_WINDOWPOSCHANGED, 0, 0});
        break;
    case WindowEventType::MouseEntered:
        out.push_back({WM_SETCURSOR, 0, 0});
        break;
    case WindowEventType::KeyDown: {
        const uintptr_t vk = VirtualKeyFromScanCode(event.iScanCode);
        if (vk != 0)
            out.push_back({WM_KEYDOWN, vk, KeyParam(event.iScanCode, event.bRepeat, false)});
        // Looked up apart from the virtual key, so Return gives WM_KEYDOWN and then WM_CHAR 13. A
        // held key repeats both.
        const int ch = ControlCharFromScanCode(event.iScanCode);
        if (ch != 0)
            out.push_back({WM_CHAR, static_cast<uintptr_t>(ch), KeyParam(event.iScanCode, event.bRepeat, false)});
        break;
    }
    case WindowEventType::KeyUp: {
        const uintptr_t vk = VirtualKeyFromScanCode(event.iScanCode);
        // A key being released was down before, so both state bits are set. No character goes with
        // a release.
        if (vk != 0)
            out.push_back({WM_KEYUP, vk, KeyParam(event.iScanCode, true, true)});
        break;
    }
    case WindowEventType::Text:
        // The cast to unsigned char keeps bytes from 0x80 in the range 128 to 255; where char is
        // signed, they would widen to huge values.
        for (const char c : Utf8ToCp1252(event.szText))
            out.push_back({WM_CHAR, static_cast<uintptr_t>(static_cast<unsigned char>(c)), 1});
        break;
    }
}

}  // namespace platform
