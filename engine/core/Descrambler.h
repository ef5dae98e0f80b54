#pragma once
#include <cstdint>

// Texts kept in the program as scrambled word tables (the "More games" address).

// Size of the descrambled text, terminator included; `out` must hold this many bytes.
constexpr int DESCRAMBLE_TEXT_SIZE = 1024;

// Sum modulo 2^32 of the words of a zero-terminated table equals `expected`.
bool WordTableSumMatches(const uint32_t* words, uint32_t expected);

// Each word minus the next key character (cyclic, as a signed byte) gives one
// character; their 32-bit sum must equal `expectedSum`. On a match the text is
// copied into `out` (at most DESCRAMBLE_TEXT_SIZE bytes with its terminator) and
// true is returned; otherwise `out` is left untouched. An empty key is refused.
bool DescrambleText(const char* key, const uint32_t* words, uint32_t expectedSum, char* out);
