/*
 * Renders the mixer's output straight into buffers, with no audio device, and compares it with
 * values worked out from the input. Time passes only as frames are rendered, so playback positions
 * are exact. A sample is loaded, asked for a channel and played on that channel, while music is
 * played by the handle that loading returned. Ramps show where a playback is, constant levels show
 * volume and mixing, and a small module with a sounding and a silent half shows looping and
 * restarts.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioService.h"
#include "tests/platform/audio/TestSounds.h"

namespace {

using platform::audio::kMixRate;
using platform::audio::kMusicRamp;
using platform::audio::kSampleLoop;
using platform::audio::kSampleOverPos;
using platform::audio::Mixer;

// A ramp sample: frame i holds 10 * (i + 1), so a frame tells where its playback is.
constexpr size_t kRampFrames = 2000;
// Frame 0 holds 10 rather than 0, so its playback differs from silence; the last frame, 1999,
// holds 20000 and still fits in 16 bits.
int RampAt(size_t i) { return static_cast<int>(10 * (i + 1)); }

// The test framework builds a new fixture for each test, so samples, channels and volumes do not
// carry over.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.Open(kMixRate)); }

    // With the default flag, a sample whose playbacks are all busy hands over one of its channels;
    // with 0, GetChannel returns 0 instead.
    uint32_t LoadRamp(int maxPlaybacks, uint32_t flags = kSampleOverPos) {
        const auto wav = soundtest::MakeMonoWav(kRampFrames, RampAt);
        return mixer.LoadSample(wav.data(), wav.size(), maxPlaybacks, flags);
    }
    // A looped constant gives the same output at any position, so the checks depend on volume
    // alone.
    uint32_t LoadLevel(int value, uint32_t flags = kSampleLoop) {
        const auto wav = soundtest::MakeMonoWav(1000, [value](size_t) { return value; });
        return mixer.LoadSample(wav.data(), wav.size(), 1, flags);
    }
    uint32_t Play(uint32_t sample) {
        const uint32_t channel = mixer.GetChannel(sample);
        // EXPECT is used because ASSERT returns without a value and so works only in void
        // functions.
        EXPECT_TRUE(mixer.Play(channel, true));
        return channel;
    }
    // Renders frames and returns the left channel; mono samples must come out
    // equally on both sides.
    std::vector<int> Render(size_t frames, bool centred = true) {
        std::vector<int16_t> out(2 * frames);
        mixer.Render(out.data(), frames);
        std::vector<int> left(frames);
        for (size_t i = 0; i < frames; ++i) {
            left[i] = out[2 * i];
            // Music may be panned, so its tests turn this comparison off.
            if (centred) {
                EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono sounds sit in the middle";
            }
        }
        return left;
    }
    // Mean absolute value of the frames from "from" up to but not including "to". The range must
    // not be empty, as its length is the divisor, and must lie within s.
    static double Energy(const std::vector<int>& s, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += std::abs(s[i]);
        return sum / static_cast<double>(to - from);
    }

    Mixer mixer;
};

TEST_F(MixerTest, OnePlaybackRestartsFromTheBeginning) {
    const uint32_t sample = LoadRamp(1);
    ASSERT_NE(sample, 0u);
    const uint32_t first = Play(sample);
    EXPECT_EQ(Render(300)[299], RampAt(299));
    const uint32_t second = Play(sample);
    // With one playback allowed, the channel still playing is handed out again, and playing it
    // goes back to frame 0.
    EXPECT_EQ(second, first);
    const auto out = Render(5);
    EXPECT_EQ(out[0], RampAt(0));
    EXPECT_EQ(out[4], RampAt(4));
}

TEST_F(MixerTest, TwoPlaybacksSoundTogetherAndTheThirdTakesTheOldest) {
    const uint32_t sample = LoadRamp(2);
    const uint32_t a = Play(sample);
    // Moves the first playback on by 100 frames so that the two differ in age and position.
    Render(100);
    const uint32_t b = Play(sample);
    EXPECT_NE(a, b);
    // The first playback is at frame 100 and the second at frame 0: 1010 + 10 = 1020.
    EXPECT_EQ(Render(50)[0], RampAt(100) + RampAt(0));
    // a has played 150 frames, b 50: a is taken over.
    const uint32_t c = Play(sample);
    EXPECT_EQ(c, a);
    // The second playback has reached frame 50 and the one taken over starts again: 510 + 10 =
    // 520.
    EXPECT_EQ(Render(1)[0], RampAt(50) + RampAt(0));
}

TEST_F(MixerTest, AllBusyWithoutTakeOverGivesNoChannel) {
    const uint32_t sample = LoadRamp(1, 0);
    Play(sample);
    EXPECT_EQ(mixer.GetChannel(sample), 0u);
}

TEST_F(MixerTest, APlaybackEndsAndFreesItsChannel) {
    const uint32_t sample = LoadRamp(1, 0);
    const uint32_t channel = Play(sample);
    // Ten frames past the end show the silence and let the mixer mark the channel as finished.
    const auto out = Render(kRampFrames + 10);
    EXPECT_EQ(out[kRampFrames - 1], RampAt(kRampFrames - 1));
    EXPECT_EQ(out[kRampFrames], 0);
    EXPECT_FALSE(mixer.IsPlaying(channel));
    EXPECT_EQ(mixer.GetChannel(sample), channel);
}

TEST_F(MixerTest, VolumesScaleTheOutputAndApplyWhilePlaying) {
    Play(LoadLevel(10000));
    mixer.SetSampleVolume(50);
    EXPECT_EQ(Render(10)[9], 5000);
    mixer.SetSampleVolume(20);
    // Frame 0 is checked, so the new volume must apply from the very next frame: 10000 * 20 / 100
    // = 2000.
    EXPECT_EQ(Render(10)[0], 2000);
    mixer.SetSampleVolume(150);  // clamped to full volume
    EXPECT_EQ(mixer.GetSampleVolume(), 100);
    EXPECT_EQ(Render(1)[0], 10000);
    // Without a lower limit, -5 would give -500, the signal turned upside down, instead of
    // silence.
    mixer.SetSampleVolume(-5);
    EXPECT_EQ(Render(1)[0], 0);
    // The music volume leaves samples alone.
    mixer.SetSampleVolume(100);
    mixer.SetMusicVolume(0);
    EXPECT_EQ(Render(1)[0], 10000);
}

TEST_F(MixerTest, LoudMixesClipInsteadOfWrapping) {
    // LoadLevel allows one playback per sample, so two are loaded. Their sum of 60000 would wrap
    // to -5536 in 16 bits.
    Play(LoadLevel(30000));
    Play(LoadLevel(30000));
    EXPECT_EQ(Render(1)[0], 32767);
}

TEST_F(MixerTest, PauseSilencesAndStartGoesOnWhereItWas) {
    const uint32_t sample = LoadRamp(1);
    const uint32_t channel = Play(sample);
    Render(100);
    ASSERT_TRUE(mixer.Pause());
    // Rendering while paused must not move the playback: it goes on at frame 100 below, not at
    // 150.
    const auto paused = Render(50);
    EXPECT_EQ(Energy(paused, 0, 50), 0.0);
    EXPECT_FALSE(mixer.Play(channel, true)) << "nothing starts while the output is paused";
    ASSERT_TRUE(mixer.Start());
    EXPECT_EQ(Render(1)[0], RampAt(100));
}

TEST_F(MixerTest, StopEndsEveryPlayback) {
    const uint32_t channel = Play(LoadRamp(1));
    ASSERT_TRUE(mixer.Stop());
    EXPECT_FALSE(mixer.IsPlaying(channel));
    // The output is started again so that the silence checked next comes from the ended playback
    // and not from a stopped mixer.
    ASSERT_TRUE(mixer.Start());
    EXPECT_EQ(Render(10)[5], 0);
}

TEST_F(MixerTest, StaleAndForeignHandlesAreRefused) {
    const uint32_t sample = LoadRamp(1);
    // The channel handle is taken while the sample is still loaded; freeing the sample must make
    // this handle invalid too.
    const uint32_t channel = mixer.GetChannel(sample);
    ASSERT_TRUE(mixer.FreeSample(sample));
    EXPECT_FALSE(mixer.FreeSample(sample));
    EXPECT_EQ(mixer.GetChannel(sample), 0u);
    EXPECT_FALSE(mixer.Play(channel, true));
    EXPECT_FALSE(mixer.Play(0, true));
    EXPECT_FALSE(mixer.StopChannel(12345));
}

TEST_F(MixerTest, SamplesAreConvertedToTheMixRate) {
    // A 11025 Hz stereo sound lasts twice its frame count at 22050 Hz.
    std::vector<int16_t> s;
    // Opposite signs on the two sides would reveal swapped channels or a mix down to mono.
    for (int i = 0; i < 100; ++i) {
        s.push_back(1000);
        s.push_back(-1000);
    }
    const auto wav = soundtest::MakeWav({11025, 2, 16, 1}, s);
    const uint32_t sample = mixer.LoadSample(wav.data(), wav.size(), 1, 0);
    ASSERT_NE(sample, 0u);
    mixer.Play(mixer.GetChannel(sample), true);
    std::vector<int16_t> out(2 * 210);
    mixer.Render(out.data(), 210);
    // 100 frames at 11025 Hz become 200, so frame 199 is the last with sound. It must hold the
    // full value although no input frame follows it to interpolate with.
    EXPECT_EQ(out[2 * 199], 1000);
    EXPECT_EQ(out[2 * 199 + 1], -1000);
    EXPECT_EQ(out[2 * 200], 0);
}

TEST_F(MixerTest, ClosedMixerRefusesEverythingAndRendersSilence) {
    Mixer closed;
    const auto wav = soundtest::MakeMonoWav(10, [](size_t) { return 1000; });
    EXPECT_EQ(closed.LoadSample(wav.data(), wav.size(), 1, 0), 0u);
    const auto xm = soundtest::MakeTinyXm();
    EXPECT_EQ(closed.LoadMusic(xm.data(), xm.size(), kSampleLoop), 0u);
    EXPECT_FALSE(closed.Start());
    // Filled with 7 so that the silence has to be written by Render, not left over from the
    // buffer.
    std::vector<int16_t> out(20, 7);
    closed.Render(out.data(), 10);
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));
}

TEST_F(MixerTest, BadInputsLoadNothing) {
    const auto wav = soundtest::MakeMonoWav(10, [](size_t) { return 1000; });
    // The image is valid here, so the refusal comes from asking for zero playbacks.
    EXPECT_EQ(mixer.LoadSample(wav.data(), wav.size(), 0, 0), 0u);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(mixer.LoadSample(junk, sizeof(junk), 1, 0), 0u);
    EXPECT_EQ(mixer.LoadMusic(junk, sizeof(junk), kSampleLoop), 0u);
    EXPECT_EQ(mixer.LoadSample(nullptr, 0, 1, 0), 0u);
}

// Adds a tiny module to the open mixer. At 22050 Hz one pass is 22050 * 48 / 100 = 10584 frames,
// and the tests measure fractions of it.
class MixerMusicTest : public MixerTest {
protected:
    std::vector<int> Render(size_t frames) { return MixerTest::Render(frames, false); }
    uint32_t LoadXm(uint32_t flags) {
        const auto xm = soundtest::MakeTinyXm();
        return mixer.LoadMusic(xm.data(), xm.size(), flags);
    }
    // The module's one pass lasts 0.48 s; the note sounds in its first half.
    static constexpr size_t kPass = kMixRate * 48 / 100;
};

TEST_F(MixerMusicTest, LoopedModulePlaysPastItsEnd) {
    const uint32_t music = LoadXm(kMusicRamp | kSampleLoop);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(mixer.Play(music, true));
    const auto out = Render(3 * kPass);
    // The windows keep clear of the edges of both halves, where the note starts or dies away: 10
    // to 40 percent has sound, 60 to 90 percent is silent.
    EXPECT_GT(Energy(out, kPass / 10, kPass * 4 / 10), 100.0);
    EXPECT_LT(Energy(out, kPass * 6 / 10, kPass * 9 / 10), 1.0);
    EXPECT_GT(Energy(out, 2 * kPass + kPass / 10, 2 * kPass + kPass * 4 / 10), 100.0) << "third pass";
    EXPECT_TRUE(mixer.IsPlaying(music));
}

TEST_F(MixerMusicTest, UnloopedModuleEndsAndFallsSilent) {
    const uint32_t music = LoadXm(0);
    ASSERT_TRUE(mixer.Play(music, true));
    const auto out = Render(2 * kPass);
    EXPECT_GT(Energy(out, kPass / 10, kPass * 4 / 10), 100.0);
    EXPECT_LT(Energy(out, kPass + kPass / 10, 2 * kPass), 0.01);
    EXPECT_FALSE(mixer.IsPlaying(music));
}

TEST_F(MixerMusicTest, MusicRestartsFromItsStartAndFollowsTheMusicVolume) {
    const uint32_t music = LoadXm(kMusicRamp | kSampleLoop);
    ASSERT_TRUE(mixer.Play(music, true));
    Render(kPass * 7 / 10);  // into the silent half
    ASSERT_TRUE(mixer.Play(music, true));
    // Resuming instead of restarting would render 70 to 95 percent of the pass, which is silent.
    const auto restarted = Render(kPass / 4);
    EXPECT_GT(Energy(restarted, kPass / 10, kPass / 4), 100.0);

    mixer.SetMusicVolume(0);
    const auto muted = Render(kPass / 10);
    EXPECT_EQ(Energy(muted, 0, kPass / 10), 0.0);
    mixer.SetMusicVolume(100);
    mixer.SetSampleVolume(0);  // the sample volume leaves music alone
    // Since the restart a quarter, a tenth and now a twentieth of the pass are rendered, 40
    // percent in all, so the note should still be sounding.
    EXPECT_GT(Energy(Render(kPass / 20), 0, kPass / 20), 100.0);

    // Stopping leaves the music loaded, so freeing it afterwards succeeds; only then does its
    // handle stop working.
    ASSERT_TRUE(mixer.StopChannel(music));
    EXPECT_EQ(Energy(Render(100), 0, 100), 0.0);
    EXPECT_TRUE(mixer.FreeMusic(music));
    EXPECT_FALSE(mixer.Play(music, true));
}

}  // namespace
