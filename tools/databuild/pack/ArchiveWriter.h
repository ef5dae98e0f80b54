#pragma once
// Packs data files into the game's archive layout: stored (uncompressed) entries, each
// a zip local header with its sizes, then a central directory and an end record, so
// that ordinary zip tools list and test the archives too.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/DataFile.h"

namespace databuild {

// The CRC-32 register over the bytes, started at `start`, table steps, not complemented.
uint32_t Crc32Register(const std::vector<uint8_t>& bytes, uint32_t start = 0xFFFFFFFFu);
// The standard CRC-32 (register complemented), as zip headers store it.
uint32_t Crc32(const std::vector<uint8_t>& bytes);

// The archive bytes. Names are stored in lower case; every time stamp is 0, so the
// same files give the same bytes. False (and `error` set) when a name is empty, too
// long for the game's reader (254 bytes), a duplicate, or the archive would pass 4 GiB.
bool PackArchive(const std::vector<DataFile>& files, std::vector<uint8_t>& out, std::string& error);

}  // namespace databuild
