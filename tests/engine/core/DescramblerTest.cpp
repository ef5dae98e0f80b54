/*
 * Scramble does the reverse of DescrambleText: it adds a key byte to each character, going round
 * the key, and sums the plain characters. The tests feed its words and sum back and expect the
 * text again. A zero word ends a table, and a table whose sum does not match is refused before the
 * output is touched.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Descrambler.h"

namespace {

// Builds a table that descrambles to `text` with `key`, and the sum it must match.
std::vector<uint32_t> Scramble(const std::string& text, const std::string& key, uint32_t& sum)
{
    std::vector<uint32_t> words;
    sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<unsigned char>(text[i]);
        sum += c;
        // The key must not be empty, because of the modulo. A character that cancels its key byte,
        // such as code 28 with key byte -28, would give a zero word and end the table early.
        words.push_back(c + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(key[i % key.size()]))));
    }
    words.push_back(0);
    return words;
}

}  // namespace

TEST(Descrambler, WordTableSum)
{
    const uint32_t table[] = {0xFFFFFFFFu, 2, 0, 99};
    EXPECT_TRUE(WordTableSumMatches(table, 1)) << "wraps modulo 2^32 and stops at the zero word";
    // 100 is the sum that would come out if the 99 behind the zero word were counted.
    EXPECT_FALSE(WordTableSumMatches(table, 100));
    const uint32_t empty[] = {0};
    EXPECT_TRUE(WordTableSumMatches(empty, 0));
    EXPECT_FALSE(WordTableSumMatches(empty, 1));
}

TEST(Descrambler, KeyIsUsedCyclically)
{
    uint32_t sum = 0;
    const std::string text = "http://example.invalid/more-games";
    std::vector<uint32_t> words = Scramble(text, "k3y", sum);
    char out[DESCRAMBLE_TEXT_SIZE];
    ASSERT_TRUE(DescrambleText("k3y", words.data(), sum, out));
    EXPECT_STREQ(out, text.c_str());
}

TEST(Descrambler, KeyBytesAboveTheAsciiRangeAreSigned)
{
    uint32_t sum = 0;
    std::vector<uint32_t> words = Scramble("ab", "\xE4\x7F", sum);
    // The byte E4 is -28 when signed, so 'a' (97) is stored as 69; read as unsigned it would give
    // 325.
    EXPECT_EQ(words[0], static_cast<uint32_t>('a') - 28u);
    char out[DESCRAMBLE_TEXT_SIZE];
    ASSERT_TRUE(DescrambleText("\xE4\x7F", words.data(), sum, out));
    EXPECT_STREQ(out, "ab");
}

TEST(Descrambler, RefusalsLeaveTheOutputUntouched)
{
    uint32_t sum = 0;
    std::vector<uint32_t> words = Scramble("text", "key", sum);
    char out[DESCRAMBLE_TEXT_SIZE];
    std::memset(out, '#', sizeof(out));
    EXPECT_FALSE(DescrambleText("key", words.data(), sum + 1, out)) << "sum mismatch";
    EXPECT_FALSE(DescrambleText("", words.data(), sum, out)) << "empty key";
    EXPECT_FALSE(DescrambleText(nullptr, words.data(), sum, out));
    EXPECT_EQ(out[0], '#');

    const uint32_t empty[] = {0};
    EXPECT_FALSE(DescrambleText("key", empty, 1, out));
    EXPECT_EQ(out[0], '#');
    EXPECT_TRUE(DescrambleText("key", empty, 0, out));
    EXPECT_STREQ(out, "");
}

TEST(Descrambler, LongTableIsCutAtTheTextSizeButFullySummed)
{
    uint32_t sum = 0;
    std::vector<uint32_t> words = Scramble(std::string(3000, 'z'), "key", sum);
    // The 16 spare bytes show any write beyond the text size.
    std::vector<char> out(DESCRAMBLE_TEXT_SIZE + 16, '#');
    ASSERT_TRUE(DescrambleText("key", words.data(), sum, out.data()));
    EXPECT_EQ(std::strlen(out.data()), static_cast<size_t>(DESCRAMBLE_TEXT_SIZE - 1));
    EXPECT_EQ(out[DESCRAMBLE_TEXT_SIZE], '#') << "nothing written past the text size";
    // This is the sum of 2999 characters, which would match if the summing stopped one word early.
    EXPECT_FALSE(DescrambleText("key", words.data(), sum - 'z', out.data())) << "the last word still counts";
}
