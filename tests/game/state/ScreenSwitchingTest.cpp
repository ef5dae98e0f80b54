/*
 * Calls the screen-switching functions and reads back what they leave in global variables and in
 * the two CStateManager singletons. Because that state is shared, the tests first write values
 * that differ from the expected results, so a function that did nothing would fail. Menu set-up is
 * also checked on a play field, through the draws the fixture's device records.
 */
#include "game/state/ScreenSwitching.h"

#include <gtest/gtest.h>

#include "tests/game/field/FieldTestSupport.h"

namespace fieldtest {
namespace {

class ScreenSwitching : public FieldFixture {};

TEST_F(ScreenSwitching, RequestsTakeEffectOnTheirManagers)
{
    GoToMainMenu();
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_NONE);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_MAINMENU);

    // Starts from 7 so that the reset to level 1 shows.
    CurrentLevel = 7;
    StartNewGame();
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(CurrentLevelName, "1.lvl");
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_GAME);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_NONE);
}

TEST_F(ScreenSwitching, NoCommandIsGlobal)
{
    // Mixes states, commands, a message and plain numbers; the streamed id names the one that
    // fails.
    for (int id : std::initializer_list<int>{0, -1, STATE_GAME, STATE_MAINMENU, CMD_EXIT, CMD_PAUSE, MSG_LEVEL_DONE, 99999})
        EXPECT_FALSE(HandleGlobalCommand(id)) << id;
}

TEST_F(ScreenSwitching, MenuSetUpDoesWhatTheScreenAsks)
{
    struct Case {
        MenuSetup setup;
        bool levelReset, clipped, continueReset;
        int lastMenu;
    };
    const Case cases[] = {
        {{true, true, true, true, STATE_MAINMENU}, true, true, true, STATE_MAINMENU},
        {{false, false, true, true, STATE_MULTIPLAYER}, false, false, true, STATE_MULTIPLAYER},
        {{true, true, false, false, 0}, true, true, false, 4242},
        {{false, false, false, false, 0}, false, false, false, 4242},
    };
    // The globals are set afresh for each case, as the previous one may have changed them. 4242 is
    // a marker: a setup holding 0 as its menu state must leave LastMenuState at 4242.
    for (const Case& c : cases) {
        CurrentLevelName = "9.lvl";
        EditorMode = 1;
        ContinueSavedGame = 1;
        LastMenuState = 4242;
        CMouseCursor::Instance()->SetClipRect(0.0f, 0.0f, 640.0f, 370.0f);
        CPlayField& backdrop = NewField();
        SetUpMenuScreen(backdrop, c.setup);
        EXPECT_TRUE(backdrop.bDemoMode);
        EXPECT_FALSE(backdrop.IsMessageBoxActive()) << "a backdrop starts no level";
        EXPECT_EQ(CurrentLevelName == "1.lvl", c.levelReset);
        EXPECT_EQ(EditorMode == 0, c.levelReset);
        EXPECT_EQ(CMouseCursor::Instance()->vClipMax.y == 480.0f, c.clipped);
        EXPECT_EQ(ContinueSavedGame == 0, c.continueReset);
        EXPECT_EQ(LastMenuState, c.lastMenu);
    }
    // The variable outlives this test, so the marker is replaced with a real state.
    LastMenuState = STATE_MAINMENU;
}

TEST_F(ScreenSwitching, BackgroundIsTheBackdropField)
{
    CPlayField& backdrop = NewField();
    SetUpMenuScreen(backdrop, MenuSetup{false, false, false, false, 0});
    // Drops draws recorded so far, so the 6 counted below come from rendering alone.
    Device()->ClearRecord();
    RenderPlayFieldBackground(backdrop);
    EXPECT_EQ(Device()->vDraws.size(), 6u) << "panel, frame, ceiling and floor";
}

}  // namespace
}  // namespace fieldtest
