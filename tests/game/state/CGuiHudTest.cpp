// The in-game HUD: its icons, the lives blink, the extra-life notice, the tooltips
// and the player's name made to fit.
#include "game/state/CGuiHud.h"

#include <memory>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/StateIds.h"
#include "platform/input/FakeInputSystem.h"
#include "screens/CreateState.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// Runs one CGuiHud against fake input and a recording graphics device. CurrentPlayer,
// CurrentLevel, MainFont, the cursor and the state managers are globals shared with other tests,
// so SetUp gives the ones it needs known values.
class HudTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        // A grid font: every character is as wide as the character size.
        WriteFile("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
        WriteFile("texpack_face.tga", gfxtest::SolidTga24(256, 256, 9, 9, 9));
        ASSERT_TRUE(MainFont.InitFromNames("font", nullptr, 32, 32));
        TexpackFace = textures()->LoadTexture("texpack_face", 0);
        // The fake input has to be in place before CInput::Create runs; TearDown undoes the two in
        // reverse order.
        install = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        Language.SetLanguage(LANGUAGE_ENGLISH);
        player.iLives = 3;
        std::snprintf(player.szName, sizeof(player.szName), "%s", "Ann");
        CurrentPlayer = &player;
        CurrentLevel = 7;
    }
    void TearDown() override
    {
        // A test may have left the HUD already, as the name test does after each case, so Leave
        // gets called twice in a row here.
        hud.Leave();
        CurrentPlayer = nullptr;
        // The managers outlive the test, and the STATE_EDITOR request of the first test would
        // otherwise still be pending in the next one.
        CStateManager::MainInstance()->SetPendingState(STATE_NO_CHANGE);
        CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
        CInput::Instance()->Destroy();
        install.reset();
        GfxFixture::TearDown();
    }
    // Moves the cursor tip first, then updates the input and the HUD, so the hover is worked out
    // from the new position within the same step.
    void Step(float x, float y)
    {
        CMouseCursor::Instance()->vTip.x = x;
        CMouseCursor::Instance()->vTip.y = y;
        CInput::Instance()->Update();
        hud.Update(CEngine::fTimeStep);
    }
    // True only when both labels show, so a false result does not tell which of them is hidden.
    bool LivesShown() const { return hud.TimesLabel().bVisible && hud.LivesLabel().bVisible; }

    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> install;
    PlayerProfile player;
    CGuiHud hud;
};

TEST_F(HudTest, IconsLabelsAndTheirCommands)
{
    ASSERT_TRUE(hud.Enter());
    EXPECT_EQ(hud.GetControlCount(), 7);
    // The icons stand edge to edge, 32 pixels apart. Their u values are left edges in the
    // 256-pixel texture from SetUp: 0, 64 and 128 give 0, 0.25 and 0.5.
    struct Icon {
        const CGuiImageButton& button;
        int x, command;
        float u;
    } icons[] = {
        {hud.ExitButton(), 600, CMD_EXIT, 128 / 256.0f},
        {hud.MainMenuButton(), 568, STATE_MAINMENU, 64 / 256.0f},
        {hud.PauseButton(), 536, CMD_PAUSE, 0.0f},
    };
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.command);
        EXPECT_EQ(icon.button.GetX(), icon.x);
        EXPECT_EQ(icon.button.GetY(), 5);
        EXPECT_EQ(icon.button.GetWidth(), 32);
        EXPECT_EQ(icon.button.GetCommand(), icon.command);
        // The cast is legal because hud itself is not const, and the picture is only read.
        CGuiImageButton& b = const_cast<CGuiImageButton&>(icon.button);
        EXPECT_FLOAT_EQ(b.Picture().GetX(), static_cast<float>(icon.x));
        EXPECT_FLOAT_EQ(b.Picture().GetUMin(), icon.u);
        EXPECT_FLOAT_EQ(b.Picture().GetVMin(), 64 / 256.0f);
        EXPECT_EQ(b.Picture().GetFrameCount(), 2);
    }
    // Enter fills in the name but not the progress: lives read 0 although the player has 3, until
    // MSG_LEVEL_STARTED arrives.
    EXPECT_STREQ(hud.LevelLabel().GetText(), "");
    EXPECT_STREQ(hud.LivesLabel().GetText(), "0");
    EXPECT_EQ(hud.LivesLabel().GetX(), 74);
    EXPECT_STREQ(hud.NameLabel().GetText(), "Ann");

    hud.OnMessage(MSG_LEVEL_STARTED, 0);
    EXPECT_STREQ(hud.LevelLabel().GetText(), "LEVEL 7");
    EXPECT_STREQ(hud.LivesLabel().GetText(), "3");
    // Rules out a request left from before, so the next check proves that the message made it.
    EXPECT_FALSE(CStateManager::MainInstance()->GetPendingState() == STATE_EDITOR);
    // A state id sent as a message becomes the main manager's next state, while the overlay
    // manager is asked for STATE_NONE.
    hud.OnMessage(STATE_EDITOR, 0);
    EXPECT_EQ(CStateManager::MainInstance()->GetPendingState(), STATE_EDITOR);
    EXPECT_EQ(CStateManager::OverlayInstance()->GetPendingState(), STATE_NONE);
    hud.OnMessage(MSG_GUI_HIDE, 0);
    EXPECT_FALSE(hud.IsActive());

    // The factory builds one too, though nothing enters it.
    std::unique_ptr<CEngineState> built(CreateState(STATE_HUD));
    ASSERT_NE(built, nullptr);
    EXPECT_STREQ(built->GetName(), "CGuiHud");
}

// The width is the number of characters times the character size. Five characters at 24 would be
// 120 and are shrunk, while 115 is accepted, so the limit lies between 115 and 119. Eleven
// characters at 11 would be 121, hence size 10.
TEST_F(HudTest, TheNameShrinksUntilItFits)
{
    struct Case {
        const char* name;
        int width;  // at the size it ends at, 24 x 24 at most
    } cases[] = {
        {"Anna", 96},            // 4 x 24 fits
        {"Annie", 115},          // 5 x 23
        {"Maximiliana", 110},    // 11 x 10
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::snprintf(player.szName, sizeof(player.szName), "%s", c.name);
        // The name is fitted on Enter, so each case enters again after changing it.
        ASSERT_TRUE(hud.Enter());
        EXPECT_EQ(hud.NameLabel().GetTextWidth(), c.width);
        hud.Leave();
    }
}

TEST_F(HudTest, ALostLifeBlinksElevenTimesAndEndsShown)
{
    ASSERT_TRUE(hud.Enter());
    hud.OnMessage(MSG_LIFE_LOST, 0);
    EXPECT_TRUE(hud.IsBlinking());
    EXPECT_FALSE(LivesShown());
    // The number is brought up to date at once, even while its label is hidden.
    EXPECT_STREQ(hud.LivesLabel().GetText(), "3");

    int flips = 0;
    bool shown = false;
    int steps = 0;
    // The bound stops a blink that never ends from hanging the test. A correct run takes about 301
    // + 660 = 961 steps.
    for (; hud.IsBlinking() && steps < 2000; ++steps) {
        hud.OnUpdate(CEngine::fTimeStep);
        if (LivesShown() != shown) {
            shown = !shown;
            ++flips;
        }
        // A second life lost half-way starts the blink again, hidden.
        if (steps == 300) {
            // A flip comes about every 60 steps, so five have passed and the labels are showing.
            // Restarting must therefore really hide them.
            hud.OnMessage(MSG_LIFE_LOST, 0);
            EXPECT_FALSE(LivesShown());
            shown = false;
            flips = 0;
        }
    }
    // The blink starts hidden, so only an odd number of flips can end with the labels shown.
    EXPECT_EQ(flips, 11);
    EXPECT_TRUE(LivesShown());
    // The restart came after 301 updates, which are taken off. Eleven flips of 0.4 s at 150 steps
    // a second make 660 steps, and the tolerance leaves about one step of rounding for each flip.
    EXPECT_NEAR(steps - 301, 11 * 0.4 * 150, 12);
}

TEST_F(HudTest, ExtraLifeNoticeRestartsAndFadesInItsLastSecond)
{
    ASSERT_TRUE(hud.Enter());
    // A time of -1 means that no notice is running.
    EXPECT_FLOAT_EQ(hud.GetNoticeTime(), -1.0f);
    player.bExtraLife = 1;
    player.iLives = 4;
    // One update takes the flag, clears it, refreshes the lives and starts the 3 seconds. It also
    // counts its own step, so slightly less than 3 is left.
    hud.OnUpdate(CEngine::fTimeStep);
    EXPECT_EQ(player.bExtraLife, 0);
    EXPECT_STREQ(hud.LivesLabel().GetText(), "4");
    EXPECT_NEAR(hud.GetNoticeTime(), 3.0f - CEngine::fTimeStep, 1e-5);
    for (int i = 0; i < 150; ++i)
        hud.OnUpdate(CEngine::fTimeStep);
    // About 2 seconds are left by now. A second extra life sets the time back to 3 instead of
    // adding to it.
    player.bExtraLife = 1;
    hud.OnUpdate(CEngine::fTimeStep);
    EXPECT_NEAR(hud.GetNoticeTime(), 3.0f - CEngine::fTimeStep, 1e-5);

    // Draws the HUD into an emptied record and returns the alpha of the notice, the top byte of
    // the first vertex colour.
    auto noticeAlpha = [&]() {
        device()->ClearRecord();
        hud.DrawHud();
        // The lives icon, then the notice text.
        EXPECT_GE(device()->vDraws.size(), 2u);
        const platform::RecordedDraw& d = device()->vDraws[1];
        return static_cast<int>(device()->DrawVertices(d)[0].colour >> 24);
    };
    EXPECT_EQ(noticeAlpha(), 255);
    while (hud.GetNoticeTime() > 0.5f)
        hud.OnUpdate(CEngine::fTimeStep);
    // Half a second left gives half of 255. One step changes the alpha by about 1.7, which the
    // tolerance covers.
    EXPECT_NEAR(noticeAlpha(), 0.5 * 255, 4);
    // The faded colour must not stay set, or whatever is drawn next would be transparent too.
    EXPECT_EQ(gfx()->GetCurrentColour(), 0xFFFFFFFFu);
}

TEST_F(HudTest, TooltipOfTheHoveredIcon)
{
    ASSERT_TRUE(hud.Enter());
    // The first three points are the icon centres, such as 536 + 16 = 552, and the last lies off
    // the icons. Every tooltip line is a draw of its own, so the main menu icon gives 1 + 2 = 3
    // draws.
    struct Case {
        float x, y;
        size_t lines;
    } cases[] = {
        {552, 20, 1},  // pause
        {584, 20, 2},  // main menu
        {616, 20, 1},  // exit
        {300, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Step(c.x, c.y);
        device()->ClearRecord();
        hud.DrawHud();
        EXPECT_EQ(device()->vDraws.size(), 1 + c.lines);  // the lives icon and the lines
    }
    // The shared font is left 22 wide, not the 32 from SetUp, even when the last draw had no
    // tooltip.
    EXPECT_EQ(MainFont.GetCharWidth(), 22);
}

}  // namespace
