/*
 * Converts ints to decimal text and back at the edges of the range; parsing skips leading blanks,
 * takes a sign, stops at the first non-digit, and gives 0 for text without a number or a value too
 * large.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/NumberText.h"

TEST(NumberText, IntToString)
{
    EXPECT_EQ(IntToString(-15), "-15");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(1234567), "1234567") << "no grouping";
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
}

TEST(NumberText, StringToInt)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"  42abc", 42}, {"abc", 0},   {"", 0},           {"-7", -7},
        {"+5", 5},       {"\t 9 1", 9}, {"2147483647", INT_MAX}, {"99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}
