/*
 * Synthesises the game's effects from code, with no recorded samples. Each design function starts
 * with an empty signal and mixes in tones and noise layers at their own start times. It may then
 * shape the sum by soft clipping, low-pass filtering or reverb, and it ends with Finish, whose
 * last argument sets the effect's level against the others. The small voice helpers only fill in a
 * Tone or NoiseBurst, so a design reads like a score. MakeEffects runs every design in table order
 * and returns the signals with the name and format flag that BuildSoundFiles uses to encode them.
 */
#include "tools/databuild/sound/Effects.h"

#include <algorithm>
#include <functional>

namespace databuild {

using namespace synth;

namespace {

// Every layer must be rendered at this one rate, because BuildSoundFiles encodes with the same
// constant; a signal made at another rate would play at the wrong pitch and speed. At 22050 Hz
// nothing above 11025 Hz can be represented, and the highest noise cutoff used below is 8000.
constexpr int R = kEffectRate;

Envelope Env(double dAttack, double dDecay, double dRelease = 0.02) {
    Envelope e;
    e.dAttack = dAttack;
    e.dDecay = dDecay;
    e.dRelease = dRelease;
    return e;
}

// Builds a plain tone with no FM or vibrato settings, moving from dFrom to dTo over its length.
// Passing the same frequency twice holds the pitch steady, as Pluck does.
void Glide(Signal& s, Wave w, double dStart, double dLength, double dFrom, double dTo, double dGain, Envelope env) {
    Tone t;
    t.dStart = dStart;
    t.dLength = dLength;
    t.dFreqFrom = dFrom;
    t.dFreqTo = dTo;
    t.eWave = w;
    t.dGain = dGain;
    t.env = env;
    AddTone(s, R, t);
}

// FM chime: bright attack that mellows as the modulation index falls.
void Chime(Signal& s, double dStart, double dNote, double dLength, double dGain, double dRatio = 3.0, double dIndex = 1.2) {
    Tone t;
    t.dStart = dStart;
    t.dLength = dLength;
    t.dFreqFrom = t.dFreqTo = NoteHz(dNote);
    t.dGain = dGain;
    // The fixed fast attack and decay give the strike, so callers shape a chime only through
    // length, gain, ratio and index. With the index ending at 0 the modulator has no effect left,
    // and the tail is the bare carrier.
    t.env = Env(0.002, 5.0, 0.03);
    t.dFmRatio = dRatio;
    t.dFmIndexFrom = dIndex;
    t.dFmIndexTo = 0.0;
    AddTone(s, R, t);
}

// Electric-piano-like FM voice for chords.
void Piano(Signal& s, double dStart, double dNote, double dLength, double dGain) {
    Tone t;
    t.dStart = dStart;
    t.dLength = dLength;
    t.dFreqFrom = t.dFreqTo = NoteHz(dNote);
    t.dGain = dGain;
    t.env = Env(0.004, 3.0, 0.08);
    // A ratio of 1 puts the modulator on the note's own frequency, so the sidebands fall on whole
    // harmonics and chords stay in tune. The index stops at 0.1, not 0, which leaves a trace of
    // colour in the tail.
    t.dFmRatio = 1.0;
    t.dFmIndexFrom = 1.8;
    t.dFmIndexTo = 0.1;
    AddTone(s, R, t);
}

void Pluck(Signal& s, double dStart, double dNote, double dLength, double dGain) {
    Glide(s, Wave::Triangle, dStart, dLength, NoteHz(dNote), NoteHz(dNote), dGain, Env(0.003, 5.0, 0.03));
}

// The singing voice of the jingles. A dVibrato of 0.0 keeps short run notes steady; the callers
// give a depth only to long held notes.
void Lead(Signal& s, double dStart, double dNote, double dLength, double dGain, double dVibrato) {
    Tone t;
    t.dStart = dStart;
    t.dLength = dLength;
    t.dFreqFrom = t.dFreqTo = NoteHz(dNote);
    t.eWave = Wave::Square;
    t.dGain = dGain;
    t.env = Env(0.015, 1.2, 0.06);
    t.dVibratoRate = 5.5;
    t.dVibratoDepth = dVibrato;
    AddTone(s, R, t);
}

// Only fills in the burst and mixes nothing, so a caller can still set tremolo before handing it
// to AddNoise. Each layer in these designs has its own seed; give a new layer an unused one, or it
// may repeat another layer's noise instead of thickening it.
NoiseBurst Noise(double dStart, double dLength, double dFrom, double dTo, double dResonance, double dBandMix, double dGain,
                 Envelope env, uint32_t uSeed) {
    NoiseBurst n;
    n.dStart = dStart;
    n.dLength = dLength;
    n.dCutoffFrom = dFrom;
    n.dCutoffTo = dTo;
    n.dResonance = dResonance;
    n.dBandMix = dBandMix;
    n.dGain = dGain;
    n.env = env;
    n.uSeed = uSeed;
    return n;
}

// A short upward pitch sweep: the "blup" of a bubble popping.
void Bubble(Signal& s, double dStart, double dFrom, double dTo, double dLength, double dGain) {
    Glide(s, Wave::Sine, dStart, dLength, dFrom, dTo, dGain, Env(0.002, 3.5, 0.015));
}

Signal Explosion() {
    // A crack, a body of noise between 300 Hz and 2 kHz with a crackle in it, a punch
    // that falls through 150 Hz, and only a short low tail: it carries on small speakers.
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.06, 4200, 1800, 0.35, 0.9, 1.1, Env(0.001, 4.0, 0.02), 13));
    AddNoise(s, R, Noise(0.0, 0.75, 1600, 320, 0.4, 0.7, 1.3, Env(0.003, 4.2, 0.1), 11));
    NoiseBurst crackle = Noise(0.03, 0.55, 2200, 700, 0.5, 1.0, 0.7, Env(0.01, 3.5, 0.1), 12);
    crackle.dTremoloRate = 23;
    crackle.dTremoloDepth = 0.6;
    AddNoise(s, R, crackle);
    // Start time and waveform stay at Tone's defaults, so the punch lands together with the crack.
    Tone punch;
    punch.dLength = 0.32;
    punch.dFreqFrom = 260;
    punch.dFreqTo = 95;
    punch.dGain = 0.55;
    punch.env = Env(0.002, 4.5, 0.05);
    punch.dFmRatio = 1.5;
    punch.dFmIndexFrom = 2.5;
    punch.dFmIndexTo = 0.2;
    AddTone(s, R, punch);
    Glide(s, Wave::Sine, 0.0, 0.45, 80, 45, 0.22, Env(0.004, 5.0, 0.08));
    // Clipping works on the sum of all layers, so raising any gain above also drives the
    // distortion harder. Doing it before the reverb keeps the tail itself undistorted, and Finish
    // comes last to set the level of the complete sound.
    SoftClip(s, 1.6);
    Reverb(s, R, 0.45, 0.22);
    Finish(s, R, 0.8f);
    return s;
}

Signal ChangeColour() {
    Signal s;
    const double kNotes[] = {72, 76, 79, 84, 88};
    // A rising C major arpeggio, C E G C E, one note every 60 ms. Each lasts 0.4 s, so all five
    // overlap: the last starts at 0.24 s, while the first is still sounding.
    for (int i = 0; i < 5; ++i) Chime(s, 0.06 * i, kNotes[i], 0.4, 0.35, 3.0, 1.4);
    AddNoise(s, R, Noise(0.0, 0.45, 5000, 8000, 0.7, 1.0, 0.15, Env(0.1, 2.0, 0.1), 21));
    Reverb(s, R, 0.4, 0.3);
    Finish(s, R, 0.6f);
    return s;
}

Signal Arrow() {
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.45, 400, 5000, 0.8, 1.0, 1.0, Env(0.15, 2.5, 0.1), 31));
    Glide(s, Wave::Square, 0.02, 0.3, 300, 1200, 0.2, Env(0.02, 3.0, 0.05));
    Reverb(s, R, 0.25, 0.2);
    Finish(s, R, 0.6f);
    return s;
}

Signal MulticolourHit() {
    Signal s;
    // A soft major chord under a rising spray of pentatonic sparkles.
    for (double n : {60.0, 64.0, 67.0}) {
        Tone t;
        t.dLength = 0.75;
        t.dFreqFrom = t.dFreqTo = NoteHz(n);
        t.dGain = 0.12;
        t.env = Env(0.05, 2.0, 0.15);
        t.dVibratoRate = 4.0;
        t.dVibratoDepth = 0.1;
        AddTone(s, R, t);
    }
    // The fixed seed is there so that each build picks the same sparkles; changing it changes the
    // melody.
    CNoise pick(41);
    const double kScale[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 12; ++i) {
        // i / 2 climbs one step every two notes and the draw adds 0 or 1, so the line rises with
        // small irregularities. For i = 5 the step is 2 or 3, which is note 88 or 91. For the
        // last, i = 11, it is 5 or 6, still inside the eight-note table.
        const int iStep = std::min(7, i / 2 + static_cast<int>(pick.Next() % 2));
        Chime(s, 0.045 * i, kScale[iStep], 0.16, 0.22, 2.0, 1.0);
    }
    Reverb(s, R, 0.5, 0.3);
    Finish(s, R, 0.6f);
    return s;
}

Signal FireBall() {
    // The launcher's puff of air: a low breath of noise and a rising thump.
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.14, 700, 1800, 0.45, 0.8, 0.8, Env(0.006, 3.5, 0.03), 51));
    Glide(s, Wave::Sine, 0.0, 0.12, 170, 420, 0.55, Env(0.003, 3.5, 0.02));
    Glide(s, Wave::Triangle, 0.0, 0.05, 240, 300, 0.2, Env(0.001, 5.0, 0.01));
    Finish(s, R, 0.6f);
    return s;
}

Signal BallStick() {
    Signal s;
    Glide(s, Wave::Triangle, 0.0, 0.09, 330, 280, 0.6, Env(0.001, 7.0, 0.01));
    // 990 Hz is three times the 330 Hz the body starts from, so this brief partial fuses with it
    // as part of the knock.
    Glide(s, Wave::Sine, 0.0, 0.03, 990, 990, 0.15, Env(0.001, 6.0, 0.01));
    AddNoise(s, R, Noise(0.0, 0.02, 2500, 2500, 0.5, 1.0, 0.3, Env(0.001, 3.0, 0.005), 61));
    Finish(s, R, 0.55f);
    return s;
}

Signal SwapBall() {
    // Two balls trading places: a quick swish up and back, and a soft wooden double tap.
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.07, 1500, 4200, 0.75, 1.0, 0.7, Env(0.02, 1.5, 0.02), 81));
    // Starts at 0.07 s, exactly where the first swish ends, and at the same 4200 Hz cutoff, so the
    // two bursts join into one movement. Change the times and cutoffs together.
    AddNoise(s, R, Noise(0.07, 0.07, 4200, 1800, 0.75, 1.0, 0.6, Env(0.005, 2.5, 0.02), 82));
    Tone tap;
    tap.dLength = 0.05;
    tap.dFreqFrom = tap.dFreqTo = 560;
    tap.dGain = 0.4;
    tap.env = Env(0.001, 6.0, 0.01);
    tap.dFmRatio = 1.5;
    tap.dFmIndexFrom = 1.5;
    tap.dFmIndexTo = 0.0;
    AddTone(s, R, tap);
    // The same tone is reused for the second tap: only start and pitch change, while length, gain,
    // envelope and FM carry over.
    tap.dStart = 0.1;
    tap.dFreqFrom = tap.dFreqTo = 470;
    AddTone(s, R, tap);
    Finish(s, R, 0.45f);
    return s;
}

Signal MoveLevelDown() {
    // The ceiling lurching down a notch: a wooden knock and a grinding slide in the
    // middle of the range, over a short thud.
    Signal s;
    Tone knock;
    knock.dLength = 0.22;
    knock.dFreqFrom = 330;
    knock.dFreqTo = 210;
    knock.dGain = 0.55;
    knock.env = Env(0.002, 6.0, 0.03);
    // A ratio that is not a whole number gives partials outside the harmonic series, which sounds
    // like struck material and not like a note.
    knock.dFmRatio = 2.3;
    knock.dFmIndexFrom = 2.2;
    knock.dFmIndexTo = 0.3;
    AddTone(s, R, knock);
    NoiseBurst grind = Noise(0.02, 0.38, 1400, 500, 0.55, 0.9, 0.7, Env(0.03, 3.0, 0.06), 91);
    grind.dTremoloRate = 31;
    grind.dTremoloDepth = 0.5;
    AddNoise(s, R, grind);
    Glide(s, Wave::Triangle, 0.0, 0.3, 190, 120, 0.45, Env(0.003, 4.0, 0.05));
    Glide(s, Wave::Sine, 0.0, 0.18, 95, 70, 0.25, Env(0.002, 5.0, 0.04));
    SoftClip(s, 1.3);
    Reverb(s, R, 0.3, 0.15);
    Finish(s, R, 0.65f);
    return s;
}

Signal Countdown() {
    Signal s;
    Glide(s, Wave::Sine, 0.0, 0.12, 988, 988, 0.5, Env(0.003, 2.5, 0.03));
    // One octave above the main beep and much quieter, to add a little edge without a second
    // audible pitch.
    Glide(s, Wave::Sine, 0.0, 0.12, 1976, 1976, 0.08, Env(0.003, 4.0, 0.03));
    Finish(s, R, 0.45f);
    return s;
}

Signal HitObstacle() {
    Signal s;
    Tone clank;
    clank.dLength = 0.28;
    clank.dFreqFrom = clank.dFreqTo = 520;
    clank.dGain = 0.5;
    clank.env = Env(0.001, 9.0, 0.03);
    clank.dFmRatio = 1.41;
    clank.dFmIndexFrom = 4.0;
    clank.dFmIndexTo = 0.5;
    AddTone(s, R, clank);
    // The second partial reuses the tone, so the length and the FM index sweep from 4.0 to 0.5
    // still apply. Its ratio differs from the first one's, so the two sets of sidebands do not
    // line up.
    clank.dFreqFrom = clank.dFreqTo = 1240;
    clank.dGain = 0.25;
    clank.env = Env(0.001, 12.0, 0.03);
    clank.dFmRatio = 1.73;
    AddTone(s, R, clank);
    AddNoise(s, R, Noise(0.0, 0.03, 3500, 3500, 0.6, 1.0, 0.3, Env(0.001, 3.0, 0.01), 111));
    Reverb(s, R, 0.2, 0.15);
    Finish(s, R, 0.6f);
    return s;
}

Signal ShakeLevel() {
    Signal s;
    NoiseBurst rattle = Noise(0.0, 0.7, 900, 700, 0.6, 1.0, 1.0, Env(0.05, 1.5, 0.1), 121);
    rattle.dTremoloRate = 14;
    rattle.dTremoloDepth = 0.9;
    AddNoise(s, R, rattle);
    AddNoise(s, R, Noise(0.0, 0.7, 200, 150, 0.2, 0.0, 1.2, Env(0.05, 1.0, 0.1), 122));
    Finish(s, R, 0.6f);
    return s;
}

Signal Combo() {
    Signal s;
    // The notes G, B and D form a rising major triad, 70 ms apart, and the last is slightly longer
    // and louder so that the figure lands on it.
    Chime(s, 0.0, 79, 0.3, 0.4, 2.0, 1.0);
    Chime(s, 0.07, 83, 0.3, 0.4, 2.0, 1.0);
    Chime(s, 0.14, 86, 0.35, 0.45, 2.0, 1.0);
    Reverb(s, R, 0.3, 0.25);
    Finish(s, R, 0.6f);
    return s;
}

Signal ArrowEachBall() {
    // Each ball the arrow takes: a short bright metallic ping.
    Signal s;
    Tone ping;
    ping.dLength = 0.09;
    ping.dFreqFrom = ping.dFreqTo = 1760;
    ping.dGain = 0.5;
    ping.env = Env(0.0008, 7.0, 0.01);
    ping.dFmRatio = 1.41;
    ping.dFmIndexFrom = 3.0;
    ping.dFmIndexTo = 0.2;
    AddTone(s, R, ping);
    AddNoise(s, R, Noise(0.0, 0.012, 7000, 7000, 0.5, 1.0, 0.3, Env(0.0005, 3.0, 0.004), 171));
    Finish(s, R, 0.5f);
    return s;
}

Signal RemoveMultiball() {
    Signal s;
    CNoise pick(181);
    for (int i = 0; i < 6; ++i) {
        // The base rises 60 Hz per bubble, with up to 40 Hz of jitter as long as Unit stays within
        // 0 to 1; being smaller than the step, the jitter cannot reverse the climb. With a draw of
        // 0, the first bubble sweeps from 350 to 910 Hz and the sixth from 650 to 1690 Hz.
        const double dBase = 350.0 + 60.0 * i + 40.0 * pick.Unit();
        Bubble(s, 0.04 * i, dBase, dBase * 2.6, 0.07, 0.45);
    }
    Chime(s, 0.12, 88, 0.3, 0.3, 3.0, 1.0);
    Reverb(s, R, 0.3, 0.25);
    Finish(s, R, 0.6f);
    return s;
}

Signal MulticolourMissed() {
    // A sagging "wah-wah" that dies away as it falls; a held tone weighs heavily, so it is
    // kept well under the explosion's loudness.
    Signal s;
    Tone t;
    t.dLength = 0.55;
    t.dFreqFrom = 520;
    t.dFreqTo = 180;
    t.eWave = Wave::Square;
    t.dGain = 0.5;
    t.env = Env(0.02, 2.6, 0.08);
    t.dVibratoRate = 7.0;
    t.dVibratoDepth = 0.6;
    AddTone(s, R, t);
    // Takes the buzz off the square wave's upper harmonics. It runs before Finish because
    // filtering changes the level.
    LowPass(s, R, 1500);
    Finish(s, R, 0.26f);
    return s;
}

Signal BallRemove() {
    Signal s;
    Bubble(s, 0.0, 400, 1100, 0.07, 0.6);
    // Begins 10 ms before the first bubble ends, and higher, so the two are heard as one double
    // pop.
    Bubble(s, 0.06, 550, 1400, 0.08, 0.5);
    Reverb(s, R, 0.15, 0.2);
    Finish(s, R, 0.6f);
    return s;
}

Signal ExplosionSmall() {
    // The explosion's shape, shorter and lighter: crack, mid body, a little punch.
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.04, 4500, 2200, 0.35, 0.9, 0.9, Env(0.001, 4.0, 0.01), 212));
    AddNoise(s, R, Noise(0.0, 0.24, 2200, 450, 0.4, 0.7, 1.0, Env(0.002, 5.5, 0.03), 211));
    Glide(s, Wave::Sine, 0.0, 0.16, 240, 110, 0.4, Env(0.002, 5.0, 0.03));
    SoftClip(s, 1.4);
    Finish(s, R, 0.6f);
    return s;
}

Signal MulticolourArrived() {
    Signal s;
    // Two notes seven semitones apart, a rising fifth.
    Chime(s, 0.0, 84, 0.3, 0.4, 3.0, 1.0);
    Chime(s, 0.08, 91, 0.32, 0.4, 3.0, 1.0);
    Reverb(s, R, 0.3, 0.25);
    Finish(s, R, 0.55f);
    return s;
}

Signal MenuHover() {
    Signal s;
    Glide(s, Wave::Sine, 0.0, 0.04, 1400, 1200, 0.5, Env(0.001, 5.0, 0.01));
    Finish(s, R, 0.3f);
    return s;
}

Signal MenuExecute() {
    // One crisp glassy click: a tick and a short bright bell.
    Signal s;
    AddNoise(s, R, Noise(0.0, 0.008, 6000, 6000, 0.4, 1.0, 0.6, Env(0.0005, 3.0, 0.003), 251));
    Chime(s, 0.0, 91, 0.12, 0.5, 3.5, 1.8);
    // Twelve semitones above the bell and half as long, so it brightens only the onset.
    Chime(s, 0.0, 103, 0.06, 0.15, 2.0, 0.6);
    Finish(s, R, 0.45f);
    return s;
}

// --- Jingles ---

Signal LevelDone() {
    Signal s;
    const double kRun[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Pluck(s, 0.12 * i, kRun[i], 0.5, 0.4);
    // The run's four notes return together as a chord at 0.55 s, after the last pluck has started
    // at 0.36 s. The C at 48 below supplies the bass.
    for (double n : {72.0, 76.0, 79.0, 84.0}) Piano(s, 0.55, n, 1.3, 0.2);
    Piano(s, 0.55, 48, 1.3, 0.35);
    Reverb(s, R, 0.6, 0.3);
    Finish(s, R, 0.7f);
    return s;
}

Signal LevelDonePerfect() {
    Signal s;
    const double kRun[] = {67, 72, 76, 79};
    // Each run note lasts 0.14 s but the next comes after 0.1 s, so they overlap and the line
    // sounds joined.
    for (int i = 0; i < 4; ++i) Lead(s, 0.1 * i, kRun[i], 0.14, 0.3, 0.0);
    Lead(s, 0.42, 84, 1.1, 0.32, 0.25);
    for (double n : {72.0, 76.0, 79.0}) Piano(s, 0.42, n, 1.6, 0.18);
    Piano(s, 0.42, 48, 1.6, 0.3);
    const double kSparkle[] = {96, 100, 103, 108, 103, 100, 103, 108};
    // The sparkles start at 0.9 s and the last ends at 1.78 s, inside the chord, which holds until
    // 2.02 s.
    for (int i = 0; i < 8; ++i) Chime(s, 0.9 + 0.09 * i, kSparkle[i], 0.25, 0.12, 2.0, 0.8);
    Reverb(s, R, 0.6, 0.3);
    Finish(s, R, 0.7f);
    return s;
}

Signal ExtraLife() {
    Signal s;
    const double kRun[] = {72, 74, 76, 79, 81, 84};
    for (int i = 0; i < 6; ++i) Chime(s, 0.07 * i, kRun[i], 0.35, 0.35, 2.0, 1.0);
    // The run's last note starts at 0.35 s, so this top E arrives after a slightly longer wait
    // than the 70 ms between run notes, together with the two piano notes.
    Chime(s, 0.45, 88, 0.8, 0.4, 2.0, 1.2);
    Piano(s, 0.45, 60, 0.8, 0.2);
    Piano(s, 0.45, 64, 0.8, 0.15);
    Reverb(s, R, 0.4, 0.3);
    Finish(s, R, 0.65f);
    return s;
}

Signal GameOver() {
    Signal s;
    // A slow chromatic fall that settles on the fifth of A minor.
    Lead(s, 0.0, 79, 0.32, 0.3, 0.0);
    // The falling notes start every 0.34 s and last 0.32 s, leaving a short gap between them. The
    // third step, 3 x 0.34 = 1.02 s, is where the held note, the chord and the bass all enter, so
    // these times must move together.
    Lead(s, 0.34, 78, 0.32, 0.3, 0.0);
    Lead(s, 0.68, 77, 0.32, 0.3, 0.0);
    Lead(s, 1.02, 76, 1.3, 0.3, 0.4);
    for (double n : {57.0, 60.0, 64.0}) Piano(s, 1.02, n, 1.5, 0.18);
    Piano(s, 1.02, 45, 1.5, 0.3);
    LowPass(s, R, 3000);
    Reverb(s, R, 0.6, 0.3);
    Finish(s, R, 0.6f);
    return s;
}

Signal GameDone() {
    Signal s;
    // Melody over I - IV - V - I, closing on a full chord with sparkles.
    const double kMelody[][3] = {{72, 0.0, 0.25}, {76, 0.25, 0.25}, {79, 0.5, 0.5},   {77, 1.0, 0.25},
                                 {81, 1.25, 0.25}, {84, 1.5, 0.5}, {83, 2.0, 0.25},  {79, 2.25, 0.25},
                                 {81, 2.5, 0.25}, {83, 2.75, 0.25}, {84, 3.0, 1.2}};
    // Each melody row holds note, start and length, hence the swapped indexes in the call. The
    // extra 0.05 s makes each note run slightly into the next. Only the closing note, at 1.2 s,
    // passes the 0.6 limit and gets vibrato; the 0.5 s notes stay steady.
    for (const auto& m : kMelody) Lead(s, m[1], m[0], m[2] + 0.05, 0.28, m[2] > 0.6 ? 0.3 : 0.0);
    const double kChords[][4] = {{0.0, 60, 64, 67}, {1.0, 60, 65, 69}, {2.0, 59, 62, 67}, {3.0, 60, 64, 67}};
    const double kBass[] = {48, 53, 43, 48};
    for (int i = 0; i < 4; ++i) {
        const double dLen = i == 3 ? 1.5 : 1.0;
        // Column 0 of a chord row is its start time, so the notes begin at k = 1. The first three
        // chords fill one second each up to the next, and the last rings for 1.5 s.
        for (int k = 1; k < 4; ++k) Piano(s, kChords[i][0], kChords[i][k], dLen, 0.13);
        Pluck(s, kChords[i][0], kBass[i], dLen, 0.35);
    }
    const double kSparkle[] = {96, 100, 103, 108, 112, 108};
    for (int i = 0; i < 6; ++i) Chime(s, 3.1 + 0.08 * i, kSparkle[i], 0.3, 0.1, 2.0, 0.8);
    Reverb(s, R, 0.7, 0.3);
    Finish(s, R, 0.7f);
    return s;
}

}  // namespace

// Synthesises everything afresh on each call. BuildSoundFiles turns the name into the file name
// and gives out Ogg serials in this order, level_done first and game_done fifth, so inserting or
// moving a jingle changes the serials, and therefore the bytes, of others.
std::vector<EffectSound> MakeEffects() {
    struct Design {
        const char* szName;
        bool bJingle;
        // Holds the design function itself, so a table row costs nothing until the loop below
        // calls it.
        std::function<Signal()> make;
    };
    const Design kDesigns[] = {
        {"powerup_explosion", false, Explosion},
        {"powerup_changecolor", false, ChangeColour},
        {"powerup_arrow", false, Arrow},
        {"powerup_multicolorball", false, MulticolourHit},
        {"fire_ball", false, FireBall},
        {"ball_stick", false, BallStick},
        {"level_done", true, LevelDone},
        {"swap_ball", false, SwapBall},
        {"move_level_down", false, MoveLevelDown},
        {"countdown", false, Countdown},
        {"ball_hit_obstacle", false, HitObstacle},
        {"shake_level", false, ShakeLevel},
        {"game_over", true, GameOver},
        {"combo", false, Combo},
        {"extra_life", true, ExtraLife},
        {"level_done_perfect", true, LevelDonePerfect},
        {"powerup_arrow_each_ball_hit", false, ArrowEachBall},
        {"ball_remove_multiball", false, RemoveMultiball},
        {"powerup_multicolorball_missed", false, MulticolourMissed},
        {"ball_remove", false, BallRemove},
        {"powerup_explosion_small", false, ExplosionSmall},
        {"powerup_multicolorball_arrived", false, MulticolourArrived},
        {"game_done", true, GameDone},
        {"menu_mouse_over_item", false, MenuHover},
        {"menu_execute_item", false, MenuExecute},
    };
    std::vector<EffectSound> out;
    // Rows go out in table order, which need not match the order in which the design functions are
    // defined above.
    for (const Design& d : kDesigns) out.push_back({d.szName, d.bJingle, d.make()});
    return out;
}

}  // namespace databuild
