#pragma once
#include <cstddef>

#include "platform/audio/PcmSound.h"

namespace platform::audio {

// A RIFF WAVE image with PCM data of 8 or 16 bits, mono or stereo; false when the
// image is not one or is damaged before its first data byte. A data chunk that
// runs past the end of the image is taken as far as it goes.
bool DecodeWav(const void* data, size_t size, PcmSound& out);

// True when the image starts like a RIFF WAVE file.
bool LooksLikeWav(const void* data, size_t size);

}  // namespace platform::audio
