// Decodes arbitrary bytes as a WAV sound effect, then loads and plays them through the
// mixer as the sound service does with every effect file it finds.
//
// Byte 0 says how the image is made of the rest: as it stands (low bits 0 or 2),
// behind a RIFF WAVE header (1), or behind a RIFF WAVE header and a PCM format chunk
// whose channels, rate and sample size come from byte 0's upper bits (3). The
// headers only help the search past the tags; every field stays open to it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/PcmSound.h"
#include "platform/audio/WavDecoder.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<uint8_t> MakeImage(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image;
    if (size == 0)
        return image;
    const uint8_t mode = data[0];
    if (mode & 1) {
        PutTag(image, "RIFF");
        Put32(image, static_cast<uint32_t>(size + 32));
        PutTag(image, "WAVE");
    }
    if ((mode & 3) == 3) {
        static constexpr uint32_t kRates[4] = {22050, 11025, 44100, 8000};
        const uint16_t channels = (mode & 4) ? 2 : 1;
        const uint16_t bits = (mode & 8) ? 16 : 8;
        const uint32_t rate = kRates[(mode >> 4) & 3];
        PutTag(image, "fmt ");
        Put32(image, 16);
        Put16(image, 1);
        Put16(image, channels);
        Put32(image, rate);
        Put32(image, rate * channels * bits / 8);
        Put16(image, static_cast<uint16_t>(channels * bits / 8));
        Put16(image, bits);
    }
    image.insert(image.end(), data + 1, data + size);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace platform::audio;

    const std::vector<uint8_t> image = MakeImage(data, size);
    size = image.size();
    data = image.data();

    PcmSound sound;
    const bool decoded = DecodeWav(data, size, sound);
    Check(!decoded || LooksLikeWav(data, size));
    if (decoded) {
        Check(sound.iChannels == 1 || sound.iChannels == 2);
        Check(sound.iRate >= 1000 && sound.iRate <= 384000);
        Check(sound.vSamples.size() % static_cast<size_t>(sound.iChannels) == 0);
        // Never more samples than the image has bytes for.
        Check(sound.vSamples.size() <= size);
    }

    Mixer mixer;
    Check(mixer.Open(kMixRate));
    const int playbacks = size > 0 ? 1 + data[size - 1] % 4 : 1;
    const uint32_t sample = mixer.LoadSample(data, size, playbacks, kSampleOverPos);
    Check(sample == 0 || decoded);
    Check(sample != 0 || !decoded || sound.FrameCount() == 0);
    if (sample != 0) {
        // More playbacks than it has, so that one is taken over, then a few buffers.
        for (int i = 0; i <= playbacks; ++i) {
            const uint32_t channel = mixer.GetChannel(sample);
            Check(channel != 0);
            Check(mixer.Play(channel, true));
        }
        std::vector<int16_t> out(2 * 512);
        for (int i = 0; i < 4; ++i)
            mixer.Render(out.data(), 512);
        Check(mixer.FreeSample(sample));
    }
    mixer.Close();
    return 0;
}
