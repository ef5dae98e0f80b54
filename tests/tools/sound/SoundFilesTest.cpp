// The sound archive's contents: every effect the game loads, decodable by the game's
// own decoders, short and clean; the menu module loads, plays and loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"
#include "tools/databuild/DataFile.h"
#include "tools/databuild/sound/Effects.h"
#include "tools/databuild/sound/Synth.h"

namespace {

using databuild::DataFile;
namespace synth = databuild::synth;

const std::vector<DataFile>& Files() {
    static const std::vector<DataFile> s_files = databuild::BuildSoundFiles();
    return s_files;
}

const DataFile* Find(const std::string& name) {
    for (const DataFile& f : Files())
        if (f.sName == name) return &f;
    return nullptr;
}

// The names the game loads its sound events by, in its load order.
const char* const kEvents[] = {
    "powerup_explosion",        "powerup_changecolor",           "powerup_arrow",
    "powerup_multicolorball",   "fire_ball",                     "ball_stick",
    "level_done",               "swap_ball",                     "move_level_down",
    "countdown",                "ball_hit_obstacle",             "shake_level",
    "game_over",                "combo",                         "extra_life",
    "level_done_perfect",       "powerup_arrow_each_ball_hit",   "ball_remove_multiball",
    "powerup_multicolorball_missed", "ball_remove",              "powerup_explosion_small",
    "powerup_multicolorball_arrived", "game_done",               "menu_mouse_over_item",
    "menu_execute_item"};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

struct Decoded {
    bool bOk = false;
    bool bOgg = false;
    platform::audio::PcmSound pcm;
};

Decoded DecodeEvent(const std::string& event) {
    Decoded d;
    if (const DataFile* wav = Find(event + ".wav")) {
        d.bOk = platform::audio::DecodeWav(wav->vBytes.data(), wav->vBytes.size(), d.pcm);
    } else if (const DataFile* ogg = Find(event + ".ogg")) {
        d.bOgg = true;
        d.bOk = platform::audio::DecodeOgg(ogg->vBytes.data(), ogg->vBytes.size(), d.pcm);
    }
    return d;
}

TEST(SoundFiles, EveryEventHasExactlyOneFileAndTheMusicIsThere) {
    std::map<std::string, int> seen;
    for (const DataFile& f : Files()) {
        ++seen[f.sName];
        std::string lower = f.sName;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(lower, f.sName);
        EXPECT_FALSE(f.vBytes.empty()) << f.sName;
    }
    for (const char* e : kEvents) {
        const int iWav = seen.count(std::string(e) + ".wav") ? 1 : 0;
        const int iOgg = seen.count(std::string(e) + ".ogg") ? 1 : 0;
        // A ".wav" beside an ".ogg" would silently win; each event has one file.
        EXPECT_EQ(iWav + iOgg, 1) << e;
    }
    EXPECT_EQ(seen.count("i01.xm"), 1u);
    EXPECT_EQ(seen.count("i01.mo3"), 0u);  // would be preferred over our module
    EXPECT_EQ(Files().size(), std::size(kEvents) + 1);
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
}

TEST(SoundFiles, WavHeadersArePlainMonoPcm) {
    int iWavs = 0;
    for (const DataFile& f : Files()) {
        if (f.sName.size() < 4 || f.sName.substr(f.sName.size() - 4) != ".wav") continue;
        ++iWavs;
        const std::vector<uint8_t>& b = f.vBytes;
        ASSERT_GE(b.size(), 44u) << f.sName;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << f.sName;
        EXPECT_EQ(U32(b, 4), b.size() - 8) << f.sName;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << f.sName;
        EXPECT_EQ(U32(b, 16), 16u);
        EXPECT_EQ(U16(b, 20), 1) << "PCM";
        EXPECT_EQ(U16(b, 22), 1) << "mono";
        EXPECT_EQ(U32(b, 24), 22050u);
        EXPECT_EQ(U32(b, 28), 44100u);
        EXPECT_EQ(U16(b, 32), 2);
        EXPECT_EQ(U16(b, 34), 16);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(U32(b, 40), b.size() - 44) << f.sName;
    }
    // Both decoders serve the game: most effects are WAV, the jingles Ogg.
    EXPECT_GE(iWavs, 15);
    EXPECT_LE(iWavs, 22);
}

void CheckEvent(const std::string& event) {
    const Decoded d = DecodeEvent(event);
    ASSERT_TRUE(d.bOk) << event;
    EXPECT_EQ(d.pcm.iChannels, 1);
    EXPECT_EQ(d.pcm.iRate, 22050);
    const double dSeconds = static_cast<double>(d.pcm.FrameCount()) / d.pcm.iRate;
    if (d.bOgg) {
        EXPECT_GE(dSeconds, 0.8) << event;
        EXPECT_LE(dSeconds, 6.0) << event;
    } else {
        EXPECT_GE(dSeconds, 0.03) << event;
        EXPECT_LE(dSeconds, 1.2) << event;
    }
    const std::vector<int16_t>& s = d.pcm.vSamples;
    ASSERT_FALSE(s.empty());
    int iPeak = 0;
    double dSum = 0.0, dSquares = 0.0;
    for (int16_t v : s) {
        iPeak = std::max(iPeak, std::abs(static_cast<int>(v)));
        dSum += v;
        dSquares += static_cast<double>(v) * v;
    }
    const double dRms = std::sqrt(dSquares / static_cast<double>(s.size())) / 32768.0;
    EXPECT_LT(iPeak, 29000) << event << ": no clipping, headroom kept";
    EXPECT_GT(iPeak, 8000) << event << ": not too faint";
    EXPECT_GT(dRms, 0.02) << event;
    EXPECT_LT(std::fabs(dSum / static_cast<double>(s.size())), 100.0) << event << ": no DC";
    // Faded in and out: no click at either end.
    const int iEdge = d.bOgg ? 1500 : 400;
    EXPECT_LT(std::abs(static_cast<int>(s.front())), iEdge) << event;
    EXPECT_LT(std::abs(static_cast<int>(s.back())), iEdge) << event;
}

TEST(SoundFiles, EveryEventDecodesShortCleanAndAudible) {
    for (const char* e : kEvents) {
        SCOPED_TRACE(e);
        CheckEvent(e);
    }
}

TEST(SoundFiles, HoverAndClickAreTheShortest) {
    // The menu sounds play on every mouse move over a control: they must be tiny.
    for (const char* e : {"menu_mouse_over_item", "menu_execute_item"}) {
        const Decoded d = DecodeEvent(e);
        ASSERT_TRUE(d.bOk);
        EXPECT_LE(d.pcm.FrameCount(), 22050u / 5) << e;
    }
}

const synth::Signal& Effect(const std::string& name) {
    static const std::vector<databuild::EffectSound> s_effects = databuild::MakeEffects();
    for (const databuild::EffectSound& e : s_effects)
        if (e.sName == name) return e.signal;
    ADD_FAILURE() << "no effect " << name;
    static const synth::Signal s_none;
    return s_none;
}

TEST(SoundFiles, BlastsAndTheDescentCarryOnSmallSpeakers) {
    // Laptop speakers give little below 150 Hz: the weight of these sounds sits above it.
    for (const char* e : {"powerup_explosion", "powerup_explosion_small", "move_level_down"})
        EXPECT_GT(synth::EnergyShareAbove(Effect(e), databuild::kEffectRate, 150.0), 0.7) << e;
}

TEST(SoundFiles, MissedStaysUnderTheExplosion) {
    const double dBlast = synth::LoudnessDb(Effect("powerup_explosion"), databuild::kEffectRate);
    const double dMissed = synth::LoudnessDb(Effect("powerup_multicolorball_missed"), databuild::kEffectRate);
    EXPECT_LE(dMissed, dBlast - 2.5);
    EXPECT_GE(dMissed, dBlast - 7.0) << "still heard";
    // Its plain level over its whole length too: a held tone must not outweigh the blast.
    EXPECT_LT(synth::Rms(Effect("powerup_multicolorball_missed")), synth::Rms(Effect("powerup_explosion")));
}

// Where a sound's energy sits (its spectral centroid, Hz) and how noise-like it is (its
// spectral flatness, 0 for a pure tone to 1 for white noise), from 512-sample frames.
struct Character {
    double dCentroid = 0, dFlatness = 0;
};
Character Describe(const synth::Signal& s) {
    constexpr int n = 512;
    double dWeight = 0, dCentroid = 0, dFlatness = 0;
    for (size_t start = 0; start < s.size(); start += n / 2) {
        std::vector<double> power(n / 2, 0.0);
        double e = 0, c = 0, logs = 0;
        for (int k = 1; k < n / 2; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < n; ++i) {
                const double v = start + i < s.size() ? s[start + i] : 0.0;
                const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
                re += v * w * std::cos(2 * M_PI * k * i / n);
                im -= v * w * std::sin(2 * M_PI * k * i / n);
            }
            const double p = re * re + im * im + 1e-12;
            e += p;
            c += p * k * databuild::kEffectRate / n;
            logs += std::log(p);
        }
        dWeight += e;
        dCentroid += c;
        dFlatness += std::exp(logs / (n / 2 - 1)) / (e / (n / 2 - 1)) * e;
    }
    return {dCentroid / dWeight, dFlatness / dWeight};
}

TEST(SoundFiles, SoundsHeardTogetherEachHaveTheirOwnCharacter) {
    // The swap and a menu click, the shot and the arrow's step through the balls: each pair
    // sits an octave apart, or one is a noise where the other is a tone.
    const std::pair<const char*, const char*> kPairs[] = {{"swap_ball", "menu_execute_item"},
                                                          {"fire_ball", "powerup_arrow_each_ball_hit"}};
    for (const auto& [a, b] : kPairs) {
        const Character ca = Describe(Effect(a)), cb = Describe(Effect(b));
        const double dOctaves = std::fabs(std::log2(ca.dCentroid / cb.dCentroid));
        const double dNoisier = std::max(ca.dFlatness, cb.dFlatness), dPurer = std::min(ca.dFlatness, cb.dFlatness);
        EXPECT_TRUE(dOctaves >= 1.0 || (dNoisier >= 0.01 && dNoisier >= 10 * dPurer))
            << a << " and " << b << ": centroids " << ca.dCentroid << " and " << cb.dCentroid << " Hz, flatness " << ca.dFlatness
            << " and " << cb.dFlatness;
    }
}

TEST(SoundFiles, TwoBuildsGiveIdenticalBytes) {
    const std::vector<DataFile> again = databuild::BuildSoundFiles();
    ASSERT_EQ(again.size(), Files().size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].sName, Files()[i].sName);
        EXPECT_TRUE(again[i].vBytes == Files()[i].vBytes) << again[i].sName;
    }
}

}  // namespace
