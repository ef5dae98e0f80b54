#pragma once
// A text stored as a scrambled, zero-terminated word table (see engine/core/Descrambler.h).
#include <cstddef>
#include <cstdint>

// A zero-terminated word table with the two sums its reader checks.
template <std::size_t N>
struct ScrambledText {
    uint32_t words[N];
    uint32_t wordSum;
    uint32_t textSum;
};

// Each character plus the next key character (cyclic); evaluated by the compiler, so
// only the table is kept in the program.
template <std::size_t N>
consteval ScrambledText<N> Scramble(const char (&text)[N], const char* key)
{
    ScrambledText<N> out{};
    std::size_t keyLength = 0;
    while (key[keyLength] != '\0')
        ++keyLength;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const uint32_t c = static_cast<unsigned char>(text[i]);
        const auto k = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(key[i % keyLength])));
        out.words[i] = c + k;
        out.wordSum += out.words[i];
        out.textSum += c;
    }
    out.words[N - 1] = 0;
    return out;
}
