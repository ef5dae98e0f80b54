#pragma once
// A small synthesiser for the game's sound effects and instrument samples.
// Everything is plain float math on mono buffers, seeded noise only, so the
// output is the same on every run.
#include <cstdint>
#include <vector>

namespace databuild::synth {

using Signal = std::vector<float>;

// Deterministic noise source (xorshift32); never the C library's rand().
class CNoise {
public:
    explicit CNoise(uint32_t uSeed) : uState(uSeed ? uSeed : 0x9E3779B9u) {}
    uint32_t Next();
    float Bipolar();  // -1 .. 1
    float Unit();     // 0 .. 1
private:
    uint32_t uState;
};

enum class Wave { Sine, Triangle, Square, Saw };

// Waveform at phase in cycles (any real number). Square and saw are softened (few
// harmonics) so nothing buzzes harshly; AddTone keeps what remains below half the rate.
float Oscillator(Wave eWave, double dPhase);

// Amplitude shape of one sound: linear attack, exponential decay, and a short
// release to exactly zero at the end so a voice never stops with a click.
struct Envelope {
    double dAttack = 0.004;  // seconds
    double dDecay = 4.0;     // exponential rate over the voice's length (0 = flat)
    double dRelease = 0.02;  // seconds of linear fade before the end
};
float EnvelopeAt(const Envelope& env, double dTime, double dLength);

// One pitched voice: oscillator with exponential glide, optional FM and vibrato; made at
// four times the rate and filtered down, so nothing above half the rate folds back.
struct Tone {
    double dStart = 0.0;      // seconds into the buffer
    double dLength = 0.1;     // seconds
    double dFreqFrom = 440.0; // Hz at the start
    double dFreqTo = 440.0;   // Hz at the end (exponential glide)
    Wave eWave = Wave::Sine;
    double dGain = 0.5;
    Envelope env;
    double dFmRatio = 0.0;    // modulator frequency / carrier frequency (0 = no FM)
    double dFmIndexFrom = 0.0;
    double dFmIndexTo = 0.0;
    double dVibratoRate = 0.0;  // Hz
    double dVibratoDepth = 0.0; // semitones
};
void AddTone(Signal& out, int iRate, const Tone& tone);

// Filtered noise burst: a resonant band-pass whose centre glides exponentially,
// mixed with the low-passed noise for body.
struct NoiseBurst {
    double dStart = 0.0;
    double dLength = 0.2;
    double dCutoffFrom = 2000.0;  // Hz
    double dCutoffTo = 500.0;     // Hz
    double dResonance = 0.5;      // 0 = very wide, 0.95 = narrow
    double dBandMix = 0.5;        // 0 = low-pass only, 1 = band-pass only
    double dGain = 0.5;
    double dTremoloRate = 0.0;    // Hz, for rattles
    double dTremoloDepth = 0.0;   // 0..1
    Envelope env;
    uint32_t uSeed = 1;
};
void AddNoise(Signal& out, int iRate, const NoiseBurst& burst);

// Equal-tempered pitch of a MIDI note number (69 = A 440 Hz).
double NoteHz(double dMidiNote);

Signal Silence(int iRate, double dSeconds);

// Post-processing.
void LowPass(Signal& s, int iRate, double dCutoff);   // one pole
void HighPass(Signal& s, int iRate, double dCutoff);  // one pole, removes DC
void Reverb(Signal& s, int iRate, double dRoomSeconds, double dWet);  // light Schroeder room
// Gentle saturation (tanh, unity gain for small values): thickens a sound in the mids.
void SoftClip(Signal& s, double dDrive);
void FadeEdges(Signal& s, int iRate, double dFadeIn, double dFadeOut);
void Normalise(Signal& s, float fPeak);  // scales so the largest magnitude is fPeak
float Peak(const Signal& s);
double Rms(const Signal& s);

// Measures, in the builder's own terms, of how a sound carries.
// Share of the energy a second-order high-pass at dCutoff lets through (0 .. 1).
double EnergyShareAbove(const Signal& s, int iRate, double dCutoff);
// Loudness in dB: weighted for the ear (low end cut, presence lifted), loudest 400 ms.
double LoudnessDb(const Signal& s, int iRate);

// Finished effect: DC removed, edges faded, peak set well below full scale.
void Finish(Signal& s, int iRate, float fPeak);

}  // namespace databuild::synth
