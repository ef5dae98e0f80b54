/*
 * Reads a RIFF WAVE image held in memory by walking its chunks from byte 12 on. A format chunk
 * sets the channels, bit depth and rate, and the first data chunk after it is converted to 16-bit
 * samples and ends the walk. Other chunks are stepped over. The output is written only once a data
 * chunk is reached, so an earlier failure leaves it untouched.
 */
#include "platform/audio/WavDecoder.h"

#include <cstring>

namespace platform::audio {

namespace {

// Builds the value byte by byte, so it is little-endian on any host and the pointer needs no
// alignment.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMinRate = kMinSoundRate;
constexpr uint32_t kMaxRate = kMaxSoundRate;

}  // namespace

bool LooksLikeWav(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

bool DecodeWav(const void* data, size_t size, PcmSound& out) {
    if (!LooksLikeWav(data, size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);

    bool haveFormat = false;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // pos never exceeds size, because the signature test guarantees 12 bytes and each skip is
    // checked against what is left. The unsigned subtraction therefore cannot wrap.
    while (size - pos >= 8) {
        const uint8_t* chunk = bytes + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const size_t bodyPos = pos + 8;
        const size_t available = size - bodyPos;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the claimed size and the bytes really present are tested, as the fields read
            // below reach up to byte 16 of the body.
            if (chunkSize < 16 || available < 16) return false;
            const uint8_t* fmt = bytes + bodyPos;
            uint16_t format = U16(fmt);
            channels = U16(fmt + 2);
            rate = U32(fmt + 4);
            bits = U16(fmt + 14);
            if (format == kFormatExtensible) {
                // The sub-format's first two bytes hold the plain format tag.
                if (chunkSize < 26 || available < 26) return false;
                format = U16(fmt + 24);
            }
            if (format != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
                rate < kMinRate || rate > kMaxRate)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a format the sample width would be zero and the frame division below would
            // divide by zero.
            if (!haveFormat) return false;
            const size_t length = chunkSize < available ? chunkSize : available;
            const size_t bytesPerSample = bits / 8u;
            // An incomplete last frame is dropped: 7 bytes of 16-bit stereo, at 4 bytes a frame,
            // give one frame.
            const size_t frames = length / (bytesPerSample * channels);
            const uint8_t* in = bytes + bodyPos;
            out.iRate = static_cast<int>(rate);
            out.iChannels = channels;
            out.vSamples.resize(frames * channels);
            for (size_t i = 0; i < out.vSamples.size(); ++i) {
                // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
                // 255 becomes 32512. 16-bit samples are already signed and keep their bits.
                out.vSamples[i] = bits == 8 ? static_cast<int16_t>((in[i] - 128) * 256)
                                            : static_cast<int16_t>(U16(in + 2 * i));
            }
            return true;
        }
        // Chunks are padded to an even length.
        const size_t skip = static_cast<size_t>(chunkSize) + (chunkSize & 1u);
        // A 5-byte chunk skips 6 bytes. One that claims more than remains ends the decoding,
        // whereas a cut-off data chunk has already been accepted above.
        if (skip > available) return false;
        pos = bodyPos + skip;
    }
    return false;
}

}  // namespace platform::audio
