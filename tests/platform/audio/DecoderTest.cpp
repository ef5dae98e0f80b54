/*
 * Feeds WAV and Ogg Vorbis images held in memory to the two decoders and checks the rate, channel
 * count and samples they yield. WAV images come from MakeWav and Ogg images from a run-time
 * encoder, whose tests are skipped when its library is not there. The good images are then cut,
 * altered byte by byte or given other rates, to check that decoders refuse them or return no more
 * sound than the image can hold. One test takes an Ogg sound on through the mixer to its output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"
#include "tests/platform/audio/OggEncoder.h"
#include "tests/platform/audio/TestSounds.h"

namespace {

using platform::audio::DecodeOgg;
using platform::audio::DecodeWav;
using platform::audio::PcmSound;
using soundtest::Bytes;
using soundtest::MakeWav;
using soundtest::WavFormat;

// Six values make six mono frames or three stereo ones. 32512 is 127 * 256 and -32768 is -128 *
// 256, the two ends of the signed 8-bit range.
const std::vector<int16_t> kStereoSamples = {256, -256, 32512, -32768, 0, 512};

// One layout to decode. The format lists rate, channels, bits per sample and format tag;
// extraChunk asks for another chunk, which the decoder has to step over to reach the samples.
struct WavCase {
    const char* name;
    WavFormat format;
    bool extraChunk;
};

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodeToTheSameValues) {
    const WavCase& c = GetParam();
    const Bytes image = MakeWav(c.format, kStereoSamples, c.extraChunk);
    PcmSound sound;
    ASSERT_TRUE(DecodeWav(image.data(), image.size(), sound));
    EXPECT_EQ(sound.iRate, c.format.iRate);
    EXPECT_EQ(sound.iChannels, c.format.iChannels);
    // Every test value survives an 8-bit round trip (multiples of 256).
    EXPECT_EQ(sound.vSamples, kStereoSamples);
}

INSTANTIATE_TEST_SUITE_P(Wav, WavFormats,
                         ::testing::Values(WavCase{"mono16", {22050, 1, 16, 1}, false},
                                           WavCase{"stereo16", {44100, 2, 16, 1}, false},
                                           WavCase{"mono8", {11025, 1, 8, 1}, false},
                                           WavCase{"stereo8", {8000, 2, 8, 1}, false},
                                           WavCase{"extensible", {48000, 2, 16, 0xFFFE}, false},
                                           WavCase{"oddChunkBeforeData", {22050, 1, 16, 1}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WavDecoder, RefusesWhatItCannotPlay) {
    // The first four images are well formed but of a kind the decoder does not take; the last two
    // fail on structure, one with no chunks after the 12-byte header and one with the wrong
    // signature.
    const struct {
        const char* what;
        Bytes image;
    } cases[] = {
        {"24-bit", MakeWav({22050, 1, 24, 1}, {})},
        {"three channels", MakeWav({22050, 3, 16, 1}, {})},
        {"float data", MakeWav({22050, 1, 16, 3}, {1, 2})},
        {"rate 0", MakeWav({0, 1, 16, 1}, {1, 2})},
        {"header only", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        PcmSound sound;
        EXPECT_FALSE(DecodeWav(c.image.data(), c.image.size(), sound)) << c.what;
    }
}

TEST(WavDecoder, DamagedLayoutsAreRefusedOrCutWithoutReadingPastTheEnd) {
    // Four 16-bit samples make 8 data bytes at the end of the image. The format fields start at
    // byte 20, so an image cut to 30 bytes holds just some of them.
    const Bytes good = MakeWav({22050, 1, 16, 1}, {100, 200, 300, 400});
    PcmSound sound;
    // The data chunk claims more than is there: what is there is taken.
    const Bytes cut(good.begin(), good.end() - 3);
    // Losing 3 of the 8 data bytes leaves 5: two whole samples, and a single byte that must not
    // become a third.
    ASSERT_TRUE(DecodeWav(cut.data(), cut.size(), sound));
    EXPECT_EQ(sound.vSamples, (std::vector<int16_t>{100, 200}));
    // Cut inside the format chunk.
    EXPECT_FALSE(DecodeWav(good.data(), 30, sound));
    // A chunk size that runs far past the end.
    Bytes huge = good;
    // Bytes 16 to 19 are the first chunk's size, after the 12-byte RIFF header and a 4-byte chunk
    // id. At 0xFFFFFFFF, a 32-bit sum of offset and size would wrap round and seem to fit.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
    EXPECT_FALSE(DecodeWav(huge.data(), huge.size(), sound));
    // Data before any format.
    Bytes noFormat = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2};
    // The data chunk is complete, with size 2 and two bytes, so the absent format is what causes
    // the refusal.
    EXPECT_FALSE(DecodeWav(noFormat.data(), noFormat.size(), sound));
}

class OggTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests below can use the encoder
        // without asking whether it is ready.
        if (!encoder.Ready()) GTEST_SKIP() << "libvorbisenc.so.2 not found";
    }
    // A 440 Hz tone of the given length.
    static std::vector<float> Tone(int channels, int rate, int frames) {
        std::vector<float> s;
        for (int i = 0; i < frames; ++i) {
            // Each channel gets the same value, interleaved by frame. The amplitude of 0.5 leaves
            // room for the overshoot of lossy coding.
            for (int c = 0; c < channels; ++c) s.push_back(0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / rate));
        }
        return s;
    }
    soundtest::OggEncoder encoder;
};

TEST_F(OggTest, DecodesRateChannelsAndLength) {
    for (const int channels : {1, 2}) {
        const Bytes ogg = encoder.Encode(Tone(channels, 44100, 4410), channels, 44100);
        ASSERT_FALSE(ogg.empty());
        PcmSound sound;
        ASSERT_TRUE(DecodeOgg(ogg.data(), ogg.size(), sound));
        EXPECT_EQ(sound.iRate, 44100);
        EXPECT_EQ(sound.iChannels, channels);
        // Vorbis codes in blocks that do not add up to 4410 frames, so an exact count shows that
        // the surplus of the last block is cut off.
        EXPECT_EQ(sound.FrameCount(), 4410u);
        int peak = 0;
        for (int16_t v : sound.vSamples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Half of full scale is 0.5 * 32768 = 16384; the wide tolerance allows for lossy coding.
        EXPECT_NEAR(peak, 16384, 2500);
    }
}

TEST_F(OggTest, DamagedStreamsAreRefused) {
    Bytes ogg = encoder.Encode(Tone(1, 22050, 2000), 1, 22050);
    PcmSound sound;
    // The first page is 28 bytes of header plus the 30-byte identification packet, so 40 bytes end
    // inside it.
    EXPECT_FALSE(DecodeOgg(ogg.data(), 40, sound));
    // The signature is right and the rest is not, so a decoder that looked at the first four bytes
    // alone would be caught.
    Bytes junk = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(DecodeOgg(junk.data(), junk.size(), sound));
}

TEST_F(OggTest, ChainedLinksFollowOneAnotherWhileTheirLayoutHolds) {
    struct Case {
        int secondChannels;
        int secondRate;
        size_t frames;  // decoded frames of a 2000-frame mono link followed by a 3000-frame one
    };
    const Case cases[] = {
        {1, 22050, 5000},
        {2, 22050, 2000},  // a link of another layout ends the sound
        {1, 44100, 2000},
    };
    for (const Case& c : cases) {
        // Labels failures with both values in one number: 2 channels at 22050 Hz show as 222050.
        SCOPED_TRACE(c.secondChannels * 100000 + c.secondRate);
        // The links get serial numbers 1 and 2, because chained Ogg streams must differ in serial
        // number to be told apart.
        Bytes ogg = encoder.Encode(Tone(1, 22050, 2000), 1, 22050, 1);
        const Bytes second = encoder.Encode(Tone(c.secondChannels, c.secondRate, 3000), c.secondChannels, c.secondRate, 2);
        ogg.insert(ogg.end(), second.begin(), second.end());
        PcmSound sound;
        // Decoding succeeds even when the second link does not match: the 2000 frames of the first
        // are kept, and its rate and channel count describe the sound.
        ASSERT_TRUE(DecodeOgg(ogg.data(), ogg.size(), sound));
        EXPECT_EQ(sound.iChannels, 1);
        EXPECT_EQ(sound.iRate, 22050);
        EXPECT_EQ(sound.FrameCount(), c.frames);
    }
}

TEST_F(OggTest, TheMixerPlaysAnOggSample) {
    platform::audio::Mixer mixer;
    ASSERT_TRUE(mixer.Open(platform::audio::kMixRate));
    const Bytes ogg = encoder.Encode(Tone(1, 44100, 4410), 1, 44100);
    const uint32_t sample = mixer.LoadSample(ogg.data(), ogg.size(), 1, 0);
    ASSERT_NE(sample, 0u);
    ASSERT_TRUE(mixer.Play(mixer.GetChannel(sample), true));
    std::vector<int16_t> out(2 * 3000);
    mixer.Render(out.data(), 3000);
    int peak = 0;
    // The output is stereo, so even indexes are the left channel. At a mix rate of 22050 Hz the
    // 4410 frames recorded at 44100 Hz shrink to 2205.
    for (size_t i = 0; i < 2205; ++i) peak = std::max(peak, std::abs(static_cast<int>(out[2 * i])));
    EXPECT_GT(peak, 10000);
    // 0.1 s of sound at 22050 Hz: silence after 2205 frames.
    EXPECT_EQ(out[2 * 2300], 0);
}

}  // namespace

namespace {

// Sound files in the data folder can be replaced by anyone: damaged images must
// be refused or cut, never read past their end (the sanitiser build checks).
TEST(DecoderRobustness, DamagedWavHeadersAndCutImagesStayInBounds) {
    const Bytes good = MakeWav({22050, 2, 16, 1}, kStereoSamples, true);
    for (size_t pos = 0; pos < 60 && pos < good.size(); ++pos) {
        // These values turn size fields into zero, tiny or huge numbers, and 0xFF also sets the
        // sign bit of a field read as signed.
        for (const uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes damaged = good;
            damaged[pos] = value;
            // An exact-size heap copy lets the sanitiser see any overread.
            std::vector<uint8_t> exact(damaged.begin(), damaged.end());
            PcmSound sound;
            // Either result is accepted, since some bytes do not matter to decoding. A sample
            // takes at least one byte, so there can be no more samples than bytes in the image.
            if (DecodeWav(exact.data(), exact.size(), sound)) {
                EXPECT_LE(sound.vSamples.size(), exact.size()) << pos;
            }
        }
    }
    // Runs from the empty image, whose data() may be null, up to the whole one. The result is
    // ignored; what counts is that no read leaves the buffer.
    for (size_t length = 0; length <= good.size(); ++length) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        PcmSound sound;
        DecodeWav(cut.data(), cut.size(), sound);
    }
}

TEST_F(OggTest, CutOggImagesStayInBounds) {
    const Bytes ogg = encoder.Encode(Tone(2, 22050, 3000), 2, 22050);
    ASSERT_FALSE(ogg.empty());
    // Steps of 97 bytes place the cuts at varied offsets within pages without decoding once per
    // byte. A cut image may still give the sound before the cut, but not more than the 3000 frames
    // encoded.
    for (size_t length = 0; length < ogg.size(); length += 97) {
        std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(length));
        PcmSound sound;
        if (DecodeOgg(cut.data(), cut.size(), sound)) {
            EXPECT_LE(sound.FrameCount(), 3000u);
        }
    }
}

}  // namespace

// Sets the sample rate in an Ogg Vorbis image's identification header and makes the
// first page's checksum right again, so the damage reaches the decoder.
Bytes WithOggRate(Bytes ogg, uint32_t rate) {
    // Byte 26 of an Ogg page header counts the entries of the segment table, which starts at byte
    // 27; the page body follows the table. The image must therefore hold at least its complete
    // first page.
    const size_t segments = ogg[26];
    const size_t body = 27 + segments;
    // The rate is at offset 12 of the packet, after a type byte, the six letters "vorbis", a
    // 4-byte version and the channel count, and is stored low byte first.
    for (int i = 0; i < 4; ++i) ogg[body + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
    // The page size is the header plus the sum of the segment lengths, here 28 + 30 = 58 bytes.
    size_t pageSize = body;
    for (size_t i = 0; i < segments; ++i) pageSize += ogg[27 + i];
    // Ogg computes the checksum with its own four bytes set to zero, so they are cleared before
    // the loop reads them.
    for (int i = 0; i < 4; ++i) ogg[22 + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i) {
        // Ogg's CRC takes the high bit first, starts at 0 and has no final inversion, so the
        // CRC-32 of zip files would not match.
        crc ^= static_cast<uint32_t>(ogg[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

TEST_F(OggTest, RatesOutsideTheRangeOfEveryDecoderAreRefused) {
    // 4000 frames are half a second at 8000 Hz. Read as 1 Hz they would last 4000 seconds, or 88.2
    // million frames at 22050 Hz.
    const Bytes ogg = encoder.Encode(Tone(1, 8000, 4000), 1, 8000);
    platform::audio::PcmSound sound;
    ASSERT_TRUE(platform::audio::DecodeOgg(ogg.data(), ogg.size(), sound));
    // A rate of 1 would turn half a second into hours of samples once converted
    // for the mixer; one of 2^31 or more would come out negative.
    for (uint32_t rate : {1u, 999u, 384001u, 0xF1005622u}) {
        const Bytes bad = WithOggRate(ogg, rate);
        EXPECT_FALSE(platform::audio::DecodeOgg(bad.data(), bad.size(), sound)) << rate;
    }
    // 1000 is accepted where 999 was refused, which pins the lower limit. It also shows that the
    // rewritten checksum is valid, so the refusals above are due to the rate.
    const Bytes ok = WithOggRate(ogg, 1000);
    EXPECT_TRUE(platform::audio::DecodeOgg(ok.data(), ok.size(), sound));
    EXPECT_EQ(sound.iRate, 1000);
}
