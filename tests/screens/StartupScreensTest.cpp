// The first start: the state factory's choice after the intro, the language choice and
// the name entry.
#include <memory>

#include <gtest/gtest.h>

#include "screens/CGuiEnterName.h"
#include "screens/CGuiLanguage.h"
#include "screens/CreateState.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;
using screentest::Switch;

class StartupScreensTest : public ScreenFixture {};

TEST_F(StartupScreensTest, FactoryBuildsEveryMenuScreenByItsClassName)
{
    // The factory only constructs the screens here. None is entered, so the unique_ptr is all the
    // clean-up a row needs.
    CreateProfile("Ann");
    const struct {
        int id;
        const char* name;
    } table[] = {
        {STATE_MAINMENU, "CGuiMenu"},          {STATE_INTRO, "CIntro"},
        {STATE_OPTIONS, "CGuiOptions"},        {STATE_PLAYER, "CGuiPlayer"},
        {STATE_MULTIPLAYER, "CGuiMenu"},       {STATE_MULTIPLAYER_HOST, "CGuiMenu"},
        {STATE_MULTIPLAYER_JOIN, "CGuiMenu"},  {STATE_HIGHSCORE, "CGuiHighscore"},
        {STATE_ENTERNAME, "CGuiEnterName"},    {STATE_CONTINUE, "CGuiContinue"},
        {STATE_LOD, "CGuiLod"},
    };
    for (const auto& row : table) {
        std::unique_ptr<CEngineState> state(CreateState(row.id));
        ASSERT_NE(state, nullptr) << row.id;
        EXPECT_STREQ(state->GetName(), row.name) << row.id;
    }
    // STATE_NO_CHANGE and STATE_NONE are values for a pending switch, not screens, so the factory
    // must answer them with null like any unknown id.
    for (int id : {0, -1, STATE_NO_CHANGE, STATE_NONE, 10008, 20002, 12345})
        EXPECT_EQ(CreateState(id), nullptr) << id;
}

TEST_F(StartupScreensTest, StartupChoosesLanguageThenNameEntryThenMainMenu)
{
    // The same id is built three times while the conditions are met one by one: no language gives
    // the language choice, a language without players gives the name entry, and both together give
    // the menu.
    Language.iLanguage = LANGUAGE_NONE;
    std::unique_ptr<CEngineState> state(CreateState(STATE_STARTUP));
    EXPECT_STREQ(state->GetName(), "CGuiLanguage");

    UseLanguage(LANGUAGE_SWEDISH);
    state.reset(CreateState(STATE_STARTUP));
    EXPECT_STREQ(state->GetName(), "CGuiEnterName");

    // With a player the menu comes, and the table of the current difficulty is loaded first.
    CreateProfile("Ann");
    Difficulty = DIFFICULTY_CHILD_MODE;
    // The name is cleared so that "hs1.dat" can only come from the factory's own loading.
    HighscoreList.sFile.clear();
    state.reset(CreateState(STATE_STARTUP));
    EXPECT_STREQ(state->GetName(), "CGuiMenu");
    EXPECT_EQ(HighscoreList.sFile, "hs1.dat");
}

TEST_F(StartupScreensTest, LanguageChoiceTakesOnlyItsTwoButtons)
{
    const struct {
        int id;
        int stored;  // the byte "language.dat" holds, 0 for no file
    } table[] = {
        {LANGUAGE_ENGLISH, 1}, {LANGUAGE_SWEDISH, 2}, {0, 0}, {3, 0}, {-1, 0}, {CMD_OK, 0}, {MSG_GUI_HIDE, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        // The rows share one folder and one global language, so both are put back before each;
        // otherwise a refused id would find the file of an accepted one.
        std::filesystem::remove("language.dat");
        Language.iLanguage = LANGUAGE_NONE;
        // This screen runs without a manager, so the test itself has to pair Enter with Leave.
        CGuiLanguage screen;
        ASSERT_TRUE(screen.Enter());
        screen.OnMessage(row.id, 0);
        if (row.stored) {
            std::ifstream in("language.dat", std::ios::binary);
            EXPECT_EQ(in.get(), row.stored);
            EXPECT_EQ(Language.GetLanguage(), row.id);
            // An accepted choice asks for the start-up state again, and the factory then goes on
            // to the name entry or the menu, depending on whether there are players.
            EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_STARTUP));
        } else {
            EXPECT_FALSE(Exists("language.dat"));
            EXPECT_TRUE(Language.NoneChosen());
            EXPECT_EQ(Pending(), "-/-");
        }
        screen.Leave();
        ClearPending();
    }
}

TEST_F(StartupScreensTest, LanguageChoiceClickEscapeAndLeaving)
{
    Language.iLanguage = LANGUAGE_NONE;
    CGuiLanguage& screen = Open<CGuiLanguage>(STATE_STARTUP);
    EXPECT_EQ(CurrentLevelName, "1.lvl");
    EXPECT_EQ(EditorMode, 0);
    // The fixture starts this at 1, and unlike the main menu this screen leaves it so.
    EXPECT_EQ(ContinueSavedGame, 1) << "not reset by this screen";
    EXPECT_STREQ(screen.Title().GetText(), "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K");
    EXPECT_EQ(screen.EnglishButton().GetX(), 240);
    EXPECT_EQ(screen.SwedishButton().GetX(), 400);
    EXPECT_EQ(screen.SwedishButton().GetY(), 230);

    // Escape closes the window and stores nothing.
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_TRUE(QuitAsked());
    EXPECT_FALSE(Exists("language.dat"));

    // A click on SVENSKA, even while the buttons still slide in.
    Click(screen, screen.SwedishButton());
    // The click sets the language at once, but the sound settings are written only when the screen
    // leaves, which ExitAll brings about below.
    EXPECT_EQ(Language.GetLanguage(), LANGUAGE_SWEDISH);
    EXPECT_FALSE(Exists("sound.cfg"));
    CStateManager::MainInstance()->ExitAll();
    EXPECT_TRUE(Exists("sound.cfg"));
}

class NameEntryTest : public ScreenFixture {
protected:
    static void Type(CGuiEnterName& into, const char* text)
    {
        // The cast makes a letter such as \xC5 arrive as 197; where char is signed it would
        // otherwise be a negative number.
        for (const char* c = text; *c; ++c)
            into.OnChar(static_cast<unsigned char>(*c));
    }
    void Type(const char* text) { Type(screen, text); }
    // As a member, the screen is constructed before SetUp has made the font and set the language,
    // so whatever depends on them has to wait for Enter.
    CGuiEnterName screen;
};

TEST_F(NameEntryTest, TypedCharactersEditTheName)
{
    // A name holds at most 12 characters: of 15 typed letters A to L stay. The rest are dropped,
    // not remembered, so a backspace then removes L and X takes its place. Quotes and control
    // characters are skipped, and a backspace on an empty name does nothing. The last literal is
    // split because "b" would otherwise be read as another hex digit.
    const struct {
        const char* typed;
        const char* name;
    } table[] = {
        {"O'Neil", "ONeil"},
        {"\"", ""},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"},
        {"ABCDEFGHIJKLMNO\bX", "ABCDEFGHIJKX"},
        {"\b\b", ""},
        {"Ab\b\b\b", ""},
        {"\xC5sa \xF6", "\xC5sa \xF6"},
        {"a\x01\x1F" "b", "ab"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        // Entering again starts with an empty name, so each row stands for itself although all use
        // the same screen.
        ASSERT_TRUE(screen.Enter());
        Type(row.typed);
        EXPECT_EQ(screen.TypedName(), row.name);
        EXPECT_STREQ(screen.NameLabel().GetText(), row.name);
        EXPECT_EQ(screen.NameWidth(), MainFont.GetTextWidth(row.name));
        screen.Leave();
    }
    // Enter on an empty name makes nothing.
    ASSERT_TRUE(screen.Enter());
    Type("\r");
    EXPECT_TRUE(Players.empty());
    EXPECT_EQ(Pending(), "-/-");
}

TEST_F(NameEntryTest, FirstStartLayoutAndEscapeEndsTheProgram)
{
    ASSERT_TRUE(screen.Enter());
    EXPECT_EQ(screen.GetControlCount(), 3) << "no Cancel button without players";
    EXPECT_EQ(screen.OkButton().GetX(), 320);
    EXPECT_EQ(screen.OkButton().GetY(), 395);
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_TRUE(QuitAsked());
    EXPECT_EQ(Pending(), "-/-");
    screen.Leave();

    // The layout is decided on entering, so the profile is made between the two visits. OK then
    // moves from the middle to 400 to make room for Cancel at 240.
    CreateProfile("Bo");
    ASSERT_TRUE(screen.Enter());
    EXPECT_EQ(screen.GetControlCount(), 4);
    EXPECT_EQ(screen.OkButton().GetX(), 400);
    EXPECT_EQ(screen.CancelButton().GetX(), 240);
    // With a player, Escape leads to the player choice and no longer closes the window, while
    // Cancel, sent as CMD_EXIT below, leads to the main menu.
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_FALSE(QuitAsked());
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_PLAYER));
    ClearPending();
    screen.OnMessage(CMD_EXIT, 0);
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_MAINMENU));
    EXPECT_EQ(Players.size(), 1u) << "Cancel makes no profile";
}

TEST_F(NameEntryTest, EnterMakesOneProfileHoweverOftenOkArrives)
{
    CGuiEnterName& live = Open<CGuiEnterName>(STATE_ENTERNAME);
    // The first Enter makes the profile and asks for the menu, but the switch is not applied here,
    // so the screen stays and still receives the second Enter, the click and the command. It has
    // to ignore all three.
    Type(live, "Ann\r\r");         // a held Enter repeats
    Click(live, live.OkButton());  // and OK is clicked in the same frame
    live.OnMessage(CMD_OK, 0);
    ASSERT_EQ(Players.size(), 1u);
    EXPECT_STREQ(Players[0]->GetName(), "Ann");
    EXPECT_EQ(CurrentPlayer, Players[0].get());
    EXPECT_TRUE(Exists("players.cfg"));
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_MAINMENU));

    // A new visit takes a name again, even one that exists, and blanks only.
    ASSERT_TRUE(screen.Enter());
    Type("Ann\r");
    // Entering both empties the name and lets one more profile be made. Two blanks count as a
    // name, unlike the empty text, so the third profile is kept.
    ASSERT_TRUE(screen.Enter());
    Type("  \r");
    ASSERT_EQ(Players.size(), 3u);
    EXPECT_STREQ(Players[2]->GetName(), "  ");
}

TEST_F(NameEntryTest, CaretBlinksRightOfTheCentredName)
{
    ASSERT_TRUE(screen.Enter());
    Type("Abc");
    recorder.Last()->ClearRecord();
    screen.RenderForeground();
    ASSERT_EQ(recorder.Last()->vDraws.size(), 1u);
    const platform::RenderVertex* v = recorder.Last()->DrawVertices(recorder.Last()->vDraws.back());
    // The name is centred on 320, so its right edge, where the caret stands, is half its width
    // further on. The tolerance of 1 covers the whole-number halving.
    EXPECT_NEAR(v[0].x, 320.0f + static_cast<float>(screen.NameWidth() / 2), 1.0f);

    // Half a second on, half a second off.
    for (int i = 0; i < 76; ++i)
        screen.OnUpdate(CEngine::fTimeStep);
    recorder.Last()->ClearRecord();
    screen.RenderForeground();
    EXPECT_TRUE(recorder.Last()->vDraws.empty());
    for (int i = 0; i < 75; ++i)
        screen.OnUpdate(CEngine::fTimeStep);
    EXPECT_LT(screen.CaretTimer(), 0.5f);
}

}  // namespace
