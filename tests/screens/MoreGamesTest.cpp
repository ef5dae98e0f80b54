/*
 * Checks that text scrambled at compile time comes back only with its own key and matching sums,
 * and that each address getter returns either the configured text or null.
 */
#include "screens/MoreGames.h"

#include <gtest/gtest.h>

#include "engine/core/Descrambler.h"
#include "screens/MoreGamesConfig.h"
#include "screens/ScrambledText.h"

namespace {

TEST(MoreGamesTest, ScrambledTableReadsBackOnlyWithItsKeyAndSums)
{
    constexpr auto table = Scramble("https://example.org/\xE5\xE4\xF6", MORE_GAMES_KEY);
    EXPECT_TRUE(WordTableSumMatches(table.words, table.wordSum));
    char out[DESCRAMBLE_TEXT_SIZE] = "untouched";
    ASSERT_TRUE(DescrambleText(MORE_GAMES_KEY, table.words, table.textSum, out));
    EXPECT_STREQ(out, "https://example.org/\xE5\xE4\xF6");
    // The plain text is not in the table.
    EXPECT_NE(table.words[0], static_cast<uint32_t>('h'));

    // A failed descramble must leave the caller's buffer alone; the filled-in word would show a
    // partial write.
    char other[DESCRAMBLE_TEXT_SIZE] = "untouched";
    EXPECT_FALSE(DescrambleText("another key, twenty", table.words, table.textSum, other));
    EXPECT_STREQ(other, "untouched");
}

TEST(MoreGamesTest, AnEmptySettingMeansNoAddress)
{
    // sizeof counts the terminating null, so 1 means the setting is empty, and the getter must
    // then return null instead of an empty string.
    if (sizeof(ZL_MORE_GAMES_ADDRESS_ENGLISH) == 1)
        EXPECT_EQ(GetMoreGamesAddressEnglish(MORE_GAMES_KEY), nullptr);
    else
        EXPECT_STREQ(GetMoreGamesAddressEnglish(MORE_GAMES_KEY), ZL_MORE_GAMES_ADDRESS_ENGLISH);
    if (sizeof(ZL_MORE_GAMES_ADDRESS_SWEDISH) == 1)
        EXPECT_EQ(GetMoreGamesAddressSwedish(MORE_GAMES_KEY), nullptr);
    else
        EXPECT_STREQ(GetMoreGamesAddressSwedish(MORE_GAMES_KEY), ZL_MORE_GAMES_ADDRESS_SWEDISH);
}

}  // namespace
