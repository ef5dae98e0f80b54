#include "platform/window/Cp1252.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F; 0 where the code page leaves the byte unused.
constexpr uint16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

// Decodes one UTF-8 sequence at text[i]; advances i past it. Returns -1 for a
// malformed sequence (i then moves past its first byte only).
long DecodeOne(const unsigned char* text, size_t& i)
{
    const unsigned char lead = text[i];
    int extra = 0;
    unsigned long cp = 0;
    unsigned long minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = text[i + k];
        if ((c & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    return static_cast<long>(cp);
}

}  // namespace

int Cp1252FromCodePoint(unsigned codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int k = 0; k < 32; ++k) {
        if (kHighTable[k] != 0 && kHighTable[k] == codePoint)
            return 0x80 + k;
    }
    return -1;
}

std::string Utf8ToCp1252(const char* utf8)
{
    std::string out;
    if (!utf8)
        return out;
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    size_t i = 0;
    while (text[i] != 0) {
        const long cp = DecodeOne(text, i);
        if (cp < 0x20 || cp == 0x7F)  // malformed, or a control the keys already give
            continue;
        const int byte = Cp1252FromCodePoint(static_cast<unsigned>(cp));
        if (byte >= 0)
            out.push_back(static_cast<char>(byte));
    }
    return out;
}

}  // namespace platform
