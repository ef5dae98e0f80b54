// Decodes arbitrary bytes as an Ogg Vorbis sound effect, then loads and plays them
// through the mixer as the sound service does with every effect file it finds.
//
// Byte 0 says how the image is made: the rest as it stands (low bit clear), or one of
// two small sounds encoded at start-up (bit 1 picks which) with the rest of the input
// as edits, three bytes each (offset, little-endian 16 bits, and the new byte). The
// pages' checksums are then made right again unless bit 2 is set, so that the edits
// reach the Vorbis headers and packets instead of stopping at the page checks.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/PcmSound.h"
#include "tests/platform/audio/OggEncoder.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

uint32_t PageCrc(const uint8_t* p, size_t n)
{
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

// Recomputes the checksum of every whole page from the start; stops at the first
// place that is no page.
void FixPageChecksums(std::vector<uint8_t>& image)
{
    size_t pos = 0;
    while (pos + 27 <= image.size() && std::memcmp(&image[pos], "OggS", 4) == 0) {
        const size_t segments = image[pos + 26];
        if (pos + 27 + segments > image.size())
            return;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += image[pos + 27 + i];
        const size_t length = 27 + segments + body;
        if (pos + length > image.size())
            return;
        std::memset(&image[pos + 22], 0, 4);
        const uint32_t crc = PageCrc(&image[pos], length);
        for (int i = 0; i < 4; ++i)
            image[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        pos += length;
    }
}

struct Seeds {
    std::vector<uint8_t> vMono;
    std::vector<uint8_t> vStereo;
    Seeds()
    {
        soundtest::OggEncoder encoder;
        if (!encoder.Ready())
            return;
        std::vector<float> mono(2205);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * std::sin(static_cast<float>(i) * static_cast<float>(i) * 0.0005f);
        vMono = encoder.Encode(mono, 1, 22050);
        std::vector<float> stereo(2 * 1102);
        for (size_t i = 0; i < stereo.size(); ++i)
            stereo[i] = (i % 2 ? 0.3f : -0.4f) * std::sin(static_cast<float>(i) * 0.07f);
        vStereo = encoder.Encode(stereo, 2, 11025);
    }
};

std::vector<uint8_t> MakeImage(const uint8_t* data, size_t size)
{
    static const Seeds seeds;
    if (size == 0)
        return {};
    const uint8_t mode = data[0];
    const std::vector<uint8_t>& seed = (mode & 2) ? seeds.vStereo : seeds.vMono;
    if (!(mode & 1) || seed.empty())
        return std::vector<uint8_t>(data + 1, data + size);
    std::vector<uint8_t> image = seed;
    for (size_t i = 1; i + 3 <= size; i += 3) {
        const size_t offset = (static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8) % image.size();
        image[offset] = data[i + 2];
    }
    if (!(mode & 4))
        FixPageChecksums(image);
    return image;
}

// Long sounds are decoded but not handed on to the mixer, which keeps each run quick.
constexpr uint64_t kMaxMixedFrames = uint64_t(1) << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::audio;

    const std::vector<uint8_t> image = MakeImage(data, size);
    PcmSound sound;
    const bool decoded = DecodeOgg(image.data(), image.size(), sound);
    Check(!decoded || LooksLikeOgg(image.data(), image.size()));
    if (!decoded)
        return 0;
    Check(sound.iChannels == 1 || sound.iChannels == 2);
    Check(sound.iRate >= kMinSoundRate && sound.iRate <= kMaxSoundRate);
    Check(sound.FrameCount() <= static_cast<size_t>(sound.iRate) * kMaxSoundSeconds);
    Check(!sound.vSamples.empty());
    Check(sound.vSamples.size() % static_cast<size_t>(sound.iChannels) == 0);

    if (static_cast<uint64_t>(sound.FrameCount()) * kMixRate / static_cast<uint64_t>(sound.iRate) > kMaxMixedFrames)
        return 0;
    Mixer mixer;
    Check(mixer.Open(kMixRate));
    const uint32_t sample = mixer.LoadSample(image.data(), image.size(), 2, kSampleOverPos);
    Check(sample != 0);
    for (int i = 0; i < 3; ++i) {
        const uint32_t channel = mixer.GetChannel(sample);
        Check(channel != 0);
        Check(mixer.Play(channel, true));
    }
    std::vector<int16_t> out(2 * 512);
    for (int i = 0; i < 4; ++i)
        mixer.Render(out.data(), 512);
    Check(mixer.FreeSample(sample));
    mixer.Close();
    return 0;
}
