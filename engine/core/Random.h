#pragma once
#include <cstdint>

// The game's one random generator. Every formula of the game expects the classic
// 15-bit range, so this is the linear congruential generator of the C runtime the
// game was designed on, not the C library's rand() (whose range on Linux is far larger).

constexpr int RANDOM_MAX = 32767;

// Next number in 0..RANDOM_MAX.
int Random();

// Restarts the sequence; the engine seeds it with the time in seconds.
void SeedRandom(uint32_t seed);

// Seeds with the calendar time in seconds, read from the platform clock (which tests
// replace, so a run is repeatable).
void SeedRandomFromTime();
