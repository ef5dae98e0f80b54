/*
 * Runs the CSoundBass singleton against a recording fake audio library and checks what reaches it:
 * start parameters, volumes, sample and module data, play, pause and shutdown. The fixture
 * installs the fake before a test and empties the singleton before taking the fake away again. A
 * test writes files to its folder, sets the fake's answers, calls Init, then compares the fake's
 * fields, the log or the saved sound.cfg with what it expects. The singleton outlives the tests
 * and keeps its two switches, so a test that turns one off has to turn it back on, and a
 * successful Init is paired with Destroy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/sound/CSoundBass.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/FakeAudioService.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/platform/audio/TestSounds.h"

namespace {

// Namespace-scope pointers are initialised in order, so CLog::Instance() has run before
// CSoundBass::Instance() and before a test body starts.
CLog* const g_pLog = CLog::Instance();
CSoundBass* const g_pSound = CSoundBass::Instance();

using platform::audio::FakeAudioService;
using platform::audio::kConfigMusicVolume;
using platform::audio::kConfigSampleVolume;
using soundtest::SoundConfig;

// CSoundBass on a fake audio library that records what it is asked.
class SoundBassFakeTest : public soundtest::SoundFolderTest {
protected:
    void SetUp() override {
        SoundFolderTest::SetUp();
        platform::audio::InstallService(&fake);
    }
    // Sounds and the module belong to the singleton, so they are released while the fake can still
    // take the calls. The fake dies with the fixture and must be uninstalled before that.
    void TearDown() override {
        for (int id = 0; id < CSoundBass::MAX_SOUNDS; ++id) g_pSound->Sfx_Delete(id);
        g_pSound->Mod_Free();
        platform::audio::InstallService(nullptr);
        SoundFolderTest::TearDown();
    }

    // A new fixture object is built for each test, so counters and recorded calls start afresh.
    FakeAudioService fake;
};

// Hides the display for one test so that a message box cannot open and wait for a click.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // The value is copied before unsetenv, which may invalidate the pointer from getenv. A
            // variable that was not set is not stored, so the destructor does not create it.
            if (const char* value = std::getenv(name)) vSaved.emplace_back(name, value);
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        for (const auto& [name, value] : vSaved) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> vSaved;
};

TEST_F(SoundBassFakeTest, WrongLibraryVersionFailsTheStartBeforeTheLibraryIsTouched) {
    fake.iVersion = 0x20001;
    NoDisplay noDisplay;
    // With no display the message is looked for on stderr, so the capture has to begin before
    // Init.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g_pSound->Init(nullptr));
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Incorrect BASS.DLL"), std::string::npos) << shown;
    EXPECT_NE(shown.find("BASS version 2.2 was not loaded"), std::string::npos) << shown;
    EXPECT_EQ(fake.iInitCalls, 0);
}

TEST_F(SoundBassFakeTest, FailingLibraryStartFailsSilently) {
    fake.bInitSucceeds = false;
    // A complete settings file is present, so the empty order list below cannot be put down to
    // missing settings.
    WriteFile("sound.cfg", SoundConfig(1, 1, 10, 20));
    EXPECT_FALSE(g_pSound->Init(nullptr));
    EXPECT_EQ(fake.iInitCalls, 1);
    EXPECT_TRUE(fake.vSetConfigOrder.empty()) << "the settings are not applied";
}

TEST_F(SoundBassFakeTest, SettingsReachTheLibraryMusicFirst) {
    WriteFile("sound.cfg", SoundConfig(1, 1, 10, 20));
    ASSERT_TRUE(g_pSound->Init(nullptr));
    EXPECT_EQ(fake.iInitDevice, 1) << "the first real output device";
    EXPECT_EQ(fake.iInitFreq, 22050);
    EXPECT_EQ(fake.iInitFlags, 0u);
    EXPECT_EQ(fake.vSetConfigOrder, (std::vector<int>{kConfigMusicVolume, kConfigSampleVolume}));
    EXPECT_EQ(fake.iMusicVolume, 10);
    EXPECT_EQ(fake.iSampleVolume, 20);
    g_pSound->Destroy();
}

TEST_F(SoundBassFakeTest, ShortSettingsFilesFillOnlyTheBytesTheyHold) {
    // What the library reports at start stands for every byte the file lacks.
    const struct {
        // Byte 0 is the effects switch, byte 1 the music switch, bytes 2 to 5 the music volume and
        // 6 to 9 the effects volume, low byte first. A partial volume replaces just its low bytes:
        // 33 over 64 gives 33, while 0x10, 0x01 gives 272, which becomes 100.
        std::vector<uint8_t> file;
        uint8_t effectsOn;
        int music;
        int effects;
    } cases[] = {
        {{}, 1, 64, 46},
        {{0}, 0, 64, 46},
        {{1, 0}, 1, 64, 46},
        {{1, 1, 33}, 1, 33, 46},
        {{1, 1, 0x10, 0x01}, 1, 100, 46},  // 0x110 read, brought into range
        {{1, 1, 10, 0, 0, 0, 7}, 1, 10, 7},
        {{1, 1, 10, 0, 0, 0, 7, 0, 0}, 1, 10, 7},
    };
    // Start from both switches on: the service keeps them from one start to the next.
    WriteFile("sound.cfg", SoundConfig(1, 1, 50, 70));
    ASSERT_TRUE(g_pSound->Init(nullptr));
    g_pSound->Destroy();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.size());
        // Init takes these as its starting volumes. The previous pass left its own values in the
        // fake, so they are set again for each row.
        fake.iMusicVolume = 64;
        fake.iSampleVolume = 46;
        WriteFile("sound.cfg", c.file);
        ASSERT_TRUE(g_pSound->Init(nullptr));
        EXPECT_EQ(g_pSound->Mod_GetVolume(), c.music);
        EXPECT_EQ(g_pSound->Sfx_GetVolume(), c.effects);
        EXPECT_EQ(fake.iMusicVolume, std::min(c.music, 100)) << "clamped on the way to the library";
        g_pSound->Destroy();
        // Shutdown writes all ten bytes back, switches first.
        const auto saved = ReadFile("sound.cfg");
        ASSERT_EQ(saved.size(), 10u);
        EXPECT_EQ(saved[0], c.effectsOn);
        // The music switch is copied from the saved file itself, so this comparison pins the other
        // nine bytes.
        EXPECT_EQ(saved, SoundConfig(c.effectsOn, saved[1], c.music, c.effects));
    }
    WriteFile("sound.cfg", SoundConfig(1, 1, 50, 70));
    ASSERT_TRUE(g_pSound->Init(nullptr));  // both switches back on for the tests that follow
    g_pSound->Destroy();
}

TEST_F(SoundBassFakeTest, EffectsAndMusicAreHandedOverWithTheirLoadOptions) {
    ASSERT_TRUE(g_pSound->Init(nullptr));
    const auto wav = soundtest::MakeMonoWav(100, [](size_t) { return 5; });
    WriteFile("pop.wav", wav);
    WriteFile("tune.xm", soundtest::MakeTinyXm());
    int id = -1;
    g_pSound->Sfx_Add(&id, "pop", 2);
    ASSERT_EQ(fake.mSamples.size(), 1u);
    // This refers into the fake's map, so it must not be read once Sfx_Delete has removed the
    // entry.
    const auto& sample = fake.mSamples.begin()->second;
    EXPECT_EQ(sample.vData, wav) << "the whole file, from its first byte";
    EXPECT_EQ(sample.iMaxPlaybacks, 2);
    EXPECT_EQ(sample.iFlags, platform::audio::kSampleOverPos);
    EXPECT_NE(g_pSound->Sfx_Play(id), 0u);
    EXPECT_EQ(fake.PlayCount(fake.mSamples.begin()->first), 1);

    ASSERT_TRUE(g_pSound->Mod_Load("tune.xm"));
    ASSERT_EQ(fake.mMusic.size(), 1u);
    EXPECT_EQ(fake.mMusic.begin()->second.iFlags, platform::audio::kMusicRamp | platform::audio::kSampleLoop);
    EXPECT_EQ(fake.mMusic.begin()->second.iSize, soundtest::MakeTinyXm().size());
    EXPECT_TRUE(g_pSound->Mod_Play());
    EXPECT_TRUE(fake.mMusic.begin()->second.bPlaying);
    EXPECT_TRUE(g_pSound->Mod_Stop());
    EXPECT_FALSE(fake.mMusic.begin()->second.bPlaying);
    g_pSound->Mod_Free();
    EXPECT_TRUE(fake.mMusic.empty());
    g_pSound->Sfx_Delete(id);
    EXPECT_TRUE(fake.mSamples.empty());
    g_pSound->Destroy();
}

TEST_F(SoundBassFakeTest, RefusedPlayOfTheModuleIsLogged) {
    ASSERT_TRUE(g_pSound->Init(nullptr));
    WriteFile("i01.xm", soundtest::MakeTinyXm());
    ASSERT_TRUE(g_pSound->Mod_Load("i01.xm"));
    // Set after the load, so the module is present and the refusal comes from the play call alone.
    // Without a module Mod_Play would return true.
    fake.bPlaySucceeds = false;
    EXPECT_FALSE(g_pSound->Mod_Play());
    EXPECT_TRUE(Logged("CSoundBass::Mod_Play FAILED Couldn't play mod i01.xm"));
    g_pSound->Destroy();
}

TEST_F(SoundBassFakeTest, PauseResumeAndShutdownDriveTheOutput) {
    ASSERT_TRUE(g_pSound->Init(nullptr));
    g_pSound->Pause();
    EXPECT_TRUE(fake.bPaused);
    g_pSound->Resume();
    EXPECT_FALSE(fake.bPaused);
    WriteFile("tune.xm", soundtest::MakeTinyXm());
    ASSERT_TRUE(g_pSound->Mod_Load("tune.xm"));
    // The module is left loaded on purpose: Destroy has to free it. It also has to create
    // sound.cfg, which this test never wrote.
    g_pSound->Destroy();
    EXPECT_TRUE(fake.mMusic.empty()) << "the module is freed";
    EXPECT_EQ(fake.iStopCalls, 1);
    EXPECT_EQ(fake.iFreeCalls, 1);
    EXPECT_FALSE(fake.bInitialised);
    EXPECT_EQ(ReadFile("sound.cfg").size(), 10u);
}

}  // namespace
