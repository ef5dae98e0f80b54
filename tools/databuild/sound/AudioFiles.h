#pragma once
// Encoders for finished effects: 16-bit PCM mono WAV and Ogg Vorbis.
#include <cstdint>
#include <vector>

#include "tools/databuild/sound/Synth.h"

namespace databuild {

// RIFF/WAVE, format 1 (PCM), one channel, 16 bits; samples clamped to -1..1.
std::vector<uint8_t> EncodeWav(const synth::Signal& s, int iRate);

// Mono Ogg Vorbis at the given VBR quality (-0.1 .. 1). The stream serial number is
// fixed, so the same samples give the same bytes every run. Empty on encoder failure.
std::vector<uint8_t> EncodeOgg(const synth::Signal& s, int iRate, float fQuality, int iSerial);

// 16-bit sample value of a float sample, rounded and clamped.
int16_t ToPcm16(float f);

}  // namespace databuild
