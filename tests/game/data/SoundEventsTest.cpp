/*
 * Checks that sound events are loaded, played and released, and that menu music is chosen by file
 * type and kept running. The fixture installs a fake audio service, and the tests read from its
 * containers what was loaded or played. The files are not real audio: sound files hold their own
 * event name and module files differ in length, so the loaded data tells which file it came from.
 */
#include "game/data/SoundEvents.h"

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/gui/CGuiState.h"
#include "engine/sound/CSoundBass.h"
#include "platform/audio/FakeAudioService.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

CLog* const g_pLog = CLog::Instance();

// Reads the GUI's shared hover and click sounds.
struct GuiSounds : CGuiState {
    static CSoundEffect* Hover() { return s_pHoverSound; }
    static CSoundEffect* Click() { return s_pClickSound; }
};

class SoundEventsTest : public datatest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        platform::audio::InstallService(&audio);
        audio.Init(1, platform::audio::kMixRate, 0, nullptr);
    }
    void TearDown() override
    {
        // The effects and the module are released while the fake is still installed to take the
        // calls. Only then is the service removed.
        ReleaseSoundEvents();
        CSoundBass::Instance()->Mod_Free();
        platform::audio::InstallService(nullptr);
        ScratchFolderTest::TearDown();
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, datatest::Bytes(text.begin(), text.end()));
    }

    // Installed by its address, so it must outlive that use; TearDown uninstalls it before the
    // fixture goes away.
    platform::audio::FakeAudioService audio;
};

// File names without extension, in the order of the event table. The tests rely on these places: 4
// is fire_ball, 13 combo, 20 the small explosion and 24 the last menu sound.
const char* const kLoadOrder[SOUND_EVENT_COUNT] = {
    "powerup_explosion",           "powerup_changecolor",        "powerup_arrow",
    "powerup_multicolorball",      "fire_ball",                  "ball_stick",
    "level_done",                  "swap_ball",                  "move_level_down",
    "countdown",                   "ball_hit_obstacle",          "shake_level",
    "game_over",                   "combo",                      "extra_life",
    "level_done_perfect",          "powerup_arrow_each_ball_hit", "ball_remove_multiball",
    "powerup_multicolorball_missed", "ball_remove",              "powerup_explosion_small",
    "powerup_multicolorball_arrived", "game_done",               "menu_mouse_over_item",
    "menu_execute_item",
};

TEST_F(SoundEventsTest, LoadInTableOrderWithTwoPlaybacksForTheSmallExplosion)
{
    for (const char* name : kLoadOrder) WriteText(std::string(name) + ".wav", name);
    WriteText("combo.ogg", "not this one");  // the .wav is preferred
    LoadSoundEvents();

    // Handles are handed out in load order, so the map's order is the load order.
    ASSERT_EQ(audio.mSamples.size(), static_cast<size_t>(SOUND_EVENT_COUNT));
    const SoundEventInfo* table = GetSoundEventTable();
    auto sample = audio.mSamples.begin();
    for (int i = 0; i < SOUND_EVENT_COUNT; ++i, ++sample) {
        SCOPED_TRACE(kLoadOrder[i]);
        EXPECT_EQ(std::string(sample->second.vData.begin(), sample->second.vData.end()), kLoadOrder[i]);
        EXPECT_STREQ(table[i].szFileName, kLoadOrder[i]);
        // The small explosion is the one event that may sound twice at the same time.
        EXPECT_EQ(sample->second.iMaxPlaybacks, std::string(kLoadOrder[i]) == "powerup_explosion_small" ? 2 : 1);
        // The id an effect reports is its place in the table, which is separate from the service's
        // handle used as the map key.
        EXPECT_EQ(table[i].pEffect->GetId(), i);
    }
    EXPECT_EQ(table[20].pEffect, &SFX_POWERUP_EXPLOSION_SMALL);
    EXPECT_EQ(table[4].pEffect, &SFX_FIRE_BALL);
    EXPECT_EQ(table[24].pEffect, &SFX_MENU_EXECUTE_ITEM);

    EXPECT_EQ(GuiSounds::Hover(), &SFX_MENU_MOUSE_OVER_ITEM);
    EXPECT_EQ(GuiSounds::Click(), &SFX_MENU_EXECUTE_ITEM);

    SFX_COMBO.Play();
    ASSERT_EQ(audio.vPlayedSamples.size(), 1u);
    // combo has index 13, so the handle played has to be the one 13 places after the first.
    EXPECT_EQ(std::next(audio.mSamples.begin(), 13)->first, audio.vPlayedSamples[0]);

    ReleaseSoundEvents();
    EXPECT_TRUE(audio.mSamples.empty());
    // An id of -1 marks an effect that has no sound loaded.
    EXPECT_EQ(SFX_MENU_MOUSE_OVER_ITEM.GetId(), -1);
}

TEST_F(SoundEventsTest, MissingSoundFilesLeaveSilentEvents)
{
    // The files are written as .ogg here, so this also shows that it is tried when there is no
    // .wav. combo gets neither.
    for (const char* name : kLoadOrder)
        if (std::string(name) != "combo") WriteText(std::string(name) + ".ogg", name);
    LoadSoundEvents();
    EXPECT_EQ(audio.mSamples.size(), static_cast<size_t>(SOUND_EVENT_COUNT - 1));
    EXPECT_EQ(SFX_COMBO.GetId(), -1);
    // Playing an event without a sound returns 0 and does no harm to the caller.
    EXPECT_EQ(SFX_COMBO.Play(), 0u);
    // extra_life comes right after combo in the table, so loading went on past the gap.
    EXPECT_NE(SFX_EXTRA_LIFE.GetId(), -1);
}

TEST_F(SoundEventsTest, MenuMusicPrefersMo3AndIsNotRestarted)
{
    // The module files differ in size, which tells which one was loaded.
    PlayMenuMusic();  // no music at all: silence
    EXPECT_TRUE(audio.mMusic.empty());
    EXPECT_FALSE(CSoundBass::Instance()->Mod_IsLoaded());

    WriteText("i01.xm", "xm");
    PlayMenuMusic();
    ASSERT_EQ(audio.mMusic.size(), 1u);
    EXPECT_EQ(audio.mMusic.begin()->second.iSize, 2u);
    EXPECT_TRUE(audio.mMusic.begin()->second.bPlaying);
    // Kept to tell a module that goes on playing from one that was loaded anew.
    const uint32_t first = audio.mMusic.begin()->first;

    WriteText("i01.mo3", "mo3!");
    PlayMenuMusic();  // already loaded: keeps playing, no reload
    ASSERT_EQ(audio.mMusic.size(), 1u);
    EXPECT_EQ(audio.mMusic.begin()->first, first);

    // Once the module is freed the file is chosen again. With both present, the .mo3 of 4 bytes
    // wins over the .xm of 2.
    CSoundBass::Instance()->Mod_Free();
    PlayMenuMusic();
    ASSERT_EQ(audio.mMusic.size(), 1u);
    EXPECT_EQ(audio.mMusic.begin()->second.iSize, 4u);
}

}  // namespace
