// The sound archive played through the game's own mixer, as the sound service
// loads it: effects from memory with their playback count, the module looping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "tools/databuild/DataFile.h"

namespace {

using namespace platform::audio;

double RenderRms(Mixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Render(out.data(), frames);
    double s = 0.0;
    for (int16_t v : out) s += static_cast<double>(v) * v;
    return std::sqrt(s / static_cast<double>(out.size())) / 32768.0;
}

TEST(GameMixer, PlaysEveryEffectAndTheLoopingModule) {
    const std::vector<databuild::DataFile> files = databuild::BuildSoundFiles();
    Mixer mixer;
    ASSERT_TRUE(mixer.Open(kMixRate));
    ASSERT_TRUE(mixer.Start());
    mixer.SetSampleVolume(100);
    mixer.SetMusicVolume(100);
    for (const databuild::DataFile& f : files) {
        if (f.sName == "i01.xm") continue;
        const uint32_t sample = mixer.LoadSample(f.vBytes.data(), f.vBytes.size(), 2, kSampleOverPos);
        ASSERT_NE(sample, 0u) << f.sName;
        const uint32_t channel = mixer.GetChannel(sample);
        ASSERT_TRUE(mixer.Play(channel, true)) << f.sName;
        EXPECT_GT(RenderRms(mixer, 1024), 0.005) << f.sName;
        mixer.StopChannel(channel);
        EXPECT_TRUE(mixer.FreeSample(sample));
    }
    const auto module = std::find_if(files.begin(), files.end(), [](const auto& f) { return f.sName == "i01.xm"; });
    ASSERT_NE(module, files.end());
    const uint32_t music = mixer.LoadMusic(module->vBytes.data(), module->vBytes.size(), kMusicRamp | kSampleLoop);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(mixer.Play(music, true));
    // Past the end of the first pass the module is still playing.
    for (int second = 0; second < 80; ++second) RenderRms(mixer, kMixRate);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_GT(RenderRms(mixer, kMixRate), 0.02);
    mixer.Close();
}

}  // namespace
