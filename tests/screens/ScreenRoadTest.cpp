// Roads through the screens as the engine runs them: both state managers updated step
// by step and the requested switches applied at the end of each step.
#include <string>

#include <gtest/gtest.h>

#include "screens/CGuiEnterName.h"
#include "screens/CGuiHighscore.h"
#include "screens/CGuiLanguage.h"
#include "screens/CGuiMenu.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;

class ScreenRoadTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        CStateManager::SetStateFactory(CreateState);
    }
    static CStateManager* Main() { return CStateManager::MainInstance(); }
    static CStateManager* Overlay() { return CStateManager::OverlayInstance(); }

    // One step of the frame with the left button as given, then the switches.
    void Frame(bool leftDown = false)
    {
        if (leftDown)
            inputState->PressButton(0);
        else
            inputState->ReleaseButton(0);
        CInput::Instance()->Update();
        Overlay()->UpdateAll(CEngine::fTimeStep);
        Main()->UpdateAll(CEngine::fTimeStep);
        Overlay()->ExitIfPending();
        Main()->ExitIfPending();
        Overlay()->ApplyPending();
        Main()->ApplyPending();
    }
    // The class names on the overlay and on main, "-" for an empty manager.
    static std::string Screens()
    {
        auto name = [](CStateManager* m) { return m->GetState(0) ? std::string(m->GetState(0)->GetName()) : "-"; };
        return name(Overlay()) + "/" + name(Main());
    }
    // Waits for the slide-ins, then clicks the control of the screen that shows it.
    void ClickOn(const CGuiControl& control)
    {
        PointAt(0, 479);
        for (int i = 0; i < 300; ++i)
            Frame();
        PointAt(static_cast<float>(control.GetX()), static_cast<float>(control.GetY() + 4));
        Frame();
        Frame(true);
        Frame();
    }
    template <class T>
    T& Shown(CStateManager* manager)
    {
        T* screen = dynamic_cast<T*>(manager->GetState(0));
        EXPECT_NE(screen, nullptr) << Screens();
        return *screen;
    }
};

TEST_F(ScreenRoadTest, FirstStartLanguageNameMenuHighscoresAndBack)
{
    Language.iLanguage = LANGUAGE_NONE;
    ASSERT_TRUE(Main()->EnterState(STATE_STARTUP));
    EXPECT_EQ(Screens(), "-/CGuiLanguage");

    ClickOn(Shown<CGuiLanguage>(Main()).EnglishButton());
    EXPECT_EQ(Language.GetLanguage(), LANGUAGE_ENGLISH);
    EXPECT_EQ(Screens(), "-/CGuiEnterName");
    EXPECT_TRUE(Exists("sound.cfg")) << "written as the language choice left";

    Shown<CGuiEnterName>(Main());
    for (char c : std::string("Ann\r"))
        Main()->CharAll(c);
    Frame();
    EXPECT_EQ(Screens(), "-/CGuiMenu");
    ASSERT_EQ(Players.size(), 1u);
    EXPECT_TRUE(Exists("players.cfg"));

    // The menu on main leads to the tables on the overlay; two clicks lead back.
    CGuiMenu& menu = Shown<CGuiMenu>(Main());
    Touch(CurrentPlayer->szSaveFile);
    ClickOn(menu.HighscoreButton());
    EXPECT_EQ(Screens(), "CGuiHighscore/-");
    EXPECT_STREQ(Shown<CGuiHighscore>(Overlay()).Title().GetText(), "Highscore Child mode");
    ClickOn(Shown<CGuiHighscore>(Overlay()).Footer());
    EXPECT_STREQ(Shown<CGuiHighscore>(Overlay()).Title().GetText(), "Highscore Normal mode");
    ClickOn(Shown<CGuiHighscore>(Overlay()).Footer());
    EXPECT_EQ(Screens(), "CGuiMenu/-");
    EXPECT_TRUE(Exists(CurrentPlayer->szSaveFile));

    // Escape on the menu ends the program.
    EXPECT_TRUE(Overlay()->EscapeAll());
    EXPECT_TRUE(QuitAsked());
}

TEST_F(ScreenRoadTest, LaterStartsGoStraightToTheMenu)
{
    UseLanguage(LANGUAGE_SWEDISH);
    CreateProfile("Bo");
    ASSERT_TRUE(Main()->EnterState(STATE_STARTUP));
    EXPECT_EQ(Screens(), "-/CGuiMenu");
    EXPECT_STREQ(Shown<CGuiMenu>(Main()).HighscoreButton().GetText(), "Topplistan");
}

}  // namespace
