#include "engine/core/Checksum.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/NumberText.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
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
    // before anything is mounted.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return 0xFFFFFFFFu;
    // Read in pieces rather than all at once: the register is the same, and a
    // large archive needs no buffer of its size.
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        for (size_t i = 0; i < got; ++i)
            crc = Crc32Step(buffer[i], crc);
    }
    if (std::ferror(file.get()))
        return 0xFFFFFFFFu;
    return complement ? ~crc : crc;
}
