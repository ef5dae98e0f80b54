#include "engine/core/Descrambler.h"

#include <cstring>

bool WordTableSumMatches(const uint32_t* words, uint32_t expected)
{
    uint32_t sum = 0;
    if (words) {
        for (const uint32_t* w = words; *w != 0; ++w)
            sum += *w;
    }
    return sum == expected;
}

bool DescrambleText(const char* key, const uint32_t* words, uint32_t expectedSum, char* out)
{
    // An empty key has no character to cycle through.
    if (!key || key[0] == '\0' || !words || !out)
        return false;
    char work[DESCRAMBLE_TEXT_SIZE];
    int length = 0;
    uint32_t sum = 0;
    const char* k = key;
    for (const uint32_t* w = words; *w != 0; ++w) {
        uint32_t c = *w - static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*k)));
        sum += c;
        // Every word counts towards the sum, but the text keeps only what fits.
        if (length < DESCRAMBLE_TEXT_SIZE - 1)
            work[length++] = static_cast<char>(c & 0xFFu);
        if (*++k == '\0')
            k = key;
    }
    work[length] = '\0';
    if (sum != expectedSum)
        return false;
    std::memcpy(out, work, static_cast<size_t>(length) + 1);
    return true;
}
