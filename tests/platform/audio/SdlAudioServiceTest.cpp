/*
 * Runs the SDL audio service before Init, with SDL's dummy driver and with a driver that does not
 * exist, so no sound hardware is needed. The driver is chosen through an environment variable that
 * must be set before Init and is restored when the test ends. Once Init has succeeded, samples
 * load and play in the same way with or without a device; a device also pulls the mix by itself,
 * so playback ends without the test rendering anything.
 */
#include "platform/audio/SdlAudioService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/platform/audio/TestSounds.h"

namespace {

using platform::audio::kLibraryVersion;
using platform::audio::kMixRate;
using platform::audio::kSampleOverPos;
using platform::audio::SdlAudioService;

// Sets SDL's audio driver for one test and restores the previous choice.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied before setenv runs, because changing the variable can invalidate the pointer
            // from getenv.
            sPrevious = old;
            bHadPrevious = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // The flag tells a variable that was set but empty from one that was not set at all.
        if (bHadPrevious) setenv("SDL_AUDIODRIVER", sPrevious.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string sPrevious;
    bool bHadPrevious = false;
};

TEST(SdlAudioService, CallsBeforeInitAreRefusedHarmlessly) {
    SdlAudioService audio;
    EXPECT_EQ(audio.GetVersion(), kLibraryVersion);
    const auto wav = soundtest::MakeMonoWav(100, [](size_t) { return 1000; });
    EXPECT_EQ(audio.SampleLoad(wav.data(), wav.size(), 1, kSampleOverPos), 0u);
    EXPECT_EQ(audio.SampleGetChannel(1), 0u);
    EXPECT_FALSE(audio.ChannelPlay(1, true));
    EXPECT_FALSE(audio.Start());
    EXPECT_FALSE(audio.Pause());
    EXPECT_FALSE(audio.Stop());
    EXPECT_FALSE(audio.Free());
    // Volumes can be set and read at any time.
    EXPECT_TRUE(audio.SetConfig(platform::audio::kConfigMusicVolume, 30));
    EXPECT_EQ(audio.GetConfig(platform::audio::kConfigMusicVolume), 30);
    // 5 is not a known setting here, and -1 cannot be mistaken for a volume.
    EXPECT_EQ(audio.GetConfig(5), -1);
}

TEST(SdlAudioService, TheDeviceDrainsTheMix) {
    // Declared before the service, so it is destroyed after it and the variable stays in place for
    // the service's whole life.
    AudioDriver driver("dummy");
    SdlAudioService audio;
    ASSERT_TRUE(audio.Init(1, kMixRate, 0, nullptr));
    EXPECT_FALSE(audio.Init(1, kMixRate, 0, nullptr)) << "already running";
    EXPECT_TRUE(audio.HasDevice());
    // 50 ms of sound ends once the device has pulled it.
    const auto wav = soundtest::MakeMonoWav(kMixRate / 20, [](size_t) { return 1000; });
    const uint32_t sample = audio.SampleLoad(wav.data(), wav.size(), 1, kSampleOverPos);
    ASSERT_NE(sample, 0u);
    const uint32_t channel = audio.SampleGetChannel(sample);
    ASSERT_TRUE(audio.ChannelPlay(channel, true));
    // The device works in real time on its own, so the test polls. The limit of 10 seconds turns a
    // stalled device into a failure instead of an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.GetMixer().IsPlaying(channel) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.GetMixer().IsPlaying(channel));
    EXPECT_TRUE(audio.Pause());
    EXPECT_TRUE(audio.Start());
    EXPECT_TRUE(audio.Stop());
    EXPECT_TRUE(audio.Free());
    EXPECT_EQ(audio.SampleGetChannel(sample), 0u) << "freeing the library frees its samples";
}

TEST(SdlAudioService, WithoutAnOutputDeviceItRunsSilentlyAndSaysSoOnce) {
    // SDL has no driver of this name, so opening the output fails while Init still succeeds.
    AudioDriver driver("no_such_driver");
    SdlAudioService audio;
    // Capturing has to start before the first Init, which is where the message is expected.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(audio.Init(1, kMixRate, 0, nullptr));
    EXPECT_FALSE(audio.HasDevice());
    const auto wav = soundtest::MakeMonoWav(100, [](size_t) { return 1000; });
    const uint32_t sample = audio.SampleLoad(wav.data(), wav.size(), 1, kSampleOverPos);
    ASSERT_NE(sample, 0u);
    EXPECT_TRUE(audio.ChannelPlay(audio.SampleGetChannel(sample), true));
    EXPECT_TRUE(audio.Pause());
    EXPECT_TRUE(audio.Start());
    EXPECT_TRUE(audio.Free());
    // A second Init meets the same missing device but must not repeat the message.
    ASSERT_TRUE(audio.Init(1, kMixRate, 0, nullptr));
    EXPECT_TRUE(audio.Free());
    const std::string err = testing::internal::GetCapturedStderr();
    const auto first = err.find("No audio output device");
    ASSERT_NE(first, std::string::npos) << err;
    // Searching from one character past the first match finds any second copy.
    EXPECT_EQ(err.find("No audio output device", first + 1), std::string::npos) << err;
}

}  // namespace
