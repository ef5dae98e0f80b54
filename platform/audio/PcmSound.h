#pragma once
#include <cstdint>
#include <vector>

namespace platform::audio {

// Sample rates a decoded sound may have.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
// Longest sound a decoder hands out; a compressed image can claim hours of silence
// in a few bytes, which must not become gigabytes of samples.
constexpr int kMaxSoundSeconds = 600;

// Decoded sound: interleaved signed 16-bit frames of one or two channels.
struct PcmSound {
    int iRate = 0;
    int iChannels = 0;
    std::vector<int16_t> vSamples;

    size_t FrameCount() const { return iChannels > 0 ? vSamples.size() / static_cast<size_t>(iChannels) : 0; }
};

}  // namespace platform::audio
