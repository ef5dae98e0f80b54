/*
 * Exercises the CSoundBass singleton on the service that platform::audio::Service() returns, with
 * WAV, Ogg and XM files written to the test's folder. Start() runs Init and records success in
 * bStarted, which tells TearDown whether to restore the switches and shut down; a test that calls
 * Destroy itself clears the flag. Results are read from return values, the service's settings and
 * mixer, the log and the bytes of sound.cfg. Ids and switches live in the singleton and outlast a
 * fixture, so TearDown empties the ids, and tests that expect the first sound to get id 0 rely on
 * that.
 */
#include "engine/sound/CSoundBass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/sound/CSoundEffect.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SdlAudioService.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/platform/audio/OggEncoder.h"
#include "tests/platform/audio/TestSounds.h"

namespace {

// Built before any test changes folder, so "log.dat" lies in the test's own folder.
CLog* const g_pLog = CLog::Instance();
CSoundBass* const g_pSound = CSoundBass::Instance();

using platform::audio::kConfigMusicVolume;
using platform::audio::kConfigSampleVolume;
using soundtest::SoundConfig;

// CSoundBass on the real audio service, played through SDL's dummy driver.
class SoundBassTest : public soundtest::SoundFolderTest {
protected:
    // The last argument 0 keeps a driver already chosen in the environment. The variable has to be
    // in place before the first Init opens the output.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    void SetUp() override {
        SoundFolderTest::SetUp();
        // A square wave with a period of 50 samples: 0 to 24 are 8000, 25 to 49 are -8000, and so
        // on.
        WriteFile("beep.wav", soundtest::MakeMonoWav(2205, [](size_t i) { return i % 50 < 25 ? 8000 : -8000; }));
        WriteFile("tune.xm", soundtest::MakeTinyXm());
    }
    void TearDown() override {
        // Deleting a free id does nothing and logs nothing, so the loop need not know which ids a
        // test used.
        for (int id = 0; id < CSoundBass::MAX_SOUNDS; ++id) g_pSound->Sfx_Delete(id);
        if (bStarted) {
            // Leave both switches on for the next test; the singleton keeps them.
            WriteFile("sound.cfg", SoundConfig(1, 1, 50, 70));
            // Loading puts the switches back into the singleton first; Destroy then saves that
            // state. The other way round, Destroy would overwrite the file just written with the
            // test's own settings.
            g_pSound->File_LoadConfig();
            g_pSound->Destroy();
        }
        SoundFolderTest::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the calling test. bStarted then stays false and
    // TearDown skips the shutdown.
    void Start() {
        ASSERT_TRUE(g_pSound->Init(nullptr));
        bStarted = true;
    }
    static int Add(const std::string& name, int maxPlaybacks = 1) {
        // 99 is neither a valid id (0 to 63) nor the failure value -1, so a result of either kind
        // shows that Sfx_Add wrote it.
        int id = 99;
        g_pSound->Sfx_Add(&id, name, maxPlaybacks);
        return id;
    }

    bool bStarted = false;
};

TEST_F(SoundBassTest, WithoutSettingsFileDefaultsApplyAndAreSavedOnDestroy) {
    Start();
    EXPECT_EQ(g_pSound->Mod_GetVolume(), 50);
    EXPECT_EQ(g_pSound->Sfx_GetVolume(), 70);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigMusicVolume), 50);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigSampleVolume), 70);
    EXPECT_NE(g_pSound->Sfx_Play(Add("beep")), 0u);
    EXPECT_TRUE(Logged("CSoundBass::File_LoadConfig: sound.cfg"));
    // The missing file is logged as a failure, yet Init has succeeded and the defaults are in
    // force.
    EXPECT_TRUE(Logged("CSoundBass::File_LoadConfig FAILED open file sound.cfg"));
    g_pSound->Destroy();
    bStarted = false;
    EXPECT_EQ(ReadFile("sound.cfg"), SoundConfig(1, 1, 50, 70));
    EXPECT_TRUE(Logged("CSoundBass::File_SaveConfig: sound.cfg"));
}

TEST_F(SoundBassTest, SettingsFileSetsSwitchesAndVolumes) {
    WriteFile("sound.cfg", SoundConfig(1, 1, 20, 90));
    Start();
    EXPECT_EQ(g_pSound->Mod_GetVolume(), 20);
    EXPECT_EQ(g_pSound->Sfx_GetVolume(), 90);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigMusicVolume), 20);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigSampleVolume), 90);
    // The new volume reaches the service at once, but the file changes only on a save, which keeps
    // the music volume of 20.
    g_pSound->Sfx_SetVolume(33);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigSampleVolume), 33);
    EXPECT_TRUE(g_pSound->File_SaveConfig());
    EXPECT_EQ(ReadFile("sound.cfg"), SoundConfig(1, 1, 20, 33));
}

TEST_F(SoundBassTest, OutOfRangeVolumesAreBroughtIntoRangeOnLoad) {
    WriteFile("sound.cfg", SoundConfig(1, 1, 250, -40));
    Start();
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigMusicVolume), 100);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigSampleVolume), 0);
    EXPECT_EQ(g_pSound->Mod_GetVolume(), 100);
    EXPECT_EQ(g_pSound->Sfx_GetVolume(), 0);
    EXPECT_TRUE(g_pSound->File_SaveConfig());
    EXPECT_EQ(ReadFile("sound.cfg"), SoundConfig(1, 1, 100, 0));
    // The options' sliders show the volumes read, and the next save writes them.
    const struct {
        // The rows cover the extremes of int, one step outside each limit (101 and -1), and the
        // limits themselves, which must pass unchanged.
        int music, effects, musicLoaded, effectsLoaded;
    } cases[] = {
        {INT32_MIN, INT32_MAX, 0, 100},
        {101, -1, 100, 0},
        {100, 0, 100, 0},
        {0, 100, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        WriteFile("sound.cfg", SoundConfig(1, 1, c.music, c.effects));
        ASSERT_TRUE(g_pSound->File_LoadConfig());
        EXPECT_EQ(g_pSound->Mod_GetVolume(), c.musicLoaded);
        EXPECT_EQ(g_pSound->Sfx_GetVolume(), c.effectsLoaded);
    }
}

TEST_F(SoundBassTest, TwoByteSettingsFileSetsOnlyTheSwitches) {
    // Both volumes stay at what the audio library reported at start.
    platform::audio::Service()->SetConfig(kConfigMusicVolume, 64);
    // Set before Start, because Init reads the volumes from the service. 64 and 46 differ from the
    // usual 50 and 70, so finding them later shows where they came from.
    platform::audio::Service()->SetConfig(kConfigSampleVolume, 46);
    WriteFile("sound.cfg", {0, 1});
    Start();
    EXPECT_EQ(g_pSound->Mod_GetVolume(), 64);
    EXPECT_EQ(g_pSound->Sfx_GetVolume(), 46);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigMusicVolume), 64);
    const int id = Add("beep");
    EXPECT_GE(id, 0);
    EXPECT_EQ(g_pSound->Sfx_Play(id), 0u) << "effects are off";
    EXPECT_TRUE(g_pSound->Mod_Play());
}

TEST_F(SoundBassTest, SwitchesOffSilenceEffectsAndMusic) {
    WriteFile("sound.cfg", SoundConfig(0, 0, 50, 70));
    Start();
    // The switches stop playing, not loading: the effect still gets its id and the module is held,
    // but Sfx_Play returns 0 and Mod_Play returns false.
    const int id = Add("beep");
    ASSERT_EQ(id, 0);
    EXPECT_EQ(g_pSound->Sfx_Play(id), 0u);
    ASSERT_TRUE(g_pSound->Mod_Load("tune.xm"));
    EXPECT_TRUE(g_pSound->Mod_IsLoaded());
    EXPECT_FALSE(g_pSound->Mod_Play());
    g_pSound->Mod_Free();
}

TEST_F(SoundBassTest, IdsRunOutAtSixtyFourAndFreedIdsComeBackLowestFirst) {
    Start();
    for (int expected = 0; expected < CSoundBass::MAX_SOUNDS; ++expected) ASSERT_EQ(Add("beep"), expected);
    EXPECT_EQ(Add("beep"), -1);
    EXPECT_TRUE(Logged("CSoundBass::Sfx_Add FAILED no free sound id:s left"));
    // 40 is freed before 7, so getting 7 back first shows that the lowest free id is chosen, not
    // the one freed earliest.
    g_pSound->Sfx_Delete(40);
    g_pSound->Sfx_Delete(7);
    EXPECT_EQ(Add("beep"), 7);
    EXPECT_EQ(Add("beep"), 40);
    EXPECT_NE(g_pSound->Sfx_Play(40), 0u);
}

TEST_F(SoundBassTest, IdsOutsideTheRangeAreLoggedAndMinusOneIsSilent) {
    Start();
    const int id = Add("beep");
    g_pSound->Sfx_Delete(id);
    const struct {
        int id;
        const char* line;
    } cases[] = {
        {64, "CSoundBass::Sfx_Play FAILED sound id to big, max id is 63"},
        {-2, "CSoundBass::Sfx_Play FAILED sound id to big, max id is 63"},
        {id, "CSoundBass::Sfx_Play FAILED sound id not loaded 0"},
    };
    for (const auto& c : cases) {
        // Moves the start of the searched log to its present end. The first two rows expect the
        // same line, so otherwise the second could be satisfied by the first row's output.
        logStart = LogText().size();
        EXPECT_EQ(g_pSound->Sfx_Play(c.id), 0u) << c.id;
        EXPECT_TRUE(Logged(c.line)) << c.id;
    }
    logStart = LogText().size();
    // -1 is the id of a sound that was never loaded, so it is ignored without a log line, unlike
    // -2 above.
    EXPECT_EQ(g_pSound->Sfx_Play(-1), 0u);
    g_pSound->Sfx_Delete(-1);
    g_pSound->Sfx_Delete(5);  // a free id
    EXPECT_EQ(NewLog(), "");
    g_pSound->Sfx_Delete(64);
    EXPECT_TRUE(Logged("CSoundBass::Sfx_Delete FAILED sound id to big, max id is 63"));
}

TEST_F(SoundBassTest, WavIsPreferredOverOggAndOggIsTheFallback) {
    Start();
    soundtest::OggEncoder encoder;
    // Skipping ends the whole test, the .wav half included; TearDown still runs.
    if (!encoder.Ready()) GTEST_SKIP() << "libvorbisenc.so.2 not found";
    std::vector<float> tone;
    for (int i = 0; i < 2205; ++i) tone.push_back(i % 40 < 20 ? 0.3f : -0.3f);
    const auto ogg = encoder.Encode(tone, 1, 22050);
    // A broken .ogg beside a good .wav: only the .wav can play.
    WriteFile("both.wav", soundtest::MakeMonoWav(500, [](size_t) { return 3000; }));
    // It begins like an Ogg file but ends after six bytes. Had it been chosen, the add would still
    // yield an id and only the 0 from Sfx_Play would tell.
    WriteFile("both.ogg", {'O', 'g', 'g', 'S', 0, 0});
    WriteFile("only.ogg", ogg);
    EXPECT_NE(g_pSound->Sfx_Play(Add("both")), 0u);
    EXPECT_NE(g_pSound->Sfx_Play(Add("only")), 0u);
}

TEST_F(SoundBassTest, FailedAddsLogAndLeaveTheIdFree) {
    Start();
    WriteFile("empty.wav", {});
    WriteFile("junk.wav", {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(Add("missing"), -1);
    EXPECT_TRUE(Logged("CSoundBass::Sfx_Add FAILED couldn't locate file missing"));
    EXPECT_EQ(Add("empty"), -1);
    EXPECT_TRUE(Logged("CSoundBass::Sfx_Add FAILED couldn't allocate data for sound file empty"));
    // Two adds have failed by now, so id 0 shows that neither used one up.
    EXPECT_EQ(Add("beep"), 0) << "failed adds keep their id free";
    // A file the decoder refuses still takes an id; it only plays nothing.
    const int junk = Add("junk");
    EXPECT_EQ(junk, 1);
    EXPECT_EQ(g_pSound->Sfx_Play(junk), 0u);
}

TEST_F(SoundBassTest, ModuleLoadsPlaysStopsAndFrees) {
    Start();
    EXPECT_FALSE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Play()) << "no module: nothing to play, not a failure";
    ASSERT_TRUE(g_pSound->Mod_Load("tune.xm"));
    EXPECT_TRUE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Play());
    g_pSound->Mod_SetVolume(10);
    EXPECT_EQ(platform::audio::Service()->GetConfig(kConfigMusicVolume), 10);
    // Stopping keeps the module loaded; only Mod_Free drops it, and a second Mod_Free with nothing
    // loaded still returns true.
    EXPECT_TRUE(g_pSound->Mod_Stop());
    EXPECT_TRUE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Free());
    EXPECT_FALSE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Free());
}

TEST_F(SoundBassTest, UnusableModuleFilesLoadNothing) {
    Start();
    WriteFile("empty.xm", {});
    WriteFile("junk.xm", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
    EXPECT_FALSE(g_pSound->Mod_Load("missing.xm"));
    EXPECT_TRUE(Logged("CSoundBass::Mod_Load FAILED open file missing.xm"));
    EXPECT_FALSE(g_pSound->Mod_Load("empty.xm"));
    // The return value covers only finding and reading the file. Whether the library accepted the
    // module has to be asked with Mod_IsLoaded.
    EXPECT_TRUE(g_pSound->Mod_Load("junk.xm")) << "a refused module is not reported";
    EXPECT_FALSE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Play());
}

TEST_F(SoundBassTest, EffectHandlesLoadPlayAndFreeTheirIds) {
    Start();
    {
        CSoundEffect effect;
        EXPECT_EQ(effect.GetId(), -1);
        EXPECT_EQ(effect.Play(), 0u);
        effect.Load("beep");
        EXPECT_EQ(effect.GetId(), 0);
        EXPECT_NE(effect.Play(), 0u);
        CSoundEffect twice;
        twice.LoadWithMax("beep", 2);
        EXPECT_EQ(twice.GetId(), 1);
        // Two playbacks are allowed for this sound, so the second call gets a handle of its own.
        const uint32_t first = twice.Play();
        const uint32_t second = twice.Play();
        EXPECT_NE(first, second) << "two playbacks sound together";
        // Free gives id 0 back and sets the handle to -1, so the second Free and the destructor
        // have nothing left to release. The other handle still holds id 1 until the block ends.
        effect.Free();
        EXPECT_EQ(effect.GetId(), -1);
        effect.Free();
    }
    // The destructors gave both ids back.
    EXPECT_EQ(Add("beep"), 0);
    EXPECT_EQ(Add("beep"), 1);
}

TEST_F(SoundBassTest, PauseAndResumeFollowTheApplication) {
    Start();
    // The mixer is reached only through the SDL service, so the cast is checked before it is used.
    auto* sdl = dynamic_cast<platform::audio::SdlAudioService*>(platform::audio::Service());
    ASSERT_NE(sdl, nullptr);
    const int id = Add("beep");
    g_pSound->Pause();
    EXPECT_FALSE(sdl->GetMixer().IsRunning());
    EXPECT_FALSE(sdl->GetMixer().IsPlaying(g_pSound->Sfx_Play(id))) << "nothing starts while paused";
    g_pSound->Resume();
    EXPECT_TRUE(sdl->GetMixer().IsRunning());
    EXPECT_TRUE(sdl->GetMixer().IsPlaying(g_pSound->Sfx_Play(id)));
}

TEST_F(SoundBassTest, CallsAfterShutdownAreHarmless) {
    Start();
    g_pSound->Destroy();
    bStarted = false;
    g_pSound->Pause();
    g_pSound->Resume();
    // Ids are still handed out after shutdown, but playing yields 0. Mod_Load likewise returns
    // true while no module is held.
    const int id = Add("beep");
    EXPECT_EQ(id, 0);
    EXPECT_EQ(g_pSound->Sfx_Play(id), 0u);
    EXPECT_TRUE(g_pSound->Mod_Load("tune.xm"));
    EXPECT_FALSE(g_pSound->Mod_IsLoaded());
    EXPECT_TRUE(g_pSound->Mod_Play());
    g_pSound->Sfx_Delete(id);
}

}  // namespace
