// The options sliders, the difficulty choice, the multiplayer pages, and the Swedish
// letters drawn from their own font cells.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/sound/CSoundBass.h"
#include "screens/CGuiLanguage.h"
#include "screens/CGuiLod.h"
#include "screens/CGuiMenuHost.h"
#include "screens/CGuiMenuJoin.h"
#include "screens/CGuiMenuMultiplayer.h"
#include "screens/CGuiOptions.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenFixture;
using screentest::Switch;

class OptionsTest : public ScreenFixture {
protected:
    // The volumes "sound.cfg" holds: music, then effects, after the two switch bytes.
    static std::pair<int, int> StoredVolumes()
    {
        // Each volume takes four bytes, low byte first, at offsets 2 and 6; only the lower two
        // bytes of each are put together. Music 10 and effects 100 give b[2] = 10 and b[6] = 100.
        // The buffer starts zeroed, so a short file fails the count check and still returns
        // defined values.
        std::ifstream in("sound.cfg", std::ios::binary);
        unsigned char b[10] = {};
        in.read(reinterpret_cast<char*>(b), 10);
        EXPECT_EQ(in.gcount(), 10);
        return {b[2] | b[3] << 8, b[6] | b[7] << 8};
    }
    // A click on the slider with the cursor tip at x.
    void ClickAt(CGuiOptions& screen, CGuiSlider& slider, float x)
    {
        PointAt(x, static_cast<float>(slider.GetY() + 10));
        // Up, down, up: the press is then a real change between two steps, and no button is left
        // held for the next click.
        Step(&screen, false);
        Step(&screen, true);
        Step(&screen, false);
    }
};

TEST_F(OptionsTest, KnobsOpenAtTheStoredVolumes)
{
    // The volumes are set before the screen opens, because the knobs take their places from them
    // on entering.
    CSoundBass::Instance()->Sfx_SetVolume(70);
    CSoundBass::Instance()->Mod_SetVolume(50);
    CGuiOptions& screen = Open<CGuiOptions>(STATE_OPTIONS, true);
    CGuiSlider& sound = screen.SoundSlider();
    EXPECT_FLOAT_EQ(sound.LeftEnd().GetX(), 195.0f);
    EXPECT_FLOAT_EQ(sound.Middle().GetX(), 205.0f);
    EXPECT_FLOAT_EQ(sound.Middle().GetWidth(), 230.0f);
    EXPECT_FLOAT_EQ(sound.RightEnd().GetX(), 435.0f);
    EXPECT_EQ(sound.GetY(), 150);
    EXPECT_EQ(screen.MusicSlider().GetY(), 230);
    // The knob's place is the start of the middle part plus the volume's share of its width, less
    // 12: 205 + 161 - 12 = 354 for volume 70, and 205 + 115 - 12 = 308 for volume 50.
    EXPECT_FLOAT_EQ(sound.Knob().GetX(), 205.0f + 230.0f * 0.7f - 12.0f);
    EXPECT_FLOAT_EQ(sound.Knob().GetY(), 154.0f);
    EXPECT_FLOAT_EQ(screen.MusicSlider().Knob().GetX(), 205.0f + 115.0f - 12.0f);
    // The hovered look is the atlas cell one track lower.
    EXPECT_FLOAT_EQ(sound.Middle().GetVMin(), 96.0f / 256);
    sound.OnEvent(GUIEVENT_MOUSE_ENTER);
    EXPECT_FLOAT_EQ(sound.Middle().GetVMin(), 128.0f / 256);
    EXPECT_FLOAT_EQ(sound.Middle().GetVMax(), 160.0f / 256);
    EXPECT_FLOAT_EQ(sound.Knob().GetUMin(), 47.0f / 256);
}

TEST_F(OptionsTest, SliderClicksChangeTheLiveVolumesAndLeavingStoresThem)
{
    CSoundBass* bass = CSoundBass::Instance();
    bass->Sfx_SetVolume(70);
    bass->Mod_SetVolume(50);
    CGuiOptions& screen = Open<CGuiOptions>(STATE_OPTIONS, true);
    Settle(screen);
    // The left end covers 195 to 205, outside the measuring part, and a click there means 0. In
    // the same way 440 lies past 435, on the right end, and means 100. Between them the share of
    // the 230 pixels counts, so 23 pixels in gives 10.
    ClickAt(screen, screen.SoundSlider(), 198.0f);  // the left end
    EXPECT_EQ(bass->Sfx_GetVolume(), 0);
    ClickAt(screen, screen.MusicSlider(), 440.0f);  // the right end
    EXPECT_EQ(bass->Mod_GetVolume(), 100);
    ClickAt(screen, screen.MusicSlider(), 205.0f + 23.0f);
    EXPECT_EQ(bass->Mod_GetVolume(), 10);
    // The sound library plays at the new volumes at once.
    EXPECT_EQ(audio.iSampleVolume, 0);
    EXPECT_EQ(audio.iMusicVolume, 10);

    // Values are rounded half away from zero.
    for (const auto& [value, volume] : {std::pair{25.5f, 26}, {25.49f, 25}, {0.5f, 1}, {99.5f, 100}}) {
        // The value is put into the slider directly and then announced by its command, which gives
        // exact fractions that a click cannot be relied on to hit. The last pair leaves the
        // effects volume at 100, and the stored file is compared with that below.
        screen.SoundSlider().fValue = value;
        screen.OnMessage(CMD_SOUND_VOLUME, 0);
        EXPECT_EQ(bass->Sfx_GetVolume(), volume) << value;
    }
    EXPECT_FALSE(Exists("sound.cfg"));
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_EQ(Pending(), Switch(STATE_MAINMENU, STATE_NONE));
    // Escape only asks for the switch, and nothing here applies it. ExitAll makes the screen
    // leave, and leaving is what writes the file: music 10 from the last click, effects 100 from
    // the last rounded value.
    CStateManager::OverlayInstance()->ExitAll();
    EXPECT_EQ(StoredVolumes(), std::make_pair(10, 100));
}

TEST_F(OptionsTest, DraggingDoesNotMoveTheKnob)
{
    CSoundBass::Instance()->Sfx_SetVolume(40);
    CGuiOptions& screen = Open<CGuiOptions>(STATE_OPTIONS, true);
    Settle(screen);
    CGuiSlider& sound = screen.SoundSlider();
    PointAt(300.0f, 160.0f);
    Step(&screen, true);
    // The place is read after the press, since the press itself may move the knob. Only the
    // movement with the button held down is under test.
    const float knob = sound.Knob().GetX();
    PointAt(400.0f, 160.0f);
    Step(&screen, true);
    Step(&screen, true);
    EXPECT_FLOAT_EQ(sound.Knob().GetX(), knob);
    screen.OnMessage(CMD_OK, 0);
    EXPECT_EQ(Pending(), "-/-");
}

class DifficultyChoiceTest : public ScreenFixture {};

TEST_F(DifficultyChoiceTest, OnlyTheFiveChoicesStartAGame)
{
    const struct {
        int id;
        int difficulty;  // 0: unchanged
        std::string pending;
    } table[] = {
        {1, 1, Switch(STATE_NONE, STATE_GAME)}, {4, 4, Switch(STATE_NONE, STATE_GAME)},
        {5, 5, Switch(STATE_NONE, STATE_GAME)}, {0, 0, "-/-"},
        {-3, 0, "-/-"},                         {6, 0, "-/-"},
        {CMD_EXIT, 0, Switch(STATE_NONE, STATE_MAINMENU)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        // Both start away from what a choice sets: an accepted one must bring the level from 9
        // back to 1, and a refused one must leave the difficulty at 3.
        Difficulty = 3;
        CurrentLevel = 9;
        CGuiLod& screen = Open<CGuiLod>(STATE_LOD, true);
        screen.OnMessage(row.id, 0);
        EXPECT_EQ(Difficulty, row.difficulty ? row.difficulty : 3);
        if (row.difficulty) {
            EXPECT_EQ(HighscoreList.sFile, "hs" + std::to_string(row.difficulty) + ".dat");
            EXPECT_EQ(CurrentLevel, 1);
        }
        EXPECT_EQ(Pending(), row.pending);
        ClearPending();
    }
    CGuiLod& screen = Open<CGuiLod>(STATE_LOD, true);
    EXPECT_STREQ(screen.Choice(3).GetText(), "Hard");
    EXPECT_EQ(screen.Choice(4).GetY(), 295);
    EXPECT_EQ(screen.Description(4).GetY(), 325);
    EXPECT_TRUE(screen.OnEscape());
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_MAINMENU));
}

TEST_F(DifficultyChoiceTest, AChoiceClickedWhileSlidingIsTaken)
{
    CGuiLod& screen = Open<CGuiLod>(STATE_LOD, true);
    // Without this check the test would also pass on a screen already at rest and say nothing
    // about clicks during the slide.
    ASSERT_TRUE(screen.IsSliding());
    // Hit-testing uses the resting place, not where the slide draws it.
    Click(screen, screen.Choice(1));
    EXPECT_EQ(Difficulty, DIFFICULTY_EASY);
    EXPECT_EQ(Pending(), Switch(STATE_NONE, STATE_GAME));
}

class MultiplayerPagesTest : public ScreenFixture {};

TEST_F(MultiplayerPagesTest, PagesOnlyLeadToOneAnother)
{
    CreateProfile("Ann");
    const int ids[] = {STATE_MAINMENU, STATE_PLAYER, STATE_MULTIPLAYER, STATE_MULTIPLAYER_HOST,
                       STATE_MULTIPLAYER_JOIN, STATE_GAME};
    // Each letter in answers belongs to the id at the same place in ids. "oo-o--" means the
    // multiplayer page opens the main menu, the player choice and the host page, and ignores
    // itself, the join page and the game. Buttons switch the overlay, while Escape empties the
    // overlay and opens its target on main.
    const struct {
        int page;
        int back;
        const char* answers;  // per id above: 'o' overlay that id, '-' nothing
        std::string escape;
    } table[] = {
        {STATE_MULTIPLAYER, STATE_MAINMENU, "oo-o--", Switch(STATE_NONE, STATE_MAINMENU)},
        {STATE_MULTIPLAYER_HOST, STATE_MULTIPLAYER, "-oo---", Switch(STATE_NONE, STATE_MULTIPLAYER)},
        {STATE_MULTIPLAYER_JOIN, STATE_MULTIPLAYER, "-oo---", Switch(STATE_NONE, STATE_MULTIPLAYER)},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.page);
        for (int i = 0; i < 6; ++i) {
            // The page is opened anew for each id, so one answer cannot influence the next. All
            // three pages give the class name "CGuiMenu", so it is LastMenuState and the Back
            // command that tell them apart.
            CMultiplayerPage& page = Open<CMultiplayerPage>(row.page, true);
            EXPECT_EQ(LastMenuState, row.page);
            EXPECT_STREQ(page.GetName(), "CGuiMenu");
            EXPECT_EQ(page.BackButton().GetCommand(), row.back);
            EXPECT_STREQ(page.PlayerNameButton().GetText(), "Ann");
            page.OnMessage(ids[i], 0);
            EXPECT_EQ(Pending(), row.answers[i] == 'o' ? Switch(ids[i], STATE_NONE) : "-/-") << ids[i];
            ClearPending();
        }
        CMultiplayerPage& page = Open<CMultiplayerPage>(row.page, true);
        EXPECT_TRUE(page.OnEscape());
        EXPECT_EQ(Pending(), row.escape);
        ClearPending();
    }
}

class SwedishTextTest : public ScreenFixture {
protected:
    // The grid cells (column + 16 row) of the glyphs the last draw took its texture from.
    std::string CellsOfLastDraw()
    {
        std::string cells;
        const platform::RecordedDraw& d = recorder.Last()->vDraws.back();
        const platform::RenderVertex* v = recorder.Last()->DrawVertices(d);
        // A glyph is six vertices, and the first one gives the corner of its cell in a 16 by 16
        // grid. For "G", code 71, u is 7/16 and v is 4/16, so 7 + 16 * 4 gives 71 again. The added
        // 0.01 keeps a product just under a whole number from being cut down to the cell before.
        for (int g = 0; g + 6 <= d.vertexCount; g += 6) {
            const int column = static_cast<int>(v[g].u * 16.0f + 0.01f);
            const int row = static_cast<int>(v[g].v * 16.0f + 0.01f);
            cells.push_back(static_cast<char>(column + 16 * row));
        }
        return cells;
    }
    std::string Drawn(const CGuiControl& control)
    {
        // The record is cleared so that only this control's draws are in it; the text is taken
        // from the last of them. A failed EXPECT does not stop the function, so the return checks
        // for an empty list again before back() would be called on it.
        recorder.Last()->ClearRecord();
        const_cast<CGuiControl&>(control).Draw();
        EXPECT_FALSE(recorder.Last()->vDraws.empty());
        return recorder.Last()->vDraws.empty() ? "" : CellsOfLastDraw();
    }
};

TEST_F(SwedishTextTest, LettersComeFromTheirOwnFontCells)
{
    // With no language chosen, the start-up id builds the language screen, whose title holds
    // Swedish letters even then.
    Language.iLanguage = LANGUAGE_NONE;
    CGuiLanguage& language = Open<CGuiLanguage>(STATE_STARTUP);
    EXPECT_EQ(Drawn(language.Title()), "CHOOSE LANGUAGE / V\xC4LJ SPR\xC5K");

    UseLanguage(LANGUAGE_SWEDISH);
    CMultiplayerPage& page = Open<CMultiplayerPage>(STATE_MULTIPLAYER, true);
    EXPECT_EQ(Drawn(page.BackButton()), "G\xE5 tillbaka");
    CGuiLod& lod = Open<CGuiLod>(STATE_LOD, true);
    // The text is first checked to hold a Swedish letter; without one, the comparison after it
    // would prove nothing about their cells.
    const std::string info = Language.GetText(TXT_NORMAL_INFO);
    EXPECT_NE(info.find_first_of("\xE5\xE4\xF6"), std::string::npos) << "a text with Swedish letters";
    EXPECT_EQ(Drawn(lod.Description(2)), info);
}

}  // namespace
