/*
 * Puts a screen with three buttons through fixed steps with a fake mouse and checks who is
 * hovered, who is clicked and what is heard. A test moves the cursor tip, runs a step, and then
 * compares the event digits each button collected and the letters the fixture returns for played
 * sounds. Button digits pile up until a test clears them, while asking for the sounds also marks
 * them as read. The last test adds the state manager, to see what a click broadcasts.
 */
#include "engine/gui/CGuiState.h"

#include "engine/core/CStateManager.h"

#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"
#include "tests/engine/gui/GuiTestSupport.h"

namespace {

using guitest::TestScreen;

// Records the events a control receives, as a string of event numbers.
class RecordingButton : public CGuiTextButton {
public:
    void OnEvent(int event) override
    {
        // One character per event, readable only for numbers 0 to 9. In these tests 1 is the mouse
        // entering, 2 leaving and 4 a click, so "14" means entered, then clicked.
        sEvents += static_cast<char>('0' + event);
        CGuiTextButton::OnEvent(event);
    }
    std::string sEvents;
};

class GuiStateTest : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Here a covers x 100 to 200 and y 100 to 120, and b starts at (150, 110), so (160, 115)
        // lies in both while (110, 105) lies in a alone.
        Place(a, 100, 100, 100, 20);
        Place(b, 150, 110, 100, 20);  // overlaps a, listed after it
        Place(far, 100, 300, 50, 20);
        screen.AddControl(&label);
        screen.AddControl(&a);
        screen.AddControl(&b);
        screen.AddControl(&far);
        ASSERT_TRUE(screen.Enter());
        PointAt(0, 0);
        Step(&screen);  // nothing slides, so the first step clears the sliding flag
        ASSERT_FALSE(screen.IsSliding());
        a.sEvents.clear();
        b.sEvents.clear();
        far.sEvents.clear();
        // The result is dropped on purpose: the call moves the read mark past anything played
        // during set-up.
        Sounds();
    }
    static void Place(CGuiControl& c, int x, int y, int w, int h)
    {
        c.SetPosition(x, y);
        c.SetSize(w, h);
    }

    TestScreen screen;
    CGuiText label;
    RecordingButton a, b, far;
};

TEST_F(GuiStateTest, FirstListedOfOverlappingControlsTakesHoverAndClick)
{
    a.SetCommand(1234);
    b.SetCommand(5678);
    PointAt(160, 115);
    Step(&screen);
    EXPECT_EQ(screen.GetHoveredControl(), &a);
    EXPECT_EQ(a.sEvents, "1");
    EXPECT_EQ(Sounds(), "h");
    // The tip has not moved, so a gets no second 1. The press only adds the 4, and b hears nothing
    // although the tip is over it too.
    Step(&screen, true);
    EXPECT_EQ(a.sEvents, "14");
    EXPECT_EQ(b.sEvents, "");
    EXPECT_EQ(Sounds(), "c");
    EXPECT_TRUE(CInput::Instance()->bClickConsumed);
}

TEST_F(GuiStateTest, MovingOntoAnotherControlEntersBeforeLeaving)
{
    PointAt(110, 105);
    Step(&screen);
    a.sEvents.clear();
    Sounds();
    // This point is inside far, which starts at (100, 300). A single step tells far of the entry
    // and a of the exit, and only the entry makes a sound.
    PointAt(110, 305);
    Step(&screen);
    EXPECT_EQ(far.sEvents, "1");
    EXPECT_EQ(a.sEvents, "2");
    EXPECT_EQ(Sounds(), "h");
    EXPECT_TRUE(far.IsHovered());
    EXPECT_FALSE(a.IsHovered());
}

TEST_F(GuiStateTest, HoldingTheButtonClicksOnceAndEmptySpaceConsumesNothing)
{
    PointAt(110, 105);
    Step(&screen);
    Step(&screen, true);
    Step(&screen, true);
    Step(&screen, true);
    EXPECT_EQ(a.sEvents, "14");
    // The button has to be seen up once, or the press over empty space would be no new edge and
    // the check would prove nothing.
    Step(&screen);
    PointAt(500, 450);
    Step(&screen, true);
    EXPECT_FALSE(CInput::Instance()->bClickConsumed);
    EXPECT_EQ(Sounds(), "hc");
}

TEST_F(GuiStateTest, ClickConsumedByTheOverlayIsNotSeenBelow)
{
    TestScreen overlay;
    RecordingButton top;
    Place(top, 100, 100, 100, 20);
    top.sEvents.clear();
    overlay.AddControl(&top);
    ASSERT_TRUE(overlay.Enter());
    PointAt(110, 105);
    // The overlay is updated before the main screen in every step.
    inputState->ReleaseButton(0);
    // Input is polled by hand, once for both screens. Calling Step for each would poll twice, and
    // the second poll would reset bClickConsumed and turn the press into a held button before the
    // main screen saw it.
    CInput::Instance()->Update();
    overlay.Update(CEngine::fTimeStep);
    screen.Update(CEngine::fTimeStep);
    inputState->PressButton(0);
    CInput::Instance()->Update();
    overlay.Update(CEngine::fTimeStep);
    screen.Update(CEngine::fTimeStep);
    EXPECT_EQ(top.sEvents, "14");
    EXPECT_EQ(a.sEvents, "1");  // hovered, but the click went to the overlay
    // top is declared after overlay and so is destroyed first; the overlay leaves while its
    // control still exists.
    overlay.Leave();
}

TEST_F(GuiStateTest, HiddenControlsAreNotHoveredAndHiddenScreensIgnoreTheMouse)
{
    a.bVisible = 0;
    a.SlideIn(0.0f, 100.0f, 0.5f);
    screen.StartSlideIn();
    // The overlap again: with a hidden, the hover falls through to b, the next one listed.
    PointAt(160, 115);
    Step(&screen);
    EXPECT_EQ(screen.GetHoveredControl(), &b);
    EXPECT_LT(a.GetSlideOffset()[1], 100.0f) << "a hidden control still slides";

    screen.OnMessage(MSG_GUI_HIDE, 0);
    EXPECT_FALSE(screen.IsActive());
    PointAt(110, 305);
    Step(&screen, true);
    EXPECT_EQ(far.sEvents, "");
    EXPECT_FALSE(CInput::Instance()->bClickConsumed);
    screen.OnMessage(MSG_GUI_SHOW, 0);
    // The button is up in this step, so far is entered but not clicked: the press made while the
    // screen was hidden is not delivered later.
    Step(&screen);
    EXPECT_EQ(far.sEvents, "1");
}

TEST_F(GuiStateTest, HoverIsSilentWhileSlidingButClicksAreHeard)
{
    TestScreen sliding;
    RecordingButton late;
    Place(late, 100, 100, 100, 20);
    late.sEvents.clear();
    sliding.AddControl(&late);
    ASSERT_TRUE(sliding.Enter());
    // The slide starts 500 below the resting place, yet a tip at (110, 105) hovers the button in
    // the first step. The hit test therefore goes by the set position and not by the slide offset.
    late.SlideIn(0.0f, 500.0f, 0.5f);
    PointAt(110, 105);
    Step(&sliding);
    EXPECT_EQ(late.sEvents, "1");
    Step(&sliding, true);
    EXPECT_EQ(late.sEvents, "14");
    EXPECT_EQ(Sounds(), "c");
    EXPECT_TRUE(sliding.IsSliding());
    // Once the last control has arrived the hover sound is heard again.
    while (sliding.IsSliding())
        Step(&sliding);
    // The hover sound needs a fresh entry. The mouse has been over late all along, so it must go
    // away and come back.
    PointAt(500, 450);
    Step(&sliding);
    PointAt(110, 105);
    Step(&sliding);
    EXPECT_EQ(Sounds(), "h");
    sliding.Leave();

    // A screen whose controls do not slide clears the flag in its first step, before
    // the hover test, so the hover sound is heard at once.
    TestScreen still;
    // late has finished its slide by now, so nothing on this screen moves, though entering still
    // raises the sliding flag.
    still.AddControl(&late);
    ASSERT_TRUE(still.Enter());
    ASSERT_TRUE(still.IsSliding());
    PointAt(110, 105);
    Step(&still);
    EXPECT_FALSE(still.IsSliding());
    EXPECT_EQ(Sounds(), "h");
    still.Leave();
}

TEST_F(GuiStateTest, ReenteredScreenStartsWithNothingHovered)
{
    PointAt(110, 105);
    Step(&screen);
    ASSERT_EQ(screen.GetHoveredControl(), &a);
    screen.Leave();
    screen.AddControl(&far);
    screen.AddControl(&a);
    ASSERT_TRUE(screen.Enter());
    EXPECT_EQ(screen.GetHoveredControl(), nullptr);
    a.sEvents.clear();
    far.sEvents.clear();
    PointAt(500, 450);
    Step(&screen);
    // Nothing was hovered after entering, so nobody is told the mouse left.
    EXPECT_EQ(far.sEvents, "");
    EXPECT_EQ(a.sEvents, "");
}

TEST_F(GuiStateTest, CursorTipIsRoundedHalfAwayFromZero)
{
    // 99.5 rounds to 100, the left edge of a, which counts as inside; 99.4 rounds to 99 and
    // misses.
    PointAt(99.5f, 105.0f);
    Step(&screen);
    EXPECT_EQ(screen.GetHoveredControl(), &a);
    PointAt(99.4f, 105.0f);
    Step(&screen);
    EXPECT_EQ(screen.GetHoveredControl(), nullptr);
}

// A state on the main layer that hears what the buttons broadcast.
class Listener : public TestScreen {
public:
    // param is read as the address of an int32_t. The value shows what was sent at that moment,
    // and the kept address lets the test look again later.
    void OnMessage(int id, intptr_t param) override
    {
        TestScreen::OnMessage(id, param);
        iValue = *reinterpret_cast<const int32_t*>(param);
        pParam = reinterpret_cast<const void*>(param);
    }
    int32_t iValue = 0;
    const void* pParam = nullptr;
};
Listener* g_pListener = nullptr;
// The state number is ignored: whichever state is asked for, a new Listener is made and remembered
// for the test to inspect.
CEngineState* MakeListener(int)
{
    g_pListener = new Listener;
    return g_pListener;
}

TEST_F(GuiStateTest, ButtonsBroadcastTheirCommandWithTheAddressOfTheirUserValue)
{
    CStateManager* main = CStateManager::MainInstance();
    CStateManager::SetStateFactory(MakeListener);
    ASSERT_TRUE(main->ChangeState(10005, true));
    a.SetCommand(1234);
    a.SetUserValue(77);
    PointAt(110, 105);
    Step(&screen);
    Step(&screen, true);
    ASSERT_NE(g_pListener, nullptr);
    EXPECT_EQ(g_pListener->vMessages, (std::vector<int>{1234}));
    EXPECT_EQ(g_pListener->iValue, 77);
    // Nothing is broadcast between this call and the check, so seeing 78 through the kept pointer
    // shows that the message carried an address and not a copy.
    a.SetUserValue(78);
    EXPECT_EQ(*static_cast<const int32_t*>(g_pListener->pParam), 78) << "the address of the button's own value";
    // A button without a command clicks silently on the bus.
    Step(&screen);
    PointAt(110, 305);
    Step(&screen);
    Step(&screen, true);
    EXPECT_EQ(g_pListener->vMessages.size(), 1u);
    main->ChangeState(STATE_NO_CHANGE, true);
    // The factory is static and outlasts the test, so it is taken back before another test can be
    // handed a Listener.
    CStateManager::SetStateFactory(nullptr);
}

}  // namespace
