/*
 * Tests how CInput turns polled device states into key and button edges, using a fake input system
 * that the tests press, release and make fail. An edge means down in this poll and up in the one
 * before, so a test changes the fake state and then polls to make the change visible. Failures are
 * checked mostly through the log file, of which only the text after a stored mark is searched.
 */
#include "engine/input/CInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/CLog.h"
#include "platform/input/FakeInputSystem.h"
#include "platform/input/ScanCodes.h"

namespace {

using platform::input::FakeInputInstall;
using platform::input::FakeInputState;
using namespace platform::input;

// Reads the whole file from the current folder. If it cannot be opened, the result is an empty
// string.
std::string LogText()
{
    std::ifstream in("log.dat", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLog::Instance()->SetEnabled(true);
        // Lines written by earlier tests lie before this mark and cannot satisfy a later check.
        logStart = LogText().size();
    }
    bool Logged(const std::string& line) const
    {
        // The added line break ties the match to the end of a line, so "CInput::Create" is not
        // found in "CInput::Create ioMouse.Create FAILED". The start is not tied, so text may
        // stand before it.
        return LogText().substr(logStart).find(line + "\n") != std::string::npos;
    }
    void Step() { input.Update(); }

    std::shared_ptr<FakeInputState> state = std::make_shared<FakeInputState>();
    // Member order counts: the install needs state to exist, and input, declared last, is
    // destroyed while the fake system is still installed.
    FakeInputInstall install{state};
    CInput input;
    size_t logStart = 0;
};

TEST_F(InputTest, CreateAcquiresBothDevices)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    // In the fake's arrays, index 0 is the keyboard and index 1 the mouse.
    EXPECT_TRUE(state->bAcquired[0]);
    EXPECT_TRUE(state->bAcquired[1]);
    EXPECT_TRUE(Logged("CInput::Create"));
    EXPECT_TRUE(Logged("CInputKeyboard::Create"));
    EXPECT_TRUE(Logged("CInputMouse::Create"));
    input.Destroy();
    EXPECT_FALSE(state->bAcquired[0]);
    EXPECT_FALSE(state->bAcquired[1]);
    EXPECT_TRUE(Logged("CInputObject::Destroy"));
    EXPECT_TRUE(Logged("CInput::Destroy"));
}

TEST_F(InputTest, CreateFailuresStopWithTheirLogLines)
{
    // Each case breaks one stage of Create and names the log lines expected from it.
    struct Case {
        void (*arrange)(FakeInputState&);
        const char* device;  // the device's own line, or null
        const char* input;   // CInput's line
    };
    // The stages run from the system itself through making the device, cooperative level, data
    // format and acquiring, first for the keyboard and then for the mouse. A failed acquire logs
    // the same CInputObject line for both devices, so only CInput's own line tells which one it
    // was.
    const Case cases[] = {
        {[](FakeInputState& s) { s.bFailSystem = true; }, nullptr, "CInput::Create DirectInputCreate FAILED"},
        {[](FakeInputState& s) { s.bFailCreate[0] = true; }, "CInputKeyboard::Create CreateDevice FAILED",
         "CInput::Create ioKeyboard.Create FAILED"},
        {[](FakeInputState& s) { s.bFailCooperativeLevel[0] = true; },
         "CInputKeyboard::Create SetCooperativeLevel FAILED", "CInput::Create ioKeyboard.Create FAILED"},
        {[](FakeInputState& s) { s.bFailDataFormat[0] = true; }, "CInputKeyboard::Create SetDataFormat FAILED",
         "CInput::Create ioKeyboard.Create FAILED"},
        {[](FakeInputState& s) { s.bFailAcquire[0] = true; }, "CInputObject::Acquire FAILED",
         "CInput::Create ioKeyboard.Create FAILED"},
        {[](FakeInputState& s) { s.bFailCreate[1] = true; }, "CInputMouse::Create CreateDevice FAILED",
         "CInput::Create ioMouse.Create FAILED"},
        {[](FakeInputState& s) { s.bFailCooperativeLevel[1] = true; },
         "CInputMouse::Create SetCooperativeLevel FAILED", "CInput::Create ioMouse.Create FAILED"},
        {[](FakeInputState& s) { s.bFailDataFormat[1] = true; }, "CInputMouse::Create SetDataFormat FAILED",
         "CInput::Create ioMouse.Create FAILED"},
        {[](FakeInputState& s) { s.bFailAcquire[1] = true; }, "CInputObject::Acquire FAILED",
         "CInput::Create ioMouse.Create FAILED"},
    };
    for (const Case& c : cases) {
        // A new state per case keeps one failure flag from leaking into the next case.
        auto s = std::make_shared<FakeInputState>();
        c.arrange(*s);
        FakeInputInstall caseInstall(s);
        CInput fresh;
        // Several cases expect the same CInput line. Moving the mark stops a line from an earlier
        // case from passing for this one.
        logStart = LogText().size();
        EXPECT_FALSE(fresh.Create(nullptr, nullptr)) << c.input;
        if (c.device) {
            EXPECT_TRUE(Logged(c.device)) << c.device;
        }
        EXPECT_TRUE(Logged(c.input)) << c.input;
        // Whatever was made stays until Destroy, which is harmless on a half-made input.
        fresh.Destroy();
    }
}

TEST_F(InputTest, EveryCallIsHarmlessBeforeCreate)
{
    input.Acquire();
    input.Unacquire();
    input.Update();
    EXPECT_FALSE(input.MouseButtonPressed(0));
    EXPECT_FALSE(input.ioKeyboard.KeyPressed(kKeyP));
    input.Destroy();
    // Updating without devices is harmless but not silent: each device reports that it could not
    // be read.
    EXPECT_TRUE(Logged("CInputKeyboard::Update FAILED"));
    EXPECT_TRUE(Logged("CInputMouse::Update FAILED"));
}

TEST_F(InputTest, KeyEdges)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    CInputKeyboard& kb = input.ioKeyboard;

    // Held over many steps: an edge in the first step only.
    state->Press(kKeySpace);
    Step();
    EXPECT_TRUE(kb.KeyPressed(kKeySpace));
    // KeyPressed is true only in the step of the edge, while KeyDown stays true as long as the key
    // is held.
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_FALSE(kb.KeyPressed(kKeySpace));
        EXPECT_TRUE(kb.KeyDown(kKeySpace));
    }
    // Pressed and released between two polls: never seen.
    state->Release(kKeySpace);
    Step();
    // The fake holds only the current state, so a press undone before the poll leaves no trace.
    state->Press(kKeyP);
    state->Release(kKeyP);
    Step();
    EXPECT_FALSE(kb.KeyPressed(kKeyP));
    // Only the low byte of the code counts: 0x11C tests Return.
    state->Press(kKeyReturn);
    Step();
    // 0x11C with its high byte cut off is 0x1C, the code of Return. Numpad Enter has a code of its
    // own and stays unpressed.
    EXPECT_TRUE(kb.KeyPressed(0x11C));
    EXPECT_TRUE(kb.KeyPressed(0x1C));
    EXPECT_FALSE(kb.KeyPressed(kKeyNumpadEnter));
    // Direct reads of the arrays follow the same rule.
    EXPECT_TRUE((kb.aState[0x1C] & 0x80) && !(kb.aPrevious[0x1C] & 0x80));
}

TEST_F(InputTest, ConsumedClickHidesThePressForOneStep)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    state->PressButton(0);
    Step();
    EXPECT_TRUE(input.MouseButtonPressed(0));
    input.bClickConsumed = 1;  // a GUI screen took the click
    // The flag hides the press only from callers that ask CInput. The mouse object itself still
    // reports the edge.
    EXPECT_FALSE(input.MouseButtonPressed(0));
    EXPECT_TRUE(input.ioMouse.ButtonPressed(0));
    // The next poll clears the flag. The hidden click does not come back, because by then the
    // button counts as held.
    Step();
    EXPECT_EQ(input.bClickConsumed, 0);
    EXPECT_FALSE(input.MouseButtonPressed(0));  // still down: no new edge
    EXPECT_FALSE(input.ioMouse.ButtonPressed(0));
}

TEST_F(InputTest, ButtonsInDeviceOrderAndOutOfRange)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    for (int b = 0; b < 4; ++b) {
        state->PressButton(b);
        Step();
        // One button is pressed at a time and all four are asked: with b at 2, only button 2 may
        // answer true.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(input.ioMouse.ButtonPressed(other), other == b) << b << " " << other;
        // The release gets its own poll, so that each round begins with every button up.
        state->ReleaseButton(b);
        Step();
    }
    // Valid buttons are 0 to 3; anything outside gives false.
    EXPECT_FALSE(input.ioMouse.ButtonPressed(-1));
    EXPECT_FALSE(input.ioMouse.ButtonPressed(4));
    EXPECT_FALSE(input.MouseButtonPressed(4));
}

TEST_F(InputTest, DeactivationAndReactivation)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    CInputKeyboard& kb = input.ioKeyboard;
    state->Press(kKeyA);
    Step();
    ASSERT_TRUE(kb.KeyPressed(kKeyA));

    input.Unacquire();
    // A poll of an unacquired device fails and keeps its state: no edges at all.
    state->Release(kKeyA);
    state->Press(kKeyS);
    Step();
    EXPECT_TRUE(Logged("CInputKeyboard::Update GetDeviceState FAILED"));
    EXPECT_TRUE(Logged("CInputMouse::Update GetDeviceState FAILED"));
    EXPECT_FALSE(kb.KeyPressed(kKeyS));
    // A had its edge in the last good poll and has lost it here, so a failed poll still ends old
    // edges. S goes unseen because the kept state is older than its press.
    EXPECT_FALSE(kb.KeyPressed(kKeyA));

    // A was released while inactive: no edge; S pressed while inactive and still
    // down: an edge in the first step after reactivation.
    input.Acquire();
    // The first good poll compares with the kept state. A goes from down to up, which is no press,
    // and S from up to down, which is one.
    Step();
    EXPECT_FALSE(kb.KeyPressed(kKeyA));
    EXPECT_TRUE(kb.KeyPressed(kKeyS));

    // Acquiring what is acquired already is reported and changes nothing.
    logStart = LogText().size();
    // The device is already held, so this call logs a failure, and the next poll still works.
    input.Acquire();
    EXPECT_TRUE(Logged("CInputObject::Acquire FAILED"));
    Step();
    EXPECT_TRUE(kb.KeyDown(kKeyS));
}

TEST_F(InputTest, FailedReadShowsNoEdges)
{
    ASSERT_TRUE(input.Create(nullptr, nullptr));
    state->bFailRead[0] = true;
    state->Press(kKeyQ);
    Step();
    EXPECT_FALSE(input.ioKeyboard.KeyPressed(kKeyQ));
    state->bFailRead[0] = false;
    // Q is still down when reading works again, so its edge is not lost but arrives one poll late.
    Step();
    EXPECT_TRUE(input.ioKeyboard.KeyPressed(kKeyQ));
}

}  // namespace
