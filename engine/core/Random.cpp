/*
 * Steps one shared 32-bit state, wrapping modulo 2^32, and returns its bits 16 to 30; from state 1
 * the first number is 41.
 */
#include "engine/core/Random.h"

#include "platform/system/Clock.h"

namespace {
uint32_t g_uRandomState = 1;
}

int Random()
{
    g_uRandomState = g_uRandomState * 214013u + 2531011u;
    return static_cast<int>((g_uRandomState >> 16) & 0x7FFFu);
}

void SeedRandom(uint32_t seed)
{
    g_uRandomState = seed;
}

void SeedRandomFromTime()
{
    SeedRandom(static_cast<uint32_t>(platform::system::WallClockSeconds()));
}
