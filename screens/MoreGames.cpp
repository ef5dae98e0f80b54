/*
 * Turns both addresses into scrambled tables at compile time and decodes the requested one into
 * the shared buffer. A caller's key that differs from the one used for scrambling gives a null
 * result when the decoded text misses its sum.
 */
#include "screens/MoreGames.h"

#include <cstddef>

#include "engine/core/Descrambler.h"
#include "screens/MoreGamesConfig.h"
#include "screens/ScrambledText.h"

namespace {

constexpr auto kSwedish = Scramble(ZL_MORE_GAMES_ADDRESS_SWEDISH, MORE_GAMES_KEY);
constexpr auto kEnglish = Scramble(ZL_MORE_GAMES_ADDRESS_ENGLISH, MORE_GAMES_KEY);

char Buffer[DESCRAMBLE_TEXT_SIZE];

template <std::size_t N>
const char* Unscramble(const ScrambledText<N>& table, const char* key)
{
    // N counts the terminating zero, so a one-character text already has N = 2.
    if (N <= 1)
        return nullptr;  // the build has no address
    if (!WordTableSumMatches(table.words, table.wordSum))
        return nullptr;
    return DescrambleText(key, table.words, table.textSum, Buffer) ? Buffer : nullptr;
}

}  // namespace

const char* GetMoreGamesAddressSwedish(const char* key) { return Unscramble(kSwedish, key); }
const char* GetMoreGamesAddressEnglish(const char* key) { return Unscramble(kEnglish, key); }
