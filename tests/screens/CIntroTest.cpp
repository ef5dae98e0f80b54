#include "screens/CIntro.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/state/StateIds.h"
#include "platform/input/FakeInputSystem.h"
#include "screens/CreateState.h"

namespace {

constexpr int kSpace = 0x39;
constexpr int kReturn = 0x1C;
constexpr int kPadEnter = 0x9C;
constexpr int kLetterA = 0x1E;
constexpr int kLeftArrow = 0xCB;

// The intro stepped at 150 steps per second with a fake keyboard and mouse.
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        CInput::Instance()->Update();
        ASSERT_TRUE(intro.Enter());
    }
    void TearDown() override
    {
        intro.Leave();
        CStateManager::MainInstance()->SetPendingState(STATE_NO_CHANGE);
        CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
        CInput::Instance()->Destroy();
        install.reset();
    }

    // Steps until the intro asks for the next screen; the number of steps taken.
    // `press` says what is held down in a given step.
    // `afterPoll` runs between the input poll and the intro, as a screen updated
    // earlier in the step would.
    template <class F, class G>
    int RunToEnd(F press, G afterPoll, int limit = 2000)
    {
        for (int step = 1; step <= limit; ++step) {
            press(step);
            CInput::Instance()->Update();
            afterPoll(step);
            intro.Update(CEngine::fTimeStep);
            if (CStateManager::MainInstance()->GetPendingState() == STATE_STARTUP)
                return step;
        }
        return -1;
    }
    template <class F>
    int RunToEnd(F press)
    {
        return RunToEnd(press, [](int) {});
    }
    void Hold(int key, bool down)
    {
        if (down)
            input->Press(key);
        else
            input->Release(key);
    }

    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> install;
    CIntro intro;
};

TEST_F(IntroTest, RunsAboutFourSecondsWithTheCursorHidden)
{
    EXPECT_FALSE(CMouseCursor::Instance()->bVisible);
    int steps = RunToEnd([&](int step) {
        if (step == 300) {
            EXPECT_FALSE(CMouseCursor::Instance()->bVisible);
            EXPECT_FLOAT_EQ(intro.GetFadeLevel(), 1.0f);
        }
    });
    // 1 s in, 2 s held, 1 s out.
    EXPECT_NEAR(steps, 4 * 150, 4);
    EXPECT_TRUE(intro.IsFinished());
    EXPECT_TRUE(CMouseCursor::Instance()->bVisible);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_NONE);
}

TEST_F(IntroTest, SkipInputsCutOnlyTheHold)
{
    // The steps after which the logo is at full brightness: the last of the fade-in and the hold.
    int firstFull = 0;
    int lastFull = 0;
    int fullSteps = 0;
    auto countFull = [&](int step) {
        if (intro.GetFadeLevel() == 1.0f) {
            if (!fullSteps)
                firstFull = step - 1;
            lastFull = step - 1;
            ++fullSteps;
        }
    };
    const int plain = RunToEnd(countFull);
    const int plainFirstFull = firstFull;
    const int plainFull = fullSteps;
    const int fadeOut = plain - lastFull;
    EXPECT_NEAR(plainFirstFull, 150, 2);
    EXPECT_NEAR(plainFull, 2 * 150, 2);

    enum Phase { kFadeIn, kHold, kFadeOut };
    struct Case {
        const char* what;
        int key;  // -1: mouse button below
        int button;
        int at;  // the step the press comes in
        Phase phase;
    };
    const Case skips[] = {
        {"left click", -1, 0, 40, kFadeIn},
        {"right click", -1, 1, 40, kFadeIn},
        {"space", kSpace, 0, 40, kFadeIn},
        {"return", kReturn, 0, 40, kFadeIn},
        {"keypad enter", kPadEnter, 0, 40, kFadeIn},
        {"space in the hold", kSpace, 0, 200, kHold},
        {"click in the fade-out", -1, 0, plain - 20, kFadeOut},
    };
    for (const Case& c : skips) {
        SCOPED_TRACE(c.what);
        intro.Leave();
        ASSERT_TRUE(intro.Enter());
        CStateManager::MainInstance()->SetPendingState(STATE_NO_CHANGE);
        fullSteps = 0;
        int steps = RunToEnd([&](int step) {
            countFull(step);
            bool down = step == c.at;
            if (c.key >= 0)
                Hold(c.key, down);
            else if (down)
                input->PressButton(c.button);
            else
                input->ReleaseButton(c.button);
        });
        switch (c.phase) {
        case kFadeIn:  // the fade-in completes (the press took one step), one hold step, the fade-out
            EXPECT_EQ(firstFull, plainFirstFull + 1);
            EXPECT_EQ(fullSteps, 2);
            EXPECT_EQ(steps, firstFull + 1 + fadeOut);
            EXPECT_NEAR(steps, 2 * 150, 4);
            break;
        case kHold:  // the press takes its step, one more hold step, the fade-out
            EXPECT_EQ(firstFull, plainFirstFull);
            EXPECT_EQ(lastFull, c.at + 1);
            EXPECT_EQ(steps, c.at + 1 + fadeOut);
            break;
        case kFadeOut:  // nothing changes but the step the press took
            EXPECT_EQ(fullSteps, plainFull);
            EXPECT_EQ(steps, plain + 1);
            break;
        }
    }
}

TEST_F(IntroTest, OtherKeysHeldKeysAndConsumedClicksDoNotSkip)
{
    // Held from before the intro started: no press edge.
    Hold(kSpace, true);
    CInput::Instance()->Update();
    int steps = RunToEnd([&](int step) {
        Hold(kLetterA, step % 2 == 0);
        Hold(kLeftArrow, step % 3 == 0);
        if (step == 200)
            input->PressButton(0);
    }, [](int step) {
        if (step == 200)
            CInput::Instance()->bClickConsumed = 1;  // an overlay screen took it
    });
    EXPECT_NEAR(steps, 4 * 150, 4);
}

TEST_F(IntroTest, EscapeIsLeftToTheWindow)
{
    EXPECT_FALSE(intro.OnEscape());
    EXPECT_STREQ(intro.GetName(), "CIntro");
}

TEST(StateFactoryTest, BuildsTheIntroAndNothingForUnknownIds)
{
    std::unique_ptr<CEngineState> intro(CreateState(STATE_INTRO));
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->GetName(), "CIntro");
    for (int id : {0, -1, STATE_NO_CHANGE, STATE_NONE, 12345})
        EXPECT_EQ(CreateState(id), nullptr) << id;
}

}  // namespace
