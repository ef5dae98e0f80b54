#pragma once
#include <cstddef>

#include "platform/audio/PcmSound.h"

namespace platform::audio {

// An Ogg Vorbis image; streams of more than two channels keep their first two.
bool DecodeOgg(const void* data, size_t size, PcmSound& out);

bool LooksLikeOgg(const void* data, size_t size);

}  // namespace platform::audio
