/*
 * Tests one layer of states on its own: recorded requests, entering and leaving, the two slots and
 * the log lines. A switch takes three calls: SetPendingState records the ID, ExitIfPending removes
 * the old states and ApplyPending enters the new one. The recording states write each call they
 * get into the journal, and the tests compare its entries. The state factory is shared by all
 * managers, so the fixture installs it before each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/CLog.h"
#include "engine/core/CStateManager.h"
#include "tests/engine/core/RecordingState.h"

using test::Journal;
using test::StateIn;
using Entries = std::vector<std::string>;

namespace {

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CStateManager::SetStateFactory(test::MakeState);
        Journal().clear();
    }
    void TearDown() override
    {
        // Empties the layer before the journal is cleared, so that the leave and delete entries do
        // not spill into the next test.
        manager.ExitAll();
        CStateManager::SetStateFactory(nullptr);
        Journal().clear();
    }

    CStateManager manager;
};

}  // namespace

// Recording a request calls no state. ApplyPending also sets the request back to STATE_NO_CHANGE,
// so repeating the pair of calls does nothing.
TEST_F(StateManagerTest, RequestIsOnlyRecordedUntilApplied)
{
    EXPECT_EQ(manager.GetPendingState(), STATE_NO_CHANGE);
    manager.SetPendingState(7);
    EXPECT_EQ(manager.GetPendingState(), 7);
    EXPECT_TRUE(manager.IsExitPending());
    EXPECT_TRUE(Journal().empty());
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_EQ(Journal(), (Entries{"S7.enter"}));
    EXPECT_EQ(manager.GetPendingState(), STATE_NO_CHANGE);
    ASSERT_NE(StateIn(&manager), nullptr);
    EXPECT_EQ(StateIn(&manager)->iId, 7);

    Journal().clear();
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_TRUE(Journal().empty()) << "nothing pending, nothing happens";
}

TEST_F(StateManagerTest, LaterRequestReplacesEarlierAndNoChangeCancels)
{
    manager.ChangeState(1, false);
    Journal().clear();
    manager.SetPendingState(2);
    manager.SetPendingState(3);
    manager.ExitIfPending();
    manager.ApplyPending();
    // State 2 was overwritten before it was applied, so it is never made.
    EXPECT_EQ(Journal(), (Entries{"S1.leave", "S1.delete", "S3.enter"}));

    Journal().clear();
    manager.SetPendingState(4);
    // Cancelling keeps the current state: state 3 is neither left nor entered again.
    manager.SetPendingState(STATE_NO_CHANGE);
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(StateIn(&manager)->iId, 3);
}

TEST_F(StateManagerTest, StateNoneEmptiesTheLayer)
{
    manager.ChangeState(1, false);
    Journal().clear();
    manager.SetPendingState(STATE_NONE);
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_EQ(Journal(), (Entries{"S1.leave", "S1.delete"}));
    EXPECT_EQ(manager.GetState(0), nullptr);

    Journal().clear();
    manager.SetPendingState(STATE_NONE);
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_TRUE(Journal().empty()) << "already empty";
    // Neither special ID names a state, so the result is false even though nothing went wrong.
    EXPECT_FALSE(manager.ChangeState(STATE_NONE, true));
    EXPECT_FALSE(manager.ChangeState(STATE_NO_CHANGE, true));
}

TEST_F(StateManagerTest, FailedEnterKeepsTheStateRunningUntilTheLayerEmpties)
{
    // False reports the failed enter, but the object stays in its slot and gets updates, draws and
    // messages. It also gets a normal leave before deletion, so a state's leave code must cope
    // with a half-finished enter.
    EXPECT_FALSE(manager.ChangeState(test::ENTER_FAILS, true));
    ASSERT_NE(StateIn(&manager), nullptr);
    manager.UpdateAll(0.5f);
    manager.RenderAll();
    manager.MessageAll(3001, 9);
    EXPECT_EQ(Journal(), (Entries{"S500.enter", "S500.update", "S500.render", "S500.message 3001 9"}));
    Journal().clear();
    manager.SetPendingState(2);
    manager.ExitIfPending();
    manager.ApplyPending();
    EXPECT_EQ(Journal(), (Entries{"S500.leave", "S500.delete", "S2.enter"}));
}

TEST_F(StateManagerTest, UnknownIdOrNoFactoryEntersNothing)
{
    manager.ChangeState(1, false);
    Journal().clear();
    // With true the old state leaves before the new one is made, so a failure here leaves the
    // layer empty and does not bring state 1 back.
    EXPECT_FALSE(manager.ChangeState(test::UNKNOWN_ID, true));
    EXPECT_EQ(Journal(), (Entries{"S1.leave", "S1.delete"}));
    EXPECT_EQ(manager.GetState(0), nullptr);

    CStateManager::SetStateFactory(nullptr);
    EXPECT_FALSE(manager.EnterState(1));
    EXPECT_EQ(manager.GetState(0), nullptr);
}

// With false a state is added beside the one already there, up to two. All calls go through the
// slots in rising order, deactivation included; reversing the order between layers is the engine's
// job.
TEST_F(StateManagerTest, TwoSlotsThenFull)
{
    EXPECT_TRUE(manager.ChangeState(1, false));
    EXPECT_TRUE(manager.ChangeState(2, false));
    EXPECT_EQ(manager.FindFreeSlot(), -1);
    EXPECT_FALSE(manager.EnterState(3));
    Journal().clear();
    manager.UpdateAll(0.1f);
    manager.RenderAll();
    manager.CharAll(65);
    manager.ActivateAll();
    manager.DeactivateAll();
    EXPECT_EQ(Journal(), (Entries{"S1.update", "S2.update", "S1.render", "S2.render", "S1.char 65", "S2.char 65",
                                  "S1.activate", "S2.activate", "S1.deactivate", "S2.deactivate"}));
    Journal().clear();
    // State 2 stays in slot 1 and does not move up, so slot 0 is the free one. ExitAll then passes
    // over the empty slot.
    manager.ExitState(0);
    EXPECT_EQ(manager.FindFreeSlot(), 0);
    manager.ExitAll();
    EXPECT_EQ(Journal(), (Entries{"S1.leave", "S1.delete", "S2.leave", "S2.delete"}));
}

// Within a layer a handled escape does not stop the round, unlike between layers, where the engine
// skips the overlay once main has handled it. The result is true if at least one state handled it.
TEST_F(StateManagerTest, EscapeAsksBothSlotsEvenWhenTheFirstHandlesIt)
{
    manager.ChangeState(1, false);
    manager.ChangeState(2, false);
    StateIn(&manager, 0)->bHandlesEscape = true;
    Journal().clear();
    EXPECT_TRUE(manager.EscapeAll());
    EXPECT_EQ(Journal(), (Entries{"S1.escape", "S2.escape"}));
    StateIn(&manager, 0)->bHandlesEscape = false;
    EXPECT_FALSE(manager.EscapeAll());
}

TEST_F(StateManagerTest, LogLines)
{
    namespace fs = std::filesystem;
    fs::path previous = fs::current_path();
    fs::path folder = fs::temp_directory_path() / ("zl_smlog_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    bool wasEnabled = CLog::Instance()->IsEnabled();
    CLog::Instance()->SetEnabled(true);
    CLog::Instance()->Open();

    manager.bLogging = true;
    // The layer is still empty, so no exit line comes before this enter line.
    manager.ChangeState(12, true);
    manager.ChangeState(test::UNKNOWN_ID, true);
    // The failed state keeps slot 0 and state 1 then takes slot 1, which is why entering state 2
    // finds the layer full.
    manager.ChangeState(test::ENTER_FAILS, false);
    manager.ChangeState(1, false);
    manager.EnterState(2);
    // From here on successful enters and exits are silent: states 500, 1 and 3 leave no lines. The
    // missing factory is still reported, so that failure line does not depend on the switch.
    manager.bLogging = false;
    manager.ExitAll();
    manager.ChangeState(3, false);
    CStateManager::SetStateFactory(nullptr);
    manager.EnterState(4);

    std::ifstream in("log.dat");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "CStateManager::EnterState 12 - S12\n"
              "CStateManager::ExitState S12\n"
              "CStateManager::EnterState FAILED to create object\n"
              "CStateManager::EnterState 500 - S500\n"
              "CStateManager::EnterState FAILED to initialize object\n"
              "CStateManager::EnterState 1 - S1\n"
              "CStateManager::EnterState FAILED Too many engine states\n"
              "CStateManager::EnterState FAILED func_ptr NULL\n");

    // Moves the shared log back out of the folder before deleting it, and restores its switch for
    // the tests that follow.
    CLog::Instance()->Close();
    fs::current_path(previous);
    CLog::Instance()->Open();
    CLog::Instance()->SetEnabled(wasEnabled);
    fs::remove_all(folder);
}
