// Mixer cost: one second of output with 16 effect voices and a module playing.
// The "realtime" counter is the share of one CPU core that real-time output takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "tests/platform/audio/TestSounds.h"

namespace {

using platform::audio::kMixRate;

void BM_MixOneSecond(benchmark::State& state) {
    platform::audio::Mixer mixer;
    mixer.Open(kMixRate);
    const int voices = static_cast<int>(state.range(0));
    // Four looped effects at a foreign rate, each with four playbacks.
    std::vector<uint32_t> samples;
    for (int i = 0; i < 4; ++i) {
        std::vector<int16_t> s;
        for (int f = 0; f < 44100; ++f) s.push_back(static_cast<int16_t>(8000 * std::sin(f * 0.05 * (i + 1))));
        const auto wav = soundtest::MakeWav({44100, 1, 16, 1}, s);
        samples.push_back(mixer.LoadSample(wav.data(), wav.size(), 4,
                                           platform::audio::kSampleLoop | platform::audio::kSampleOverPos));
    }
    for (int v = 0; v < voices; ++v) mixer.Play(mixer.GetChannel(samples[static_cast<size_t>(v % 4)]), true);
    const auto xm = soundtest::MakeTinyXm();
    const uint32_t music =
        mixer.LoadMusic(xm.data(), xm.size(), platform::audio::kMusicRamp | platform::audio::kSampleLoop);
    mixer.Play(music, true);
    mixer.SetSampleVolume(70);
    mixer.SetMusicVolume(50);

    // The device asks for blocks of 1024 frames.
    std::vector<int16_t> block(2 * 1024);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t done = 0; done < static_cast<size_t>(kMixRate); done += 1024) {
            mixer.Render(block.data(), 1024);
            benchmark::DoNotOptimize(block.data());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Each iteration renders a little over one second (22 blocks of 1024 frames).
    const double audioSeconds = static_cast<double>(state.iterations()) * 22.0 * 1024.0 / kMixRate;
    state.counters["realtime"] = seconds / audioSeconds;
}

BENCHMARK(BM_MixOneSecond)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
