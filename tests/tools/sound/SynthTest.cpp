// The synthesiser's voices stay below half the sample rate, and its measures of how a
// sound carries behave as a listener would expect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/databuild/sound/Synth.h"

namespace {

using namespace databuild::synth;

constexpr int kRate = 22050;

Signal Sine(double dHz, double dGain, double dSeconds) {
    Signal s(static_cast<size_t>(dSeconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(dGain * std::sin(2 * M_PI * dHz * static_cast<double>(i) / kRate));
    return s;
}

// Amplitude of one frequency in a signal (Hann-windowed single-bin transform).
double Level(const Signal& s, double dHz) {
    double re = 0, im = 0, wsum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(s.size()));
        const double a = 2 * M_PI * dHz * static_cast<double>(i) / kRate;
        re += w * s[i] * std::cos(a);
        im += w * s[i] * std::sin(a);
        wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
}

TEST(Synth, HighVoicesLeaveNothingFoldedBackBelowThem) {
    // Partials and sidebands above 11.025 kHz would fold back to inharmonic pitches below
    // it; each voice here keeps those places at least 50 dB under its fundamental.
    struct Case {
        const char* what;
        Tone tone;
        std::vector<double> folded;  // Hz where its partials above the limit would land
    };
    auto tone = [](double dHz, Wave eWave, double dFmRatio, double dIndex) {
        Tone t;
        t.dLength = 0.5;
        t.dFreqFrom = t.dFreqTo = dHz;
        t.eWave = eWave;
        t.env.dDecay = 0.0;
        t.dFmRatio = dFmRatio;
        t.dFmIndexFrom = t.dFmIndexTo = dIndex;
        return t;
    };
    const double c8 = NoteHz(108);  // a sparkle at the top of the keyboard
    const Case cases[] = {
        {"square at 3 kHz: partials 15 and 21 kHz", tone(3000, Wave::Square, 0, 0), {22050 - 15000, 22050 - 21000}},
        {"triangle at 2.5 kHz: 12.5, 17.5 and 22.5 kHz", tone(2500, Wave::Triangle, 0, 0), {22050 - 12500, 22050 - 17500, 22500 - 22050}},
        {"FM sparkle: sidebands at 3 and 5 times", tone(c8, Wave::Sine, 2.0, 0.8), {22050 - 3 * c8, 22050 - 5 * c8}},
    };
    for (const Case& c : cases) {
        Signal s;
        AddTone(s, kRate, c.tone);
        const double dFundamental = Level(s, c.tone.dFreqFrom);
        ASSERT_GT(dFundamental, 0.1) << c.what;
        for (double f : c.folded) EXPECT_LT(20 * std::log10(Level(s, f) / dFundamental), -50.0) << c.what << " at " << f << " Hz";
    }
}

TEST(Synth, ToneKeepsItsLevelAndLengthThroughTheFilter) {
    Tone t;
    t.dStart = 0.1;
    t.dLength = 0.4;
    t.dFreqFrom = t.dFreqTo = 440;
    t.dGain = 0.5;
    t.env.dDecay = 0.0;
    Signal s;
    AddTone(s, kRate, t);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.5 * kRate));
    EXPECT_EQ(s[static_cast<size_t>(0.05 * kRate)], 0.0f);
    EXPECT_NEAR(Peak(s), 0.5, 0.01);
}

TEST(Synth, MeasuresFollowLevelAndPitch) {
    const Signal loud = Sine(1000, 0.5, 1.0), quiet = Sine(1000, 0.25, 1.0), low = Sine(50, 0.5, 1.0);
    EXPECT_NEAR(LoudnessDb(loud, kRate) - LoudnessDb(quiet, kRate), 6.02, 0.05);
    EXPECT_GT(LoudnessDb(loud, kRate) - LoudnessDb(low, kRate), 12.0) << "deep bass counts for little";
    // A sound shorter than the window counts with the silence after it.
    EXPECT_NEAR(LoudnessDb(loud, kRate) - LoudnessDb(Sine(1000, 0.5, 0.1), kRate), 10 * std::log10(4.0), 0.3);
    EXPECT_GT(EnergyShareAbove(loud, kRate, 150), 0.99);
    EXPECT_LT(EnergyShareAbove(low, kRate, 150), 0.15);
    EXPECT_EQ(EnergyShareAbove(Signal(100, 0.0f), kRate, 150), 0.0);
}

}  // namespace
