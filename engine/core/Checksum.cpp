#include "engine/core/Checksum.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/NumberText.h"
#include "platform/fs/FileOps.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Eight bytes a step (slicing by eight): the same register as Crc32Step byte by byte,
// several times faster over the archives checked at every start.
struct Crc32Slices {
    uint32_t table[8][256];
    Crc32Slices()
    {
        for (int i = 0; i < 256; ++i)
            table[0][i] = Crc32Table[i];
        for (int k = 1; k < 8; ++k)
            for (int i = 0; i < 256; ++i)
                table[k][i] = (table[k - 1][i] >> 8) ^ table[0][table[k - 1][i] & 0xFFu];
    }
};

uint32_t Crc32Bytes(const unsigned char* p, size_t n, uint32_t crc)
{
    static const Crc32Slices slices;
    const auto& t = slices.table;
    for (; n >= 8; n -= 8, p += 8) {
        uint32_t lo = crc ^ (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        crc = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; n > 0; --n, ++p)
        crc = Crc32Step(*p, crc);
    return crc;
}
}  // namespace

uint32_t Crc32Step(int byte, uint32_t crc)
{
    return Crc32Table[(crc ^ static_cast<uint32_t>(byte)) & 0xFFu] ^ (crc >> 8);
}

uint32_t Crc32StepInverted(int byte, uint32_t crc)
{
    return ~Crc32Step(byte, crc);
}

uint32_t StringChecksum(const char* text, uint32_t start)
{
    uint32_t crc = start;
    if (text) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            crc = Crc32StepInverted(*p, crc);
    }
    return ~crc;
}

uint32_t NumberChecksum(int value, uint32_t start)
{
    return StringChecksum(IntToString(value).c_str(), start);
}

uint32_t FileCrc32(const char* path, bool complement)
{
    if (!path)
        return 0xFFFFFFFFu;
    // Opened directly, not through the file manager: the archives are checked
    // before anything is mounted. Only a regular file is read: a FIFO or a device
    // would never end.
    std::unique_ptr<std::FILE, FileCloser> file(platform::fs::OpenRegularFile(path, false));
    if (!file)
        return 0xFFFFFFFFu;
    // Read in pieces rather than all at once: the register is the same, and a
    // large archive needs no buffer of its size.
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
        crc = Crc32Bytes(buffer, got, crc);
    if (std::ferror(file.get()))
        return 0xFFFFFFFFu;
    return complement ? ~crc : crc;
}
