#include "platform/audio/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace platform::audio {

namespace {

struct MemoryReader {
    const uint8_t* pData;
    size_t iSize;
    size_t iPos;
};

size_t ReadMemory(void* buffer, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t wanted = size * count;
    const size_t left = reader->iSize - reader->iPos;
    const size_t bytes = (wanted < left ? wanted : left) / size * size;
    std::memcpy(buffer, reader->pData + reader->iPos, bytes);
    reader->iPos += bytes;
    return bytes / size;
}

}  // namespace

bool LooksLikeOgg(const void* data, size_t size) {
    return size >= 4 && std::memcmp(data, "OggS", 4) == 0;
}

bool DecodeOgg(const void* data, size_t size, PcmSound& out) {
    if (!LooksLikeOgg(data, size)) return false;
    MemoryReader reader{static_cast<const uint8_t*>(data), size, 0};
    // Effects are decoded whole from the first byte, so the stream is opened without a
    // seek callback: the library then never walks its seeking path, which leaks on some
    // crafted chained streams, and chained links simply follow one another.
    const ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;

    const vorbis_info* info = ov_info(&file, -1);  // the current link's, updated as links follow
    if (!info || info->channels < 1 || info->rate < kMinSoundRate || info->rate > kMaxSoundRate) {
        ov_clear(&file);
        return false;
    }
    const int sourceChannels = info->channels;
    out.iRate = static_cast<int>(info->rate);
    out.iChannels = sourceChannels >= 2 ? 2 : 1;
    out.vSamples.clear();

    const size_t maxSamples =
        static_cast<size_t>(out.iRate) * static_cast<size_t>(kMaxSoundSeconds) * static_cast<size_t>(out.iChannels);
    int16_t samples[4096];
    int section = 0;
    while (out.vSamples.size() < maxSamples) {
        const long got = ov_read(&file, reinterpret_cast<char*>(samples), sizeof(samples), 0, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (got < 0) break;
        // A chained link of another layout cannot continue the same sound.
        const vorbis_info* link = ov_info(&file, -1);
        if (!link || link->channels != sourceChannels || link->rate != out.iRate) break;
        const size_t frames = static_cast<size_t>(got) / (2u * static_cast<size_t>(sourceChannels));
        for (size_t f = 0; f < frames && out.vSamples.size() < maxSamples; ++f) {
            for (int c = 0; c < out.iChannels; ++c) out.vSamples.push_back(samples[f * sourceChannels + c]);
        }
    }
    ov_clear(&file);
    return !out.vSamples.empty();
}

}  // namespace platform::audio
