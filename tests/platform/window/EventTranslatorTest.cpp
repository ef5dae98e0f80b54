/*
 * Checks how window events become window messages and how UTF-8 text becomes bytes of code page
 * 1252. Most cases sit in a table: Ev and Text build the events, and Translate feeds them in order
 * through one TranslatorState and reduces the messages to message and wParam for comparison. That
 * short form drops lParam, so the resize and key parameter tests call TranslateEvent themselves.
 * The last test calls the code page functions without any events.
 */
#include "platform/window/EventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input/ScanCodes.h"
#include "platform/window/Cp1252.h"

namespace platform {
namespace {

using input::kKeyBackspace;
using input::kKeyEscape;
using input::kKeyF8;
using input::kKeyNumpadEnter;
using input::kKeyP;
using input::kKeyReturn;
using input::kKeyTab;

WindowEvent Ev(WindowEventType type, int scanCode = 0, bool repeat = false)
{
    WindowEvent e;
    e.type = type;
    e.iScanCode = scanCode;
    e.bRepeat = repeat;
    return e;
}

WindowEvent Text(const char* utf8)
{
    WindowEvent e;
    e.type = WindowEventType::Text;
    // strncpy fills the rest with zeros when the text is shorter, but writes no terminator when
    // the text reaches the limit. The last byte of szText is never written here, so it keeps what
    // the new event gave it.
    std::strncpy(e.szText, utf8, sizeof(e.szText) - 1);
    return e;
}

// Messages of a sequence of events, keeping only what the window procedure acts on
// (key messages reduced to message and key code, characters to their byte).
std::vector<std::pair<uint32_t, uintptr_t>> Translate(const std::vector<WindowEvent>& events, TranslatorState state = {})
{
    std::vector<WindowMessage> out;
    // One state runs through the whole sequence, which is what lets the "once" cases work: the
    // second of two deactivating events must see what the first one did. The state came in by
    // value, so the caller's copy stays as it was.
    for (const WindowEvent& e : events)
        TranslateEvent(e, state, out);
    std::vector<std::pair<uint32_t, uintptr_t>> brief;
    for (const WindowMessage& m : out)
        brief.emplace_back(m.message, m.wParam);
    return brief;
}

using M = std::vector<std::pair<uint32_t, uintptr_t>>;

struct Case {
    const char* name;
    std::vector<WindowEvent> events;
    M expected;
    // Stands last with a default so that cases can leave it out. Only the restore case starts
    // inactive, since gaining the focus while active reports nothing.
    bool startActive = true;
};

TEST(EventTranslator, TableOfEvents)
{
    using T = WindowEventType;
    // In the typed text case, C3 A4 is U+00E4 and gives E4, E2 82 AC is U+20AC and gives 80, E2 98
    // 83 is U+2603 and has no byte, and C3 96 gives D6.
    const Case cases[] = {
        {"escape acts on release only, once per release, with 27 on each press",
         {Ev(T::KeyDown, kKeyEscape), Ev(T::KeyDown, kKeyEscape, true), Ev(T::KeyUp, kKeyEscape)},
         {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}, {WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}, {WM_KEYUP, VK_ESCAPE}}},
        {"F8 gives no character",
         {Ev(T::KeyDown, kKeyF8), Ev(T::KeyDown, kKeyF8, true), Ev(T::KeyUp, kKeyF8)},
         {{WM_KEYDOWN, VK_F8}, {WM_KEYDOWN, VK_F8}, {WM_KEYUP, VK_F8}}},
        {"control codes repeat with the key",
         {Ev(T::KeyDown, kKeyBackspace), Ev(T::KeyDown, kKeyBackspace, true), Ev(T::KeyDown, kKeyTab),
          Ev(T::KeyDown, kKeyReturn), Ev(T::KeyDown, kKeyNumpadEnter, true)},
         {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {WM_KEYDOWN, VK_TAB},
          {WM_CHAR, 9}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"a letter key gives its key code but no character (the text event brings it)",
         {Ev(T::KeyDown, kKeyP), Text("p"), Ev(T::KeyUp, kKeyP)},
         {{WM_KEYDOWN, 'P'}, {WM_CHAR, 'p'}, {WM_KEYUP, 'P'}}},
        {"typed text becomes code-page bytes, others dropped",
         {Text("a\xC3\xA4\xE2\x82\xAC\xE2\x98\x83\xC3\x96")},
         {{WM_CHAR, 'a'}, {WM_CHAR, 0xE4}, {WM_CHAR, 0x80}, {WM_CHAR, 0xD6}}},
        {"losing the focus and being minimised deactivate once",
         {Ev(T::FocusLost), Ev(T::Minimised)},
         {{WM_ACTIVATEAPP, 0}}},
        {"being restored and gaining the focus activate once",
         {Ev(T::Restored), Ev(T::FocusGained), Ev(T::FocusGained)},
         {{WM_ACTIVATEAPP, 1}},
         false},
        {"the first focus of an active game reports nothing",
         {Ev(T::FocusGained)},
         {}},
        {"round trip",
         {Ev(T::Minimised), Ev(T::FocusLost), Ev(T::Restored), Ev(T::FocusGained), Ev(T::FocusLost)},
         {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATEAPP, 1}, {WM_ACTIVATEAPP, 0}}},
        {"close and quit both ask the window to close",
         {Ev(T::Close), Ev(T::Quit)},
         {{WM_CLOSE, 0}, {WM_CLOSE, 0}}},
        {"pointer entering asks for the cursor; motion gives nothing",
         {Ev(T::MouseEntered), Ev(T::None)},
         {{WM_SETCURSOR, 0}}},
        {"keys without a code give nothing",
         {Ev(T::KeyDown, 0), Ev(T::KeyUp, 0)},
         {}},
    };
    for (const Case& c : cases) {
        TranslatorState state;
        state.bActive = c.startActive;
        EXPECT_EQ(Translate(c.events, state), c.expected) << c.name;
    }
}

TEST(EventTranslator, ResizeReportsTheGameClientSize)
{
    TranslatorState state;
    // Ev sets no size on the event, so the 640 by 480 expected below has to come from the state.
    state.iClientWidth = 640;
    state.iClientHeight = 480;
    std::vector<WindowMessage> out;
    TranslateEvent(Ev(WindowEventType::Resized), state, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, WM_SIZE);
    EXPECT_EQ(LowWord(out[0].lParam), 640);
    EXPECT_EQ(HighWord(out[0].lParam), 480);
    EXPECT_EQ(out[1].message, WM_WINDOWPOSCHANGED);
}

TEST(EventTranslator, KeyParamCarriesScanCodeAndTransition)
{
    TranslatorState state;
    std::vector<WindowMessage> out;
    TranslateEvent(Ev(WindowEventType::KeyDown, kKeyNumpadEnter), state, out);
    TranslateEvent(Ev(WindowEventType::KeyUp, kKeyNumpadEnter), state, out);
    // The press gives two messages, WM_KEYDOWN and then WM_CHAR 13, so the release is at index 2.
    ASSERT_EQ(out.size(), 3u);
    const auto down = static_cast<uint32_t>(out[0].lParam);
    const auto up = static_cast<uint32_t>(out[2].lParam);
    // Bits 16 to 23 hold the scan code. Numpad Enter shares 0x1C with the main Return key, and
    // only the extended bit tells the two apart.
    EXPECT_EQ((down >> 16) & 0xFF, 0x1Cu);
    EXPECT_TRUE(down & (1u << 24));  // extended key
    EXPECT_FALSE(down & (1u << 31));
    EXPECT_TRUE(up & (1u << 31));
}

TEST(Cp1252, CodePointsAndMalformedText)
{
    // A byte of -1 means that the code page has no place for the code point. 0x81 and 0x9D are
    // among the few unassigned bytes, so they do not map to themselves as 0xE5 does.
    const struct {
        unsigned cp;
        int byte;
    } points[] = {{'A', 'A'}, {0xE5, 0xE5}, {0xC5, 0xC5}, {0x20AC, 0x80}, {0x2122, 0x99}, {0x0178, 0x9F},
                  {0x81, -1},  {0x9D, -1},  {0x100, -1},  {0x2603, -1},  {0x1F600, -1}};
    for (const auto& p : points)
        EXPECT_EQ(Cp1252FromCodePoint(p.cp), p.byte) << std::hex << p.cp;

    // Swedish letters arrive as single bytes.
    EXPECT_EQ(Utf8ToCp1252("\xC3\xA5\xC3\xA4\xC3\xB6\xC3\x85\xC3\x84\xC3\x96"), "\xE5\xE4\xF6\xC5\xC4\xD6");
    // A cut sequence, a stray continuation byte, an overlong form, a surrogate and
    // control characters are dropped; what follows survives.
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "");
    EXPECT_EQ(Utf8ToCp1252("x\x80y"), "xy");
    // C0 AF would decode to 0x2F, a slash, which must be written as one byte.
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAFz"), "z");
    // ED A0 80 would decode to U+D800, a surrogate and so not a character.
    EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80q"), "q");
    EXPECT_EQ(Utf8ToCp1252("a\tb\x7F"), "ab");
    EXPECT_EQ(Utf8ToCp1252(nullptr), "");
}

}  // namespace
}  // namespace platform
