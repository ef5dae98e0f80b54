// Roads through the screens as the engine runs them: both state managers updated step
// by step and the requested switches applied at the end of each step.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/CGuiEnterName.h"
#include "screens/CGuiHighscore.h"
#include "screens/CGuiLanguage.h"
#include "screens/CGuiMenu.h"
#include "screens/CGuiPlayer.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/EngineStep.h"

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
        testsupport::StepLayers();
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
    static std::vector<uint8_t> ReadAll(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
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

// A damaged "players.cfg" at start-up, with the saved game of a profile it lost still
// on disk: the profiles read whole are kept, so is the damaged file, and the player
// who is new under the lost profile's number is not offered its game.
TEST_F(ScreenRoadTest, ADamagedPlayerListKeepsWhatItCanAndANewPlayerStartsAfresh)
{
    CreateProfile("Ann");
    CreateProfile("Bo");
    SaveProfiles();
    const std::vector<uint8_t> whole = ReadAll("players.cfg");
    ASSERT_EQ(whole.size(), 8u + 2 * 108);
    // Both profiles have a game saved: the pair the continue question offers.
    WriteSavedGame(*Players[0]);
    WriteSavedGame(*Players[1]);
    const std::vector<uint8_t> oldSave = ReadAll("ply1.sav"), oldBoard = ReadAll("ply1.lvl");
    struct Case {
        const char* what;
        size_t cut;
        size_t kept;
    } cases[] = {
        {"cut to 50 bytes: no profile read whole", 50, 0},
        {"cut inside the second profile", 8 + 108 + 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main()->ExitAll();
        DeleteProfiles();
        for (const char* name : {"players.cfg.old", "ply1.sav.old", "ply1.lvl.old", "ply2.sav.old", "ply2.lvl.old"})
            std::filesystem::remove(name);
        for (const char* n : {"1", "2"}) {
            Write(std::string("ply") + n + ".sav", oldSave);
            Write(std::string("ply") + n + ".lvl", oldBoard);
        }
        const std::vector<uint8_t> damaged(whole.begin(), whole.begin() + static_cast<long>(c.cut));
        Write("players.cfg", damaged);

        LoadProfiles();  // as the game's start-up does
        ASSERT_EQ(Players.size(), c.kept);
        EXPECT_EQ(ReadAll("players.cfg.old"), damaged);
        ASSERT_TRUE(Main()->EnterState(STATE_STARTUP));
        if (c.kept == 0) {
            EXPECT_EQ(Screens(), "-/CGuiEnterName");
        } else {
            EXPECT_EQ(Screens(), "-/CGuiMenu");
            EXPECT_STREQ(CurrentPlayer->szName, "Ann");
            ClickOn(Shown<CGuiMenu>(Main()).PlayerNameButton());
            ClickOn(Shown<CGuiPlayer>(Overlay()).AddPlayerButton());
            EXPECT_EQ(Screens(), "-/CGuiEnterName");
        }
        for (char ch : std::string("Eve\r"))
            Main()->CharAll(ch);
        Frame();
        EXPECT_EQ(Screens(), "-/CGuiMenu");
        ASSERT_EQ(Players.size(), c.kept + 1);
        const std::string save = CurrentPlayer->szSaveFile;
        EXPECT_EQ(save, "ply" + std::to_string(c.kept + 1) + ".sav");
        // The old game under the new number is kept aside, not offered.
        EXPECT_FALSE(Exists(save));
        EXPECT_EQ(ReadAll(save + ".old"), oldSave);
        if (c.kept) {
            EXPECT_EQ(ReadAll("ply1.sav"), oldSave) << "the kept profile keeps its own game";
        }
        Shown<CGuiMenu>(Main()).OnMessage(STATE_GAME, 0);
        EXPECT_EQ(Pending(), screentest::Switch(STATE_NONE, STATE_GAME));
        ClearPending();
        // The list is written anew; the damaged file stays beside it.
        EXPECT_EQ(ReadAll("players.cfg").size(), 8 + 108 * (c.kept + 1));
        EXPECT_EQ(ReadAll("players.cfg.old"), damaged);
    }
}

}  // namespace
