#pragma once
#include <cstdint>
#include <vector>

namespace platform::audio {

// Decoded sound: interleaved signed 16-bit frames of one or two channels.
struct PcmSound {
    int iRate = 0;
    int iChannels = 0;
    std::vector<int16_t> vSamples;

    size_t FrameCount() const { return iChannels > 0 ? vSamples.size() / static_cast<size_t>(iChannels) : 0; }
};

}  // namespace platform::audio
