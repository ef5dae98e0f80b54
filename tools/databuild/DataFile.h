#pragma once
// One file the data builder puts into an archive (or the data folder).
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct DataFile {
    std::string sName;             // lower case, no folder part
    std::vector<uint8_t> vBytes;   // exact contents
};

// Each returns the files of one archive, in the order they are packed; same bytes on every run.
std::vector<DataFile> BuildGfxFiles();     // -> gfx.jvd
std::vector<DataFile> BuildSoundFiles();   // -> sound.jvd
std::vector<DataFile> BuildLevelFiles();   // -> levels.jvd

}  // namespace databuild
