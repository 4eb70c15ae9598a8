// Lexical casts: bool words, reading numbers with saturation, printing numbers, shared wide strings.
#include "engine/global/src/core/zkLexicalCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
using String = BasicString<char, Detail::TempStringAllocator>;
using WString = BasicString<u16, Detail::TempStringAllocator>;
}  // namespace

// Checks conversions between text, numbers, bools and strings, mostly through tables of input and
// expected result. Numeric text is read as far as it makes sense and out-of-range values are
// clamped for int, while bool accepts a single exact word. The string cases also check reference
// counts and addresses, because some casts share storage and others copy it.
TEST(LexicalCast, TextToBoolOnlyForExactTrue)
{
    const struct {
        const char* mpText;
        bool mbWant;
    } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {"yes", false},
                 {"true ", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mbWant, LexicalCast<bool>(c.mpText)) << c.mpText;
}

TEST(LexicalCast, TextToIntTruncatesAndSaturates)
{
    // Parsing stops at the first character that does not fit, so "12ab" gives 12 and "1,5" gives
    // 1, and text with no number gives 0. Fractions are cut toward zero: -3.99 becomes -3, not -4.
    const struct {
        const char* mpText;
        int mWant;
    } cases[] = {
        {"3.99", 3}, {"-3.99", -3}, {"99999999999", 2147483647}, {"-2e10", -2147483647 - 1},
        {"12ab", 12}, {"0x10", 16}, {"1,5", 1}, {"2e2", 200}, {"abc", 0}, {"  -7", -7}, {"", 0},
        {"nan", 0}, {"inf", 2147483647}, {"-INF", -2147483647 - 1}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, LexicalCast<int>(c.mpText)) << c.mpText;
}

TEST(LexicalCast, TextToFloatRoundsToNearest)
{
    EXPECT_EQ(0.1f, LexicalCast<float>("0.1"));
    EXPECT_EQ(200.0f, LexicalCast<float>("2e2"));
    EXPECT_EQ(0.0f, LexicalCast<float>("abc"));
    // Float overflow becomes infinity, where the int cast would stop at its largest value.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), LexicalCast<float>("1e300"));
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), LexicalCast<float>("-1e39"));
    EXPECT_TRUE(std::isnan(LexicalCast<float>("nan")));
}

TEST(LexicalCast, BetweenScalars)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(0, LexicalCast<int>(-0.5f));
    EXPECT_EQ(2147483647, LexicalCast<int>(3e9f));
    EXPECT_EQ(-2147483647 - 1, LexicalCast<int>(-3e9f));
    EXPECT_EQ(0, LexicalCast<int>(nan));
    // NaN compares unequal to zero, so it counts as true even though its int cast is 0.
    EXPECT_TRUE(LexicalCast<bool>(nan));
    EXPECT_FALSE(LexicalCast<bool>(0.0f));
    EXPECT_TRUE(LexicalCast<bool>(-3));
    EXPECT_EQ(1, LexicalCast<int>(true));
    EXPECT_EQ(1.0f, LexicalCast<float>(true));
    // 16777217 is 2^24 + 1, which a float cannot hold; it lies midway between two floats and
    // rounds to the even one, 16777216.
    EXPECT_EQ(16777216.0f, LexicalCast<float>(16777217));
}

TEST(LexicalCast, BoolToTextIsConstant)
{
    const char* t = LexicalCast<const char*>(true);
    EXPECT_STREQ("true", t);
    // The same address comes back each time, so the text is a constant the caller must not free.
    EXPECT_EQ(t, LexicalCast<const char*>(true));
    EXPECT_STREQ("false", LexicalCast<const char*>(false));
    const char* text = "same";
    EXPECT_EQ(text, LexicalCast<const char*>(text));
}

TEST(LexicalCast, ValuesToString)
{
    // Floats print with six decimals and no exponent, so the largest finite float needs 39 digits
    // before the point, 46 characters in all.
    const struct {
        String mGot;
        const char* mpWant;
    } cases[] = {
        {LexicalCast<String>(1.5f), "1.500000"},
        {LexicalCast<String>(100.0f), "100.000000"},
        {LexicalCast<String>(-2.0f), "-2.000000"},
        {LexicalCast<String>(-42), "-42"},
        {LexicalCast<String>(4294967295u), "4294967295"},
        {LexicalCast<String>(true), "true"},
        {LexicalCast<String>('x'), "x"},
        {LexicalCast<String>("text"), "text"},
        {LexicalCast<String>(3.4028235e38f), "340282346638528859811704183484516925440.000000"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.mpWant, c.mGot.c_str());
        // A count of 1 means the table entry is the sole holder of its text.
        EXPECT_EQ(1, c.mGot.RefCount());
    }
    char buffer[16] = "array";
    EXPECT_STREQ("array", LexicalCast<String>(buffer).c_str());
}

TEST(LexicalCast, WideStringIsSharedAndWideTextCopied)
{
    const u16 text[] = {'h', 'i', 0};
    const WString source(text);
    {
        const WString shared = LexicalCast<WString>(source);
        // The cast adds a holder instead of copying the characters; leaving the scope drops the
        // count back to 1.
        EXPECT_EQ(2, source.RefCount());
        EXPECT_EQ(source.c_str(), shared.c_str());
    }
    EXPECT_EQ(1, source.RefCount());
    const WString copy = LexicalCast<WString>(text);
    // Raw text has no count to share, so the string must hold its own copy and stay valid without
    // the array.
    EXPECT_NE(static_cast<const u16*>(text), copy.c_str());
    EXPECT_EQ(2, copy.length());
}

TEST(LexicalCastDeathTest, NumberToBareTextBreaks)
{
    // A bare pointer result has no storage for the digits, so this cast stops the program; the
    // death test runs it in a child process and looks for "zkBreak" in its error output.
    EXPECT_DEATH(LexicalCast<const char*>(5), "zkBreak");
}
