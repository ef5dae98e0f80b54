#include "tools/databuild/sound/MenuTune.h"

#include <algorithm>
#include <cmath>

#include "tools/databuild/sound/Synth.h"

namespace databuild {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Instrument samples are made at four times the module base rate of 8363 Hz, so a
// relative note of +24 plays them at their own pitch on C-4. Periodic voices repeat
// every 128 samples, which makes every loop seamless (261.34 Hz, 2 cents under C4;
// the fine tune makes it up).
constexpr int kSampleRate = 8363 * 4;
constexpr int kPeriod = 128;
constexpr int8_t kRelativeNote = 24;
constexpr int8_t kFinetune = 2;
constexpr int kRowsPerBar = 16;

enum Instrument { kInsBass = 1, kInsPiano, kInsLead, kInsPluck, kInsKick, kInsSnare, kInsHat, kInsEcho };

int16_t To16(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)); }
int16_t To8(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 126.0)); }

double Fall(double t, double dLength) {
    const double x = std::max(0.0, 1.0 - t / dLength);
    return x * x;
}

// A periodic voice: attack section of whole periods, then a loop of whole periods.
template <typename Wave>
XmSample Periodic(const char* szName, int iAttackPeriods, int iLoopPeriods, Wave wave) {
    XmSample s;
    s.sName = szName;
    const int n = (iAttackPeriods + iLoopPeriods) * kPeriod;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double a = kTwoPi * static_cast<double>(i % kPeriod) / kPeriod;
        double v = wave(t, a, i);
        if (i < 32) v *= i / 32.0;  // no click at the very start
        s.data.push_back(To16(v));
    }
    s.uLoopStart = static_cast<uint32_t>(iAttackPeriods * kPeriod);
    s.uLoopLength = static_cast<uint32_t>(iLoopPeriods * kPeriod);
    s.iRelativeNote = kRelativeNote;
    s.iFinetune = kFinetune;
    return s;
}

XmInstrument Bass() {
    XmInstrument ins;
    ins.sName = "Round bass";
    // FM with a brightness that settles in 0.12 s; constant in the loop.
    ins.sample = Periodic("bass", 32, 4, [](double t, double a, int) {
        const double dIndex = 0.4 + 1.6 * Fall(t, 0.12);
        return 0.7 * std::sin(a + dIndex * std::sin(a)) + 0.25 * std::sin(a);
    });
    ins.volumeEnvelope = {{0, 64}, {6, 54}, {40, 36}, {120, 26}};
    ins.iSustainPoint = 3;
    ins.uFadeout = 0x500;
    return ins;
}

XmInstrument Piano() {
    XmInstrument ins;
    ins.sName = "Soft keys";
    ins.sample = Periodic("keys", 79, 8, [](double t, double a, int) {
        // Bright from the strike and still clear while held: the FM index and a high tine
        // settle to a level above zero, constant in the loop.
        const double dIndex = 0.75 + 1.3 * Fall(t, 0.3);
        const double dTine = (0.07 + 0.16 * Fall(t, 0.05)) * std::sin(14.0 * a);
        return 0.7 * std::sin(a + dIndex * std::sin(a)) + 0.12 * std::sin(3.0 * a) + dTine;
    });
    // Decays like a struck key even while held.
    ins.volumeEnvelope = {{0, 64}, {10, 50}, {60, 32}, {200, 18}, {400, 8}, {700, 0}};
    ins.uFadeout = 0x300;
    return ins;
}

XmInstrument Lead(bool bEcho) {
    XmInstrument ins;
    ins.sName = bEcho ? "Ocarina echo" : "Ocarina";
    synth::CNoise breath(7);
    ins.sample = Periodic("ocarina", 16, 2, [&breath](double t, double a, int) {
        // A reedy ocarina: a strong second and third and a few upper partials for presence.
        double v = std::sin(a) + 0.36 * std::sin(2 * a) + 0.3 * std::sin(3 * a) + 0.16 * std::sin(4 * a) +
                   0.1 * std::sin(5 * a) + 0.05 * std::sin(6 * a);
        v *= 0.52;
        // A breath of noise at the onset only, so the loop stays periodic.
        v += 0.12 * Fall(t, 0.05) * breath.Bipolar();
        return v;
    });
    ins.sample.uPanning = bEcho ? 176 : 112;
    ins.volumeEnvelope = {{0, 0}, {3, 64}, {12, 50}, {30, 46}};
    ins.iSustainPoint = 3;
    ins.uFadeout = 0x700;
    ins.uVibratoDepth = 3;
    ins.uVibratoRate = 10;
    return ins;
}

XmInstrument Pluck() {
    XmInstrument ins;
    ins.sName = "Harp";
    XmSample& s = ins.sample;
    s.sName = "harp";
    const int n = static_cast<int>(0.9 * kSampleRate);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double a = kTwoPi * static_cast<double>(i % kPeriod) / kPeriod;
        // Upper partials die first, as on a plucked string.
        double v = 0.0;
        for (int k = 1; k <= 8; ++k) v += std::exp(-t * (2.5 + 2.0 * k)) * std::sin(k * a) / k;
        v *= 0.9 * std::min(1.0, i / 24.0) * std::min(1.0, (n - i) / 600.0);
        s.data.push_back(To16(v));
    }
    s.iRelativeNote = kRelativeNote;
    s.iFinetune = kFinetune;
    s.uPanning = 150;
    return ins;
}

// Drum voices are called once per sample in order, so they may keep filter state.
template <typename Voice>
XmInstrument Drum(const char* szName, double dLength, uint8_t uPanning, uint32_t uSeed, Voice voice) {
    XmInstrument ins;
    ins.sName = szName;
    XmSample& s = ins.sample;
    s.sName = szName;
    s.b16Bit = false;
    synth::CNoise noise(uSeed);
    const int n = static_cast<int>(dLength * kSampleRate);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = voice(t, noise);
        v *= std::min(1.0, (n - i) / 300.0);
        s.data.push_back(To8(v));
    }
    s.iRelativeNote = kRelativeNote;
    s.uPanning = uPanning;
    return ins;
}

// Drums are driven into a soft clip: denser, so they sit forward in the mix.
double Drive(double v, double dDrive) { return std::tanh(dDrive * v) / std::tanh(dDrive); }

XmInstrument Kick() {
    return Drum("Kick", 0.35, 128, 1, [](double t, synth::CNoise& noise) {
        // Pitch falls from 155 to 45 Hz; the phase is the integral of that glide. A short
        // click on top lets it through on small speakers.
        const double dPhase = 45.0 * t + 110.0 * 0.04 * (1.0 - std::exp(-t / 0.04));
        const double v = 0.95 * std::exp(-t / 0.16) * std::sin(kTwoPi * dPhase) + 0.25 * std::exp(-t / 0.003) * noise.Bipolar();
        return Drive(v, 1.8);
    });
}

XmInstrument Snare() {
    double dLow = 0.0;
    return Drum("Snare", 0.25, 120, 2, [dLow](double t, synth::CNoise& noise) mutable {
        const double n = noise.Bipolar();
        dLow += 0.15 * (n - dLow);
        const double dSnares = n - dLow;  // high-passed noise
        const double v = 0.75 * std::exp(-t / 0.1) * dSnares + 0.5 * std::exp(-t / 0.05) * std::sin(kTwoPi * 190.0 * t);
        return Drive(v, 2.2);
    });
}

XmInstrument Hat() {
    double dPrev = 0.0;
    return Drum("Hat", 0.08, 156, 3, [dPrev](double t, synth::CNoise& noise) mutable {
        const double n = noise.Bipolar();
        const double dHigh = n - 0.6 * dPrev;  // a gentle tilt to the top, audible at low mix rates too
        dPrev = n;
        return Drive(0.9 * std::exp(-t / 0.03) * dHigh, 1.8);
    });
}

// --- Score ---

// Where each channel sits, 0 left .. 255 right (-1: the sample's own). The chord voices
// fan out on the left, the harp and the echo answer on the right, so the keys, the harp
// and the lead each have their own place.
constexpr int kChannelPan[kChCount] = {-1, 32, 76, 124, 140, 220, -1, 108, 172, 208};

class CScore {
public:
    explicit CScore(XmModule& m) : module(m) {}
    int NewPattern() {
        XmPattern p;
        p.iRows = 4 * kRowsPerBar;
        p.cells.resize(static_cast<size_t>(p.iRows * module.iChannels));
        module.patterns.push_back(p);
        return static_cast<int>(module.patterns.size()) - 1;
    }
    // Midi note number; XM's C-4 (49) sounds as middle C with the samples above.
    void Note(int iPattern, int iRow, int iChannel, int iMidi, int iInstrument, int iVolume) {
        XmCell& c = At(iPattern, iRow, iChannel);
        c.uNote = static_cast<uint8_t>(iMidi - 11);
        c.uInstrument = static_cast<uint8_t>(iInstrument);
        if (kChannelPan[iChannel] >= 0) {  // set panning, after the sample's own
            c.uEffect = 0x08;
            c.uParam = static_cast<uint8_t>(kChannelPan[iChannel]);
        }
        // The parts are balanced against each other at a lower scale; this lifts them to full level.
        c.uVolume = static_cast<uint8_t>(0x10 + std::clamp(iVolume * 13 / 10, 0, 64));
    }
    void Off(int iPattern, int iRow, int iChannel) {
        if (iRow >= module.patterns[static_cast<size_t>(iPattern)].iRows) return;
        XmCell& c = At(iPattern, iRow, iChannel);
        if (c.uNote == 0) c.uNote = 97;
    }
    XmCell& At(int iPattern, int iRow, int iChannel) {
        XmPattern& p = module.patterns[static_cast<size_t>(iPattern)];
        return p.cells[static_cast<size_t>(iRow * module.iChannels + iChannel)];
    }

private:
    XmModule& module;
};

struct Chord {
    int iRoot;       // bass note
    int iNotes[3];   // keys voicing around middle C
};

const Chord kC{48, {60, 64, 67}}, kAm{45, {60, 64, 69}}, kF{41, {60, 65, 69}}, kG{43, {59, 62, 67}},
    kEm{40, {59, 64, 67}}, kDm{38, {62, 65, 69}};

struct MelodyNote {
    int iRow;     // row inside the pattern
    int iMidi;
    int iLength;  // rows until key off
};

enum class Groove { Intro, Full, Light, Fill };

// The chord under a row: the bar's chord, or in the last bar the cadence's chord from
// its middle on when one is given.
const Chord& ChordAt(const Chord (&chords)[4], const Chord* pCadence, int iBar, int iRow) {
    return (pCadence && iBar == 3 && iRow >= kRowsPerBar / 2) ? *pCadence : chords[iBar];
}

void Harmony(CScore& score, int p, const Chord (&chords)[4], Groove eGroove, const Chord* pCadence = nullptr) {
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& ch = chords[bar];
        const Chord& late = ChordAt(chords, pCadence, bar, kRowsPerBar / 2);
        const int r0 = bar * kRowsPerBar;
        // Keys: a gentle push on the "and" of two and on four.
        const int kHits[3] = {0, 6, 10};
        const int kHitVol[3] = {26, 17, 20};
        const int iHits = eGroove == Groove::Intro ? 1 : 3;
        for (int h = 0; h < iHits; ++h) {
            const Chord& hit = ChordAt(chords, pCadence, bar, kHits[h]);
            for (int v = 0; v < 3; ++v) score.Note(p, r0 + kHits[h], kChChord1 + v, hit.iNotes[v], kInsPiano, kHitVol[h]);
        }
        // Bass: root, root, fifth, octave.
        if (eGroove == Groove::Intro && bar < 2) {
            score.Note(p, r0, kChBass, ch.iRoot, kInsBass, 34);
        } else {
            score.Note(p, r0, kChBass, ch.iRoot, kInsBass, 34);
            score.Note(p, r0 + 6, kChBass, ch.iRoot, kInsBass, 26);
            score.Note(p, r0 + 8, kChBass, late.iRoot + 7, kInsBass, 29);
            score.Note(p, r0 + 12, kChBass, late.iRoot + 12, kInsBass, 24);
        }
        // Drums.
        const bool bDrums = !(eGroove == Groove::Intro && bar < 2);
        if (!bDrums) continue;
        for (int r = 0; r < kRowsPerBar; r += 2) score.Note(p, r0 + r, kChHat, 60, kInsHat, (r % 4 == 0) ? 38 : 27);
        if (eGroove == Groove::Intro) continue;
        score.Note(p, r0, kChKick, 60, kInsKick, 49);
        score.Note(p, r0 + 8, kChKick, 60, kInsKick, 44);
        if (eGroove == Groove::Full && bar % 2 == 1) score.Note(p, r0 + 10, kChKick, 60, kInsKick, 34);
        if (eGroove != Groove::Light) {
            score.Note(p, r0 + 4, kChSnare, 60, kInsSnare, 49);
            score.Note(p, r0 + 12, kChSnare, 60, kInsSnare, 49);
        } else {
            score.Note(p, r0 + 12, kChSnare, 60, kInsSnare, 40);
        }
    }
    if (eGroove == Groove::Fill) {
        // A soft snare roll into the next section.
        for (int r = 3 * kRowsPerBar + 12; r < 4 * kRowsPerBar; ++r) score.Note(p, r, kChSnare, 60, kInsSnare, 26 + 5 * (r % 4));
    }
}

void Melody(CScore& score, int p, const std::vector<MelodyNote>& notes, int iVolume) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const MelodyNote& n = notes[i];
        score.Note(p, n.iRow, kChLead, n.iMidi, kInsLead, iVolume);
        const int iEnd = n.iRow + n.iLength;
        const bool bTied = i + 1 < notes.size() && notes[i + 1].iRow == iEnd;
        if (!bTied) score.Off(p, iEnd, kChLead);
        // The echo channel repeats the line three rows later, quieter and to the right.
        const int iEcho = n.iRow + 3;
        if (iEcho < 64) {
            score.Note(p, iEcho, kChEcho, n.iMidi, kInsEcho, iVolume * 2 / 5);
            if (!bTied) score.Off(p, std::min(63, iEnd + 3), kChEcho);
        }
    }
}

void Arpeggio(CScore& score, int p, const Chord (&chords)[4], int iVolume, int iStep, const Chord* pCadence = nullptr) {
    const int kShape[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int bar = 0; bar < 4; ++bar) {
        for (int k = 0; k * iStep < kRowsPerBar; ++k) {
            const Chord& ch = ChordAt(chords, pCadence, bar, k * iStep);
            const int tones[4] = {ch.iNotes[0] + 12, ch.iNotes[1] + 12, ch.iNotes[2] + 12, ch.iNotes[0] + 24};
            score.Note(p, bar * kRowsPerBar + k * iStep, kChArp, tones[kShape[k % 8]], kInsPluck, k == 0 ? iVolume : iVolume * 3 / 4);
        }
    }
}

int Row(int iBar, int iRow) { return iBar * kRowsPerBar + iRow; }

}  // namespace

XmModule ComposeMenuTune() {
    XmModule m;
    m.sName = "Zorlith menu";
    m.iChannels = kChCount;
    m.iSpeed = 6;
    m.iBpm = 90;
    m.instruments = {Bass(), Piano(), Lead(false), Pluck(), Kick(), Snare(), Hat(), Lead(true)};

    CScore score(m);
    const Chord kVerse[4] = {kC, kAm, kF, kG};
    const Chord kBridge[4] = {kF, kG, kEm, kAm};
    const Chord kTurn[4] = {kDm, kG, kC, kC};
    const Chord kInterlude[4] = {kF, kG, kAm, kG};

    const std::vector<MelodyNote> kTheme = {
        {Row(0, 0), 76, 4}, {Row(0, 4), 79, 2},  {Row(0, 6), 76, 2},  {Row(0, 8), 74, 4}, {Row(0, 12), 72, 4},
        {Row(1, 0), 72, 2}, {Row(1, 2), 74, 2},  {Row(1, 4), 76, 4},  {Row(1, 8), 69, 8},
        {Row(2, 0), 69, 2}, {Row(2, 2), 72, 2},  {Row(2, 4), 77, 4},  {Row(2, 8), 76, 4}, {Row(2, 12), 74, 4},
        {Row(3, 0), 74, 6}, {Row(3, 6), 71, 2},  {Row(3, 8), 67, 6}};
    std::vector<MelodyNote> themeAnswer = {
        {Row(0, 0), 76, 4}, {Row(0, 4), 79, 2},  {Row(0, 6), 76, 2},  {Row(0, 8), 74, 4}, {Row(0, 12), 72, 4},
        {Row(1, 0), 72, 2}, {Row(1, 2), 74, 2},  {Row(1, 4), 76, 2},  {Row(1, 6), 79, 2}, {Row(1, 8), 81, 8},
        {Row(2, 0), 81, 2}, {Row(2, 2), 79, 2},  {Row(2, 4), 77, 4},  {Row(2, 8), 76, 4}, {Row(2, 12), 74, 4},
        {Row(3, 0), 74, 4}, {Row(3, 4), 71, 2},  {Row(3, 6), 74, 2},  {Row(3, 8), 72, 8}};
    const std::vector<MelodyNote> kBridgeLine = {
        {Row(0, 0), 81, 4}, {Row(0, 4), 79, 2},  {Row(0, 6), 77, 2},  {Row(0, 8), 76, 4}, {Row(0, 12), 77, 4},
        {Row(1, 0), 79, 6}, {Row(1, 6), 77, 2},  {Row(1, 8), 76, 4},  {Row(1, 12), 74, 4},
        {Row(2, 0), 76, 4}, {Row(2, 4), 71, 4},  {Row(2, 8), 76, 2},  {Row(2, 10), 79, 2}, {Row(2, 12), 83, 4},
        {Row(3, 0), 81, 12}};
    const std::vector<MelodyNote> kTurnLine = {
        {Row(0, 0), 77, 4}, {Row(0, 4), 76, 2},  {Row(0, 6), 74, 2},  {Row(0, 8), 69, 4}, {Row(0, 12), 74, 4},
        {Row(1, 0), 71, 4}, {Row(1, 4), 74, 2},  {Row(1, 6), 79, 2},  {Row(1, 8), 77, 4}, {Row(1, 12), 74, 4},
        {Row(2, 0), 76, 4}, {Row(2, 4), 74, 2},  {Row(2, 6), 72, 2},  {Row(2, 8), 76, 4}, {Row(2, 12), 79, 4},
        {Row(3, 0), 84, 12}};

    const int pIntro = score.NewPattern();
    Harmony(score, pIntro, kVerse, Groove::Intro);
    Arpeggio(score, pIntro, kVerse, 30, 4);

    const int pTheme = score.NewPattern();
    Harmony(score, pTheme, kVerse, Groove::Full);
    Melody(score, pTheme, kTheme, 48);

    // The answer closes the period at home: its last bar turns from G to C under the
    // melody's final C.
    const int pAnswer = score.NewPattern();
    Harmony(score, pAnswer, kVerse, Groove::Full, &kC);
    Melody(score, pAnswer, themeAnswer, 48);
    Arpeggio(score, pAnswer, kVerse, 22, 4, &kC);

    const int pBridge = score.NewPattern();
    Harmony(score, pBridge, kBridge, Groove::Light);
    Melody(score, pBridge, kBridgeLine, 46);
    Arpeggio(score, pBridge, kBridge, 24, 2);

    const int pTurn = score.NewPattern();
    Harmony(score, pTurn, kTurn, Groove::Fill);
    Melody(score, pTurn, kTurnLine, 48);

    // The theme again, now with the harp running underneath.
    const int pReprise = score.NewPattern();
    Harmony(score, pReprise, kVerse, Groove::Full);
    Melody(score, pReprise, kTheme, 48);
    Arpeggio(score, pReprise, kVerse, 20, 2);

    const int pInterlude = score.NewPattern();
    Harmony(score, pInterlude, kInterlude, Groove::Light);
    Arpeggio(score, pInterlude, kInterlude, 36, 2);

    // Intro once, then the loop: theme, answer, bridge, turn, reprise, interlude.
    m.order = {static_cast<uint8_t>(pIntro),  static_cast<uint8_t>(pTheme), static_cast<uint8_t>(pAnswer),
               static_cast<uint8_t>(pBridge), static_cast<uint8_t>(pTurn),  static_cast<uint8_t>(pReprise),
               static_cast<uint8_t>(pInterlude)};
    m.iRestart = 1;
    return m;
}

std::vector<uint8_t> BuildMenuTune() { return WriteXm(ComposeMenuTune()); }

}  // namespace databuild
