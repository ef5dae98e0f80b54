#pragma once
// The game's 25 sound effects, designed from the synthesiser's voices.
#include <string>
#include <vector>

#include "tools/databuild/sound/Synth.h"

namespace databuild {

constexpr int kEffectRate = 22050;

struct EffectSound {
    std::string sName;     // event name without extension
    bool bJingle = false;  // longer musical phrases go out as Ogg Vorbis, the rest as WAV
    synth::Signal signal;  // finished mono samples at kEffectRate
};

// All 25 effects in the game's load order.
std::vector<EffectSound> MakeEffects();

}  // namespace databuild
