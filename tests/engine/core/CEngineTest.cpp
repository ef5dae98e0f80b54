/*
 * Drives the engine's frame loop on a hand-stepped clock, without starting its services, and reads
 * the results from the shared journal. Most tests put a recording state into each layer, let
 * FrameAfter move the clock and run one frame, and compare the entries with the expected order.
 * That covers the fixed steps and their carry, the sleep at the end of a frame, delayed state
 * switches and the order in which events reach the layers. The timer and the two state managers
 * outlive a test, so SetUp and TearDown must put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/core/CTimer.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Random.h"
#include "platform/system/FakeClock.h"
#include "tests/engine/core/RecordingState.h"

using platform::system::CLOCK_TICKS_PER_SECOND;
using platform::system::FakeClock;
using test::Journal;
using test::Note;
using test::StateIn;
using Entries = std::vector<std::string>;

namespace {

// The expected lists spell these numbers out as "S1" and "S2", so changing an ID means changing
// the lists too.
constexpr int MAIN_ID = 1;
constexpr int OVERLAY_ID = 2;

// A fresh engine on a hand-stepped clock, with a recording state in each layer.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTimer::Instance()->Reset();
        engine = std::make_unique<CEngine>();
        CStateManager::SetStateFactory(test::MakeState);
        Journal().clear();
    }

    void TearDown() override
    {
        for (CStateManager* manager : {CStateManager::OverlayInstance(), CStateManager::MainInstance()}) {
            // The true empties the layer first, and STATE_NO_CHANGE then enters nothing. Without
            // it, a test that repeats SetUp would put a second state 1 into the main layer and
            // FrameAfter would count its updates twice.
            manager->ChangeState(STATE_NO_CHANGE, true);
            manager->SetPendingState(STATE_NO_CHANGE);
            manager->bLogging = false;
        }
        CStateManager::SetStateFactory(nullptr);
        CEngine::SetInitCallback(nullptr);
        CEngine::SetShutdownCallback(nullptr);
        Journal().clear();
    }

    // Enters both states at once instead of leaving requests for the next frame, then drops the
    // enter entries so that lists begin with what the test does.
    static void StartBothLayers()
    {
        CStateManager::MainInstance()->ChangeState(MAIN_ID, false);
        CStateManager::OverlayInstance()->ChangeState(OVERLAY_ID, false);
        Journal().clear();
    }

    // Runs one frame after `seconds` of real time and gives the steps it took.
    int FrameAfter(double seconds)
    {
        clock.AdvanceSeconds(seconds);
        // Only entries from this index on are counted, so earlier frames in the journal do not
        // matter. Each step updates the main state once, which makes its updates the step count;
        // with no main state the result is 0.
        size_t before = Journal().size();
        engine->Frame();
        return static_cast<int>(std::count(Journal().begin() + static_cast<long>(before), Journal().end(),
                                           "S" + std::to_string(MAIN_ID) + ".update"));
    }

    FakeClock clock;
    std::unique_ptr<CEngine> engine;
};

}  // namespace

TEST(CEngineConstants, FixedStepIsTheFloatNearestOneHundredFiftieth)
{
    EXPECT_FLOAT_EQ(CEngine::fTimeStep, 0.0066666668f);
    // EXPECT_FLOAT_EQ tolerates a few units in the last place. This comparison is exact, and the
    // step counts below depend on the exact value.
    EXPECT_EQ(static_cast<double>(CEngine::fTimeStep), static_cast<double>(1.0f / 150.0f));
}

// A frame adds its time, at most 0.1 s, to the carry and takes out whole steps. As a float the
// step lies slightly above 1/150, so 15 steps are a little more than 0.1 and a first tenth gives
// 14. At 16 ms the carry goes 2.67, 5.33, 1.33 and 4 ms, which gives 2, 2, 3 and 2 steps.
TEST_F(EngineTest, FrameArithmetic)
{
    struct Case {
        const char* what;
        std::vector<double> intervals;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"no time", {0.0}, {0}},
        {"one step", {1.0 / 150.0}, {1}},
        {"a full tenth carries just under one step", {0.1}, {14}},
        {"two seconds are capped to a tenth", {2.0}, {14}},
        {"a tenth after the carry", {0.1, 0.1, 0.1}, {14, 15, 15}},
        {"five milliseconds at a time, with the float drift", {0.005, 0.005, 0.005, 0.005, 0.005, 0.005},
         {0, 1, 1, 0, 1, 1}},
        {"sixty frames a second", {0.016, 0.016, 0.016, 0.016}, {2, 2, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine and a reset timer for each row, since a carry left by the previous row
        // would shift the counts.
        TearDown();
        SetUp();
        StartBothLayers();
        std::vector<int> steps;
        for (double interval : c.intervals)
            steps.push_back(FrameAfter(interval));
        EXPECT_EQ(steps, c.steps);
        // What is left is always less than a step and never negative; a time exactly equal to one
        // step is used up.
        EXPECT_LT(engine->GetFrameTime(), CEngine::fTimeStep);
        EXPECT_GE(engine->GetFrameTime(), 0.0f);
    }
}

TEST_F(EngineTest, FullTenthLeavesAlmostOneStep)
{
    FrameAfter(0.1);
    // After 14 steps, 0.1 - 14 * 0.0066667 is left, which falls short of a fifteenth step only by
    // rounding. The carry builds up even though no state is entered here.
    EXPECT_GT(engine->GetFrameTime(), CEngine::fTimeStep * 0.999f);
    EXPECT_LT(engine->GetFrameTime(), CEngine::fTimeStep);
}

TEST_F(EngineTest, StepsUpdateOverlayFirstAndDrawMainFirst)
{
    StartBothLayers();
    // Two steps and half a step of carry. The overlay updates before main but draws after it, and
    // so ends up on top.
    FrameAfter(2.5 / 150.0);
    EXPECT_EQ(Journal(), (Entries{"S2.update", "S1.update", "S2.update", "S1.update", "S1.render", "S2.render"}));

    Journal().clear();
    FrameAfter(0.0);
    EXPECT_EQ(Journal(), (Entries{"S1.render", "S2.render"})) << "a frame without a step still draws";
}

// A frame is filled up to 10 ms with a fine-grained sleep: 1234 microseconds of work leave 8766,
// expected as 8766000 nanoseconds. From 10 ms to just under 11 ms a sleep of zero is still made;
// from 11 ms on there is none.
TEST_F(EngineTest, FrameSleepsTheRestOfTenMilliseconds)
{
    struct Case {
        int64_t workMicroseconds;  // time the frame's own work takes
        std::vector<int64_t> sleepNanoseconds;
    };
    const Case cases[] = {
        {0, {10000000}}, {1234, {8766000}}, {3500, {6500000}}, {9999, {1000}},
        {10000, {0}},    {10900, {0}},      {11000, {}},       {250000, {}},
    };
    // Statics, because the update callback below captures nothing and has to reach the clock and
    // the row's value some other way.
    static int64_t s_workMicroseconds = 0;
    static FakeClock* s_clock = nullptr;
    s_clock = &clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workMicroseconds);
        TearDown();
        SetUp();
        StartBothLayers();
        s_workMicroseconds = c.workMicroseconds;
        StateIn(CStateManager::MainInstance())->pOnUpdate = [](test::RecordingState&) {
            s_clock->AdvanceMicroseconds(s_workMicroseconds);
        };
        // The clock fake lives through all rows, so the sleeps of earlier rows are dropped here.
        clock.vSleepTicks.clear();
        // Exactly one step, so the callback runs once and adds the row's work time once.
        FrameAfter(1.0 / 150.0);
        EXPECT_EQ(clock.vSleepTicks, c.sleepNanoseconds);
        EXPECT_TRUE(clock.vSleeps.empty()) << "no whole-millisecond sleeps";
    }
}

TEST_F(EngineTest, SwitchesApplyAfterTheFrameOverlayFirst)
{
    StartBothLayers();
    engine->SetMainState(11);
    engine->SetOverlayState(12);
    EXPECT_EQ(StateIn(CStateManager::MainInstance())->iId, MAIN_ID) << "only recorded";
    FrameAfter(1.0 / 150.0);
    // Both old states are gone before either new one enters, so a new state never meets the old
    // state of the other layer.
    EXPECT_EQ(Journal(), (Entries{"S2.update", "S1.update", "S1.render", "S2.render", "S2.leave", "S2.delete",
                                  "S1.leave", "S1.delete", "S12.enter", "S11.enter"}));
}

TEST_F(EngineTest, LastRequestOfAFrameWinsAndNoneEmpties)
{
    StartBothLayers();
    engine->SetMainState(11);
    engine->SetMainState(13);
    engine->SetOverlayState(STATE_NONE);
    // Requests are applied even in a frame that takes no step.
    FrameAfter(0.0);
    EXPECT_EQ(StateIn(CStateManager::MainInstance())->iId, 13);
    // The new state replaced the old one; it was not added in the second slot.
    EXPECT_EQ(CStateManager::MainInstance()->GetState(1), nullptr);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetState(0), nullptr);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "S11.enter"), 0);
}

TEST_F(EngineTest, StateSwitchingAwayKeepsItsStepsAndItsLastDraw)
{
    StartBothLayers();
    // The request comes in the middle of the frame's three steps. The old state still gets the
    // remaining steps and the draw, because switches wait until the frame has been drawn.
    StateIn(CStateManager::MainInstance())->pOnUpdate = [](test::RecordingState& self) {
        if (self.iUpdates == 1)
            CEngine::Instance()->SetMainState(20);
    };
    FrameAfter(3.5 / 150.0);
    EXPECT_EQ(Journal(), (Entries{"S2.update", "S1.update", "S2.update", "S1.update", "S2.update", "S1.update",
                                  "S1.render", "S2.render", "S1.leave", "S1.delete", "S20.enter"}));
}

TEST_F(EngineTest, FailedEnterOnASwitchLeavesTheStateInItsLayer)
{
    StartBothLayers();
    engine->SetMainState(test::ENTER_FAILS);
    engine->SetOverlayState(test::UNKNOWN_ID);
    FrameAfter(0.0);
    ASSERT_NE(StateIn(CStateManager::MainInstance()), nullptr);
    EXPECT_EQ(StateIn(CStateManager::MainInstance())->iId, test::ENTER_FAILS);
    // The unknown ID has emptied the overlay without a replacement, so the next frame lists
    // entries of the main layer alone.
    EXPECT_EQ(CStateManager::OverlayInstance()->GetState(0), nullptr);
    Journal().clear();
    FrameAfter(1.0 / 150.0);
    EXPECT_EQ(Journal(), (Entries{"S500.update", "S500.render"})) << "it runs like any other state";
}

TEST_F(EngineTest, EscapeGoesToTheOverlayOnlyWhenMainDidNotHandleIt)
{
    StartBothLayers();
    EXPECT_FALSE(engine->OnEscape());
    EXPECT_EQ(Journal(), (Entries{"S1.escape", "S2.escape"}));

    Journal().clear();
    StateIn(CStateManager::MainInstance())->bHandlesEscape = true;
    EXPECT_TRUE(engine->OnEscape());
    EXPECT_EQ(Journal(), (Entries{"S1.escape"}));

    Journal().clear();
    StateIn(CStateManager::MainInstance())->bHandlesEscape = false;
    StateIn(CStateManager::OverlayInstance())->bHandlesEscape = true;
    EXPECT_TRUE(engine->OnEscape());
    EXPECT_EQ(Journal(), (Entries{"S1.escape", "S2.escape"}));
}

// Messages go to main first, characters to the overlay first. 0xE4 arrives as 228, not as a
// negative char, and the pointer passes through as a plain number, which is why the list holds its
// address.
TEST_F(EngineTest, EventsReachTheLayersInTheirOrder)
{
    StartBothLayers();
    int value = 7;
    engine->BroadcastMessage(4001, reinterpret_cast<intptr_t>(&value));
    engine->OnChar(0xE4);
    engine->Activate();
    engine->Deactivate();
    const std::string param = std::to_string(reinterpret_cast<intptr_t>(&value));
    EXPECT_EQ(Journal(), (Entries{"S1.message 4001 " + param, "S2.message 4001 " + param, "S2.char 228", "S1.char 228",
                                  "S1.activate", "S2.activate", "S2.deactivate", "S1.deactivate"}));
}

TEST_F(EngineTest, TimeSpentInactiveIsNotGameTime)
{
    StartBothLayers();
    clock.AdvanceSeconds(5.0);
    // Activating restarts the time measurement. Otherwise the five seconds would be cut to a tenth
    // and the frame would take 14 steps instead of 1.
    engine->Activate();
    EXPECT_EQ(FrameAfter(1.0 / 150.0), 1);
}

TEST_F(EngineTest, DestroyEmptiesOverlayThenMainThenShutsTheGameDown)
{
    StartBothLayers();
    // This request is still pending when the engine goes down; it is dropped, and state 30 never
    // enters.
    engine->SetMainState(30);
    CEngine::SetShutdownCallback([] { Note("shutdown"); });
    engine->Destroy();
    EXPECT_EQ(Journal(), (Entries{"S2.leave", "S2.delete", "S1.leave", "S1.delete", "shutdown"}));
    EXPECT_EQ(CStateManager::MainInstance()->GetState(0), nullptr);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetState(0), nullptr);
}

TEST_F(EngineTest, OpenOnExitKeepsTheFirstText)
{
    EXPECT_EQ(engine->GetOpenOnExit(), "");
    // Null is ignored and does not count as the first text, so the next call still sets it. Once a
    // text is stored, later ones have no effect.
    engine->SetOpenOnExit(nullptr);
    EXPECT_EQ(engine->GetOpenOnExit(), "");
    engine->SetOpenOnExit("https://first.example/");
    engine->SetOpenOnExit("https://second.example/");
    EXPECT_EQ(engine->GetOpenOnExit(), "https://first.example/");
}

TEST_F(EngineTest, LoggingSwitchReachesBothManagers)
{
    engine->SetLogging(true);
    EXPECT_TRUE(CStateManager::MainInstance()->bLogging);
    EXPECT_TRUE(CStateManager::OverlayInstance()->bLogging);
    engine->SetLogging(false);
    EXPECT_FALSE(CStateManager::MainInstance()->bLogging);
    EXPECT_FALSE(CStateManager::OverlayInstance()->bLogging);
}

TEST(EngineServices, PointerCopiesAreTheAccessorsObjects)
{
    EXPECT_EQ(g_pLog, CLog::Instance());
    EXPECT_EQ(g_pMemory, CMemory::Instance());
    EXPECT_EQ(g_pTimer, CTimer::Instance());
    EXPECT_EQ(g_pFileManager, CFileManager::Instance());
    EXPECT_EQ(g_pSound, CSoundBass::Instance());
    EXPECT_EQ(g_pInput, CInput::Instance());
    EXPECT_EQ(g_pGfx, CGfxOGL::Instance());
    EXPECT_EQ(g_pTextures, CTextures::Instance());
    EXPECT_EQ(g_pMouseCursor, CMouseCursor::Instance());
    // The global pointer stands for the main layer. Code that wants the overlay has to ask for
    // OverlayInstance().
    EXPECT_EQ(g_pStateManager, CStateManager::MainInstance());
    EXPECT_NE(g_pStateManager, CStateManager::OverlayInstance());
    EXPECT_EQ(g_pImageLoader, CImageLoader::Instance());
    EXPECT_EQ(g_pEngine, CEngine::Instance());
}

TEST(CEngineConstruction, SeedsTheGeneratorWithTheTimeInSeconds)
{
    platform::system::FakeClock clock;
    // Must be set before the engine is constructed, since the constructor takes its seed from this
    // clock. Seeding again with the same number has to bring back the same two values.
    clock.iWallSeconds = 1767225600;
    CEngine engine;
    int first = Random();
    int second = Random();
    SeedRandom(1767225600u);
    EXPECT_EQ(Random(), first);
    EXPECT_EQ(Random(), second);
}
