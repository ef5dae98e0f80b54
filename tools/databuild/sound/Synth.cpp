/*
 * Builds mono sounds in a float buffer by mixing voices into it and then processing the sum in
 * place. AddTone and AddNoise lengthen the buffer when a voice runs past its end and add to what
 * is already there, so voices can overlap and come in any order. Filters, reverb and clipping then
 * act on the whole mix, and Finish belongs last because it trims, fades and sets the final peak.
 * The measuring functions leave the signal unchanged. A buffer does not carry its rate, so calls
 * on the same buffer need the same iRate.
 */
#include "tools/databuild/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace databuild::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Rounds to the nearest sample: 0.0297 s at 44100 Hz is 1309.77, so 1310. Negative times become 0,
// which keeps the later casts to size_t valid.
int ToSamples(int iRate, double dSeconds) {
    return std::max(0, static_cast<int>(std::lround(dSeconds * iRate)));
}

// Only grows the buffer, filling with silence, so voices mixed earlier survive.
void Reserve(Signal& out, size_t uEnd) {
    if (out.size() < uEnd) out.resize(uEnd, 0.0f);
}

constexpr int kOversample = 4;

// Low-pass for going from kOversample times the rate down to the rate: a Blackman-windowed
// sinc with its cut at 0.45 of the output rate, unity gain at DC.
const std::vector<double>& DecimationTaps() {
    // Built on the first call and then shared. One table serves every output rate because its
    // frequencies are in cycles per sample, not Hz.
    static const std::vector<double> taps = [] {
        constexpr int kHalf = 64;
        const double fc = 0.45 / kOversample;  // cycles per fine sample
        std::vector<double> h(2 * kHalf + 1);
        double sum = 0.0;
        for (int k = -kHalf; k <= kHalf; ++k) {
            // At k = 0 the formula would divide zero by zero; 2 * fc is its limit there.
            const double sinc = k == 0 ? 2 * fc : std::sin(kTwoPi * fc * k) / (kPi * k);
            // Dividing by kHalf + 1 puts the window's zeros one step beyond the table, so the
            // outermost taps still count.
            const double w = 0.42 + 0.5 * std::cos(kPi * k / (kHalf + 1)) + 0.08 * std::cos(2 * kPi * k / (kHalf + 1));
            h[static_cast<size_t>(k + kHalf)] = sinc * w;
            sum += sinc * w;
        }
        for (double& v : h) v /= sum;
        return h;
    }();
    return taps;
}

// One biquad section (direct form I), run over a whole signal.
struct Biquad {
    // Coefficients are already divided by a0; the feedback terms a1 and a2 are subtracted in Run.
    double b0, b1, b2, a1, a2;
    // Works in place and starts from zero state, as if silence came before the signal. The input
    // must be saved in x1 before v is overwritten.
    void Run(std::vector<double>& s) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : s) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
};

// Second-order Butterworth high-pass (RBJ cookbook, Q = 1/sqrt 2).
Biquad HighPass2(int iRate, double dCutoff) {
    const double w = kTwoPi * dCutoff / iRate, cw = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha;
    return {(1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0};
}

// High shelf (RBJ cookbook, slope 1) of dGainDb above dFreq.
Biquad HighShelf(int iRate, double dFreq, double dGainDb) {
    // A is the square root of the shelf's linear gain: 4 dB gives A = 1.26, and the top is lifted
    // by A squared, about 1.58.
    const double A = std::pow(10.0, dGainDb / 40), w = kTwoPi * dFreq / iRate, cw = std::cos(w);
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0), sa = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) - (A - 1) * cw + sa;
    return {A * ((A + 1) + (A - 1) * cw + sa) / a0, -2 * A * ((A - 1) + (A + 1) * cw) / a0,
            A * ((A + 1) + (A - 1) * cw - sa) / a0, 2 * ((A - 1) - (A + 1) * cw) / a0, ((A + 1) - (A - 1) * cw - sa) / a0};
}

std::vector<double> ToDouble(const Signal& s) { return std::vector<double>(s.begin(), s.end()); }

double Energy(const std::vector<double>& s) {
    double e = 0.0;
    for (double v : s) e += v * v;
    return e;
}
}  // namespace

// A zero state would stay zero forever, which is why the constructor replaces a zero seed.
uint32_t CNoise::Next() {
    uState ^= uState << 13;
    uState ^= uState >> 17;
    uState ^= uState << 5;
    return uState;
}

// Keeping the top 24 bits lets float hold the value exactly, so the result can be 0 but never
// reaches 1.
float CNoise::Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

float CNoise::Bipolar() { return Unit() * 2.0f - 1.0f; }

float Oscillator(Wave eWave, double dPhase) {
    // Wraps with floor rather than truncation because FM can push the phase below zero: -0.25
    // becomes 0.75.
    const double p = dPhase - std::floor(dPhase);
    const double a = kTwoPi * p;
    switch (eWave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(a));
    case Wave::Triangle:
        return static_cast<float>(p < 0.25 ? 4.0 * p : (p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0));
    case Wave::Square: {
        // Four odd partials: hollow and round rather than buzzing.
        double v = std::sin(a) + std::sin(3 * a) / 3.0 + std::sin(5 * a) / 5.0 + std::sin(7 * a) / 7.0;
        return static_cast<float>(v * 0.85);
    }
    case Wave::Saw: {
        double v = 0.0;
        for (int n = 1; n <= 6; ++n) v += std::sin(n * a) / n;
        // The six partials sum to about 1.62 at their highest, so 0.6 keeps the peak just under 1.
        return static_cast<float>(v * 0.6);
    }
    }
    return 0.0f;
}

float EnvelopeAt(const Envelope& env, double dTime, double dLength) {
    // The end itself counts as outside the voice, and a zero length leaves here before the
    // divisions below.
    if (dTime < 0.0 || dTime >= dLength || dLength <= 0.0) return 0.0f;
    double e = 1.0;
    if (env.dAttack > 0.0 && dTime < env.dAttack) e = dTime / env.dAttack;
    // Decay is relative to the voice's length: a rate of 4 falls to about 0.018 by the end,
    // however long the note. It runs from time 0, so it also acts during the attack.
    e *= std::exp(-env.dDecay * dTime / dLength);
    const double dLeft = dLength - dTime;
    // Multiplies whatever level is left, so a voice shorter than its release starts reduced: 0.01
    // s with a 0.02 s release begins with a factor of one half.
    if (env.dRelease > 0.0 && dLeft < env.dRelease) e *= dLeft / env.dRelease;
    return static_cast<float>(e);
}

void AddTone(Signal& out, int iRate, const Tone& tone) {
    // The voice runs at kOversample times the rate and is filtered down, so partials and
    // FM sidebands above the output's Nyquist frequency are removed instead of folding
    // back as inharmonic whistles on high notes.
    const int iStart = ToSamples(iRate, tone.dStart);
    const int iCount = ToSamples(iRate, tone.dLength);
    Reserve(out, static_cast<size_t>(iStart + iCount));
    const int iFineRate = iRate * kOversample;
    // Derived from the rounded output count, so each output sample has exactly kOversample fine
    // samples behind it.
    const int iFine = iCount * kOversample;
    std::vector<float> fine(static_cast<size_t>(iFine), 0.0f);
    // Both frequencies must be above zero, since the ratio is divided here and raised to
    // fractional powers below.
    const double dRatio = tone.dFreqTo / tone.dFreqFrom;
    double dPhase = 0.0, dModPhase = 0.0;
    for (int i = 0; i < iFine; ++i) {
        const double t = static_cast<double>(i) / iFineRate;
        const double x = tone.dLength > 0 ? t / tone.dLength : 0.0;
        // Equal times give equal musical intervals: halfway from 440 to 880 Hz is about 622 Hz,
        // not 660.
        double f = tone.dFreqFrom * std::pow(dRatio, x);
        if (tone.dVibratoDepth > 0.0) {
            // Vibrato fades in so short notes stay steady.
            const double dDepth = tone.dVibratoDepth * std::min(1.0, t / 0.15);
            f *= std::pow(2.0, dDepth * std::sin(kTwoPi * tone.dVibratoRate * t) / 12.0);
        }
        double dMod = 0.0;
        if (tone.dFmRatio > 0.0) {
            const double dIndex = tone.dFmIndexFrom + (tone.dFmIndexTo - tone.dFmIndexFrom) * x;
            // The index is in radians but phase is in cycles, hence the division: an index of 2
            // swings the phase by about 0.32 cycles.
            dMod = dIndex * std::sin(kTwoPi * dModPhase) / kTwoPi;
            // Follows the glided and vibrato-bent frequency, so the modulator keeps its ratio to
            // the carrier.
            dModPhase += f * tone.dFmRatio / iFineRate;
        }
        const float v = Oscillator(tone.eWave, dPhase + dMod);
        fine[static_cast<size_t>(i)] = static_cast<float>(tone.dGain) * v * EnvelopeAt(tone.env, t, tone.dLength);
        // Phase is accumulated rather than computed as f * t, so a changing frequency bends the
        // pitch without phase jumps.
        dPhase += f / iFineRate;
    }
    const std::vector<double>& taps = DecimationTaps();
    const int iHalf = static_cast<int>(taps.size() / 2);
    for (int n = 0; n < iCount; ++n) {
        double acc = 0.0;
        const int c = n * kOversample;
        // Limits the taps to fine samples that exist and treats the rest as silence: for n = 5 the
        // centre is 20, so k starts at -20 instead of -64. Centring the taps on c adds no delay.
        const int k0 = std::max(-iHalf, -c), k1 = std::min(iHalf, iFine - 1 - c);
        for (int k = k0; k <= k1; ++k) acc += taps[static_cast<size_t>(k + iHalf)] * fine[static_cast<size_t>(c + k)];
        out[static_cast<size_t>(iStart + n)] += static_cast<float>(acc);
    }
}

void AddNoise(Signal& out, int iRate, const NoiseBurst& burst) {
    const int iStart = ToSamples(iRate, burst.dStart);
    const int iCount = ToSamples(iRate, burst.dLength);
    Reserve(out, static_cast<size_t>(iStart + iCount));
    // A new generator for each burst makes it depend only on its own settings; bursts with equal
    // seeds share the same raw noise.
    CNoise noise(burst.uSeed);
    // Trapezoidal state-variable filter: stable at any cutoff and resonance.
    double ic1 = 0.0, ic2 = 0.0;
    // Damping runs from 2 at zero resonance down to 0.06 at the clamp, so it never reaches zero.
    const double k = 2.0 * (1.0 - std::clamp(burst.dResonance, 0.0, 0.97));
    const double dRatio = burst.dCutoffTo / burst.dCutoffFrom;
    for (int i = 0; i < iCount; ++i) {
        const double t = static_cast<double>(i) / iRate;
        const double x = burst.dLength > 0 ? t / burst.dLength : 0.0;
        // The cap keeps the tangent below finite and moderate, as it grows without bound towards
        // half the rate.
        const double fc = std::min(burst.dCutoffFrom * std::pow(dRatio, x), iRate * 0.45);
        const double g = std::tan(kPi * fc / iRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = noise.Bipolar() - ic2;
        const double band = a1 * ic1 + a2 * v3;
        const double low = ic2 + a2 * ic1 + a3 * v3;
        // The states are updated only after band and low are computed, because both read the old
        // values.
        ic1 = 2.0 * band - ic1;
        ic2 = 2.0 * low - ic2;
        // The band output is scaled to unit gain at its centre.
        double v = (1.0 - burst.dBandMix) * low + burst.dBandMix * band * k;
        // Gain swings between 1 and 1 - depth: a depth of 0.6 starts at 0.7 and moves between 0.4
        // and 1.
        if (burst.dTremoloDepth > 0.0)
            v *= 1.0 - burst.dTremoloDepth * 0.5 * (1.0 + std::sin(kTwoPi * burst.dTremoloRate * t));
        out[static_cast<size_t>(iStart + i)] += static_cast<float>(burst.dGain * v) * EnvelopeAt(burst.env, t, burst.dLength);
    }
}

double NoteHz(double dMidiNote) { return 440.0 * std::pow(2.0, (dMidiNote - 69.0) / 12.0); }

Signal Silence(int iRate, double dSeconds) { return Signal(static_cast<size_t>(ToSamples(iRate, dSeconds)), 0.0f); }

void LowPass(Signal& s, int iRate, double dCutoff) {
    // The share of each step taken towards the input: 1000 Hz at 44100 Hz gives about 0.13. Being
    // exponential, it stays below 1 at high cutoffs.
    const double a = 1.0 - std::exp(-kTwoPi * dCutoff / iRate);
    double y = 0.0;
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void HighPass(Signal& s, int iRate, double dCutoff) {
    const double rc = 1.0 / (kTwoPi * dCutoff);
    const double a = rc / (rc + 1.0 / iRate);
    double y = 0.0, xPrev = 0.0;
    for (float& v : s) {
        const double x = v;
        // With constant input x - xPrev is zero, so y shrinks by the factor a each sample and any
        // offset dies away.
        y = a * (y + x - xPrev);
        xPrev = x;
        v = static_cast<float>(y);
    }
}

void Reverb(Signal& s, int iRate, double dRoomSeconds, double dWet) {
    // Four damped combs in parallel, two all-passes in series; the buffer grows by
    // the tail so the room dies away inside the sound.
    const double kComb[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double kAll[2] = {0.005, 0.0017};
    // Comb delays stretch with the room: 0.6 s doubles them. The floor stops rooms under 0.09 s
    // from shrinking them further.
    const double dScale = std::max(0.3, dRoomSeconds / 0.3);
    const size_t uDry = s.size();
    s.resize(uDry + static_cast<size_t>(ToSamples(iRate, dRoomSeconds * 1.5)), 0.0f);
    Signal wet(s.size(), 0.0f);
    for (double dDelay : kComb) {
        const size_t n = static_cast<size_t>(std::max(1, ToSamples(iRate, dDelay * dScale)));
        std::vector<double> line(n, 0.0);
        // Feedback such that the comb decays by 60 dB over the room time.
        const double g = std::pow(0.001, (dDelay * dScale) / std::max(0.05, dRoomSeconds));
        double damp = 0.0;
        size_t pos = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double y = line[pos];
            // This low-pass sits inside the loop, so each repeat loses more treble. Its gain at DC
            // is 1, leaving g to set the decay of the lows.
            damp = y * 0.7 + damp * 0.3;
            line[pos] = s[i] + damp * g;
            wet[i] += static_cast<float>(y * 0.25);
            pos = (pos + 1) % n;
        }
    }
    for (double dDelay : kAll) {
        const size_t n = static_cast<size_t>(std::max(1, ToSamples(iRate, dDelay)));
        std::vector<double> line(n, 0.0);
        size_t pos = 0;
        for (float& v : wet) {
            const double buf = line[pos];
            const double y = -0.5 * v + buf;
            // With matching coefficients of 0.5 and -0.5 the stage smears echoes in time while
            // passing all frequencies at equal level.
            line[pos] = v + 0.5 * buf;
            v = static_cast<float>(y);
            pos = (pos + 1) % n;
        }
    }
    // Mixed in last because the combs must read the dry signal; the dry part keeps its full level.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] + dWet * wet[i]);
}

void SoftClip(Signal& s, double dDrive) {
    // Scales so that an input of 1 still gives 1. With a drive of 2, 0.5 rises to about 0.79. The
    // drive must not be zero.
    const double dNorm = std::tanh(dDrive);
    for (float& v : s) v = static_cast<float>(std::tanh(dDrive * v) / dNorm);
}

void FadeEdges(Signal& s, int iRate, double dFadeIn, double dFadeOut) {
    // Each fade is limited to the signal's length. In a short sound the two may overlap and
    // multiply, and a zero-length fade skips its loop and division.
    const size_t uIn = std::min(s.size(), static_cast<size_t>(ToSamples(iRate, dFadeIn)));
    const size_t uOut = std::min(s.size(), static_cast<size_t>(ToSamples(iRate, dFadeOut)));
    for (size_t i = 0; i < uIn; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(uIn);
    for (size_t i = 0; i < uOut; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(uOut);
}

float Peak(const Signal& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

double Rms(const Signal& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

void Normalise(Signal& s, float fPeak) {
    const float p = Peak(s);
    // Silence has no peak to scale from, so it is left as it is.
    if (p <= 0.0f) return;
    const float g = fPeak / p;
    for (float& v : s) v *= g;
}

double EnergyShareAbove(const Signal& s, int iRate, double dCutoff) {
    std::vector<double> all = ToDouble(s), high = all;
    HighPass2(iRate, dCutoff).Run(high);
    const double e = Energy(all);
    // A silent signal reports 0 instead of dividing by zero.
    return e > 0.0 ? Energy(high) / e : 0.0;
}

double LoudnessDb(const Signal& s, int iRate) {
    // A loudness weighting close to the broadcast one (a high shelf of +4 dB above 1.5 kHz
    // and a high-pass at 100 Hz), then the loudest 400 ms window, hopping 100 ms; a sound
    // shorter than the window counts with the silence after it.
    std::vector<double> w = ToDouble(s);
    HighShelf(iRate, 1500.0, 4.0).Run(w);
    HighPass2(iRate, 100.0).Run(w);
    const size_t uWindow = static_cast<size_t>(iRate * 0.4), uHop = static_cast<size_t>(iRate * 0.1);
    double best = 0.0;
    // The start == 0 test gives sounds shorter than the window one pass.
    for (size_t start = 0; start == 0 || start + uWindow <= w.size(); start += uHop) {
        double e = 0.0;
        for (size_t i = start; i < std::min(w.size(), start + uWindow); ++i) e += w[i] * w[i];
        // Dividing by the full window even when fewer samples were summed makes short sounds count
        // as quieter: 100 ms at a mean square of 0.04 counts as 0.01, or -20 dB.
        best = std::max(best, e / static_cast<double>(uWindow));
    }
    // Silence gets a fixed floor, as its logarithm would be minus infinity.
    return best > 0.0 ? 10.0 * std::log10(best) : -200.0;
}

void Finish(Signal& s, int iRate, float fPeak) {
    // Offset is removed first, since it would distort the peak and could hold a dead tail above
    // the trimming floor.
    HighPass(s, iRate, 30.0);
    double dMean = 0.0;
    for (float v : s) dMean += v;
    if (!s.empty()) dMean /= static_cast<double>(s.size());
    for (float& v : s) v = static_cast<float>(v - dMean);
    // A reverb tail that has died away below -60 dB is cut, keeping a few ms.
    const float fFloor = Peak(s) * 0.001f;
    size_t uLast = s.size();
    while (uLast > 0 && std::fabs(s[uLast - 1]) <= fFloor) --uLast;
    // Keeps 10 ms after the last audible sample, and the min stops the buffer from growing. An
    // all-silent signal shrinks to at most 10 ms.
    s.resize(std::min(s.size(), uLast + static_cast<size_t>(iRate / 100)));
    // Must follow the cut so the new end reaches zero; the 15 ms fade spans the kept 10 ms and a
    // little before it. Normalising comes after, as fading can lower the peak.
    FadeEdges(s, iRate, 0.002, 0.015);
    Normalise(s, fPeak);
}

}  // namespace databuild::synth
