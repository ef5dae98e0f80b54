#pragma once
#include <array>
#include <cstdint>

// The reflected CRC-32 of IEEE 802.3 (polynomial 0xEDB88320) and the two
// checksums the highscore files store. The values must stay bit for bit as they
// are: stored files and the data-archive check depend on them.

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        table[n] = c;
    }
    return table;
}

inline constexpr std::array<uint32_t, 256> Crc32Table = MakeCrc32Table();
static_assert(Crc32Table[1] == 0x77073096u && Crc32Table[128] == 0xEDB88320u);

// One table step; only the low 8 bits of `byte` count.
uint32_t Crc32Step(int byte, uint32_t crc);
// The complement of Crc32Step.
uint32_t Crc32StepInverted(int byte, uint32_t crc);

// Inverted steps over the text, then the complement of the register: not the
// standard CRC-32 of the text. Callers start with 0xFFFFFFFF.
uint32_t StringChecksum(const char* text, uint32_t start);
// StringChecksum of the value's decimal text.
uint32_t NumberChecksum(int value, uint32_t start);

// CRC-32 register over a whole file, started at 0xFFFFFFFF; with `complement` the
// standard CRC-32. 0xFFFFFFFF when the file cannot be opened or read.
uint32_t FileCrc32(const char* path, bool complement);
