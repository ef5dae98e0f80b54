#pragma once
// The menu music: a calm looping tune in C major, written as an XM module.
#include <cstdint>
#include <vector>

#include "tools/databuild/sound/XmWriter.h"

namespace databuild {

// Channel roles, in order.
enum MenuTuneChannel { kChBass, kChChord1, kChChord2, kChChord3, kChLead, kChArp, kChKick, kChSnare, kChHat, kChEcho, kChCount };

XmModule ComposeMenuTune();
std::vector<uint8_t> BuildMenuTune();  // "i01.xm"

}  // namespace databuild
