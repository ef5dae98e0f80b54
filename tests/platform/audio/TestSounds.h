#pragma once
// Small sound images built in memory for the audio tests and the mixer benchmark:
// RIFF WAVE files and a tiny XM module written byte by byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFFu);
    Put16(b, v >> 16);
}

inline void PutText(Bytes& b, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

struct WavFormat {
    int iRate = 22050;
    int iChannels = 1;
    int iBits = 16;
    uint16_t iFormatTag = 1;  // 1 = PCM, 0xFFFE = extensible, 3 = float
};

// A WAV image of interleaved samples (16-bit values; 8-bit files keep the high byte).
inline Bytes MakeWav(const WavFormat& f, const std::vector<int16_t>& samples, bool extraChunk = false) {
    Bytes data;
    for (int16_t s : samples) {
        if (f.iBits == 8) data.push_back(static_cast<uint8_t>((s >> 8) + 128));
        else Put16(data, static_cast<uint16_t>(s));
    }
    Bytes fmt;
    Put16(fmt, f.iFormatTag);
    Put16(fmt, static_cast<uint32_t>(f.iChannels));
    Put32(fmt, static_cast<uint32_t>(f.iRate));
    const uint32_t blockAlign = static_cast<uint32_t>(f.iChannels * f.iBits / 8);
    Put32(fmt, static_cast<uint32_t>(f.iRate) * blockAlign);
    Put16(fmt, blockAlign);
    Put16(fmt, static_cast<uint32_t>(f.iBits));
    if (f.iFormatTag == 0xFFFE) {
        Put16(fmt, 22);                             // extension size
        Put16(fmt, static_cast<uint32_t>(f.iBits)); // valid bits
        Put32(fmt, f.iChannels == 2 ? 3 : 4);       // channel mask
        Put16(fmt, 1);                              // sub-format: PCM
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    Bytes out;
    PutText(out, "RIFF", 4);
    Put32(out, 0);  // patched below
    PutText(out, "WAVE", 4);
    PutText(out, "fmt ", 4);
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    if (extraChunk) {  // an odd-sized chunk the reader must step over, pad byte included
        PutText(out, "LIST", 4);
        Put32(out, 3);
        PutText(out, "abc", 4);
    }
    PutText(out, "data", 4);
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
    std::memcpy(out.data() + 4, &riffSize, 4);  // the test machines are little-endian
    return out;
}

// A mono 16-bit WAV at the mix rate whose sample i holds value(i).
template <typename F>
Bytes MakeMonoWav(size_t frames, F value, int rate = 22050) {
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(value(i));
    return MakeWav(WavFormat{rate, 1, 16, 1}, s);
}

// A one-channel XM module of one 4-row pattern at speed 6, 125 BPM (0.48 s): row 0
// starts a looped square-wave sample, row 2 releases it (a key-off cuts a note
// without volume envelope), so the second half of every pass is silent.
inline Bytes MakeTinyXm() {
    Bytes b;
    PutText(b, "Extended Module: ", 17);
    PutText(b, "tiny", 20);
    b.push_back(0x1A);
    PutText(b, "zorlith test", 20);
    Put16(b, 0x0104);
    Put32(b, 276);  // header size from here
    Put16(b, 1);    // song length
    Put16(b, 0);    // restart position
    Put16(b, 1);    // channels
    Put16(b, 1);    // patterns
    Put16(b, 1);    // instruments
    Put16(b, 1);    // linear frequency table
    Put16(b, 6);    // speed
    Put16(b, 125);  // BPM
    for (int i = 0; i < 256; ++i) b.push_back(0);  // order table: pattern 0

    Bytes rows;
    rows.push_back(0x83);  // note and instrument follow
    rows.push_back(49);    // C-4
    rows.push_back(1);
    rows.push_back(0x80);  // empty
    rows.push_back(97);    // key off (unpacked note byte, then 4 empty fields)
    rows.push_back(0);
    rows.push_back(0);
    rows.push_back(0);
    rows.push_back(0);
    rows.push_back(0x80);
    Put32(b, 9);
    b.push_back(0);  // packing type
    Put16(b, 4);     // rows
    Put16(b, static_cast<uint32_t>(rows.size()));
    b.insert(b.end(), rows.begin(), rows.end());

    Put32(b, 263);  // instrument header size
    PutText(b, "square", 22);
    b.push_back(0);
    Put16(b, 1);    // samples
    Put32(b, 40);   // sample header size
    for (int i = 0; i < 96; ++i) b.push_back(0);   // every note uses sample 0
    for (int i = 0; i < 96; ++i) b.push_back(0);   // envelopes
    for (int i = 0; i < 16; ++i) b.push_back(0);   // envelope counts, types, vibrato, fadeout
    for (int i = 0; i < 22; ++i) b.push_back(0);   // reserved

    constexpr uint32_t kLength = 32;
    Put32(b, kLength);
    Put32(b, 0);        // loop start
    Put32(b, kLength);  // loop length
    b.push_back(64);    // volume
    b.push_back(0);     // finetune
    b.push_back(1);     // forward loop, 8-bit
    b.push_back(128);   // panning
    b.push_back(0);     // relative note
    b.push_back(0);
    PutText(b, "square", 22);
    // Delta-coded 8-bit data: +96 for the first half, -96 for the second.
    int previous = 0;
    for (uint32_t i = 0; i < kLength; ++i) {
        const int value = i < kLength / 2 ? 96 : -96;
        b.push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));
        previous = value;
    }
    return b;
}

}  // namespace soundtest
