// Name hashes, text widening and the character-string templates.
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkstring_tmpl.h"

#include <gtest/gtest.h>

#include <cstring>

// The hash starts at 0xFFFFFFFF and takes h * 33 + byte for each character, modulo 2^32. For "a"
// that is -33 + 97 = 64 (0x40), and for "ab" 64 * 33 + 98 = 2210. An empty text returns the start
// value.
TEST(zkStringHash, MatchesStoredValues)
{
    const struct {
        const char* mpText;
        u32 mPlain;
        u32 mLower;
    } cases[] = {
        {"", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"a", 0x40u, 0x40u},
        {"abc", 0x11D45u, 0x11D45u},
        {"ABC", 0x90E5u, 0x11D45u},
        // Bytes 0x80-0xFF count as 128-255 and are not folded: (0xFFFFFFFF * 33 + 0xC9) mod 2^32.
        {"\xC9", 0xA8u, 0xA8u},
        {"A\xC9", 0x4E9u, 0x909u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mPlain, zkStringHash(c.mpText)) << c.mpText;
        EXPECT_EQ(c.mLower, zkStringLowerHash(c.mpText)) << c.mpText;
    }
}

TEST(zkStrToWcs, WidensSignedAndAlwaysTerminates)
{
    u16 dest[8];
    // The 0x5555 pattern shows which slots the call leaves alone.
    std::memset(dest, 0x55, sizeof(dest));
    zkStrToWcs("a\xE9", dest, 8);
    EXPECT_EQ(u16('a'), dest[0]);
    // The byte 0xE9 is -23 as a signed character, which sign-extends to 0xFFE9 rather than 0x00E9.
    EXPECT_EQ(0xFFE9u, dest[1]);
    EXPECT_EQ(0u, dest[2]);
    EXPECT_EQ(0x5555u, dest[3]);  // untouched between the terminator and the last slot
    EXPECT_EQ(0u, dest[7]);

    // A size of 4 leaves room for three characters and the terminator.
    zkStrToWcs("abcdef", dest, 4);
    EXPECT_EQ(u16('a'), dest[0]);
    EXPECT_EQ(u16('c'), dest[2]);
    EXPECT_EQ(0u, dest[3]);
}

// The maximum counts the terminator, so 3 keeps two characters of "hello" and 1 leaves an empty
// text.
TEST(zkStrNCpy, CutsAndTerminatesWithinMaxsize)
{
    const struct {
        const char* mpSrc;
        u32 mMax;
        const char* mpWant;
    } cases[] = {{"hello", 3, "he"}, {"hello", 6, "hello"}, {"hello", 1, ""}, {"", 4, ""}};
    for (const auto& c : cases) {
        char dest[8];
        std::memset(dest, 'x', sizeof(dest));
        zkStrNCpy(dest, c.mpSrc, c.mMax);
        EXPECT_STREQ(c.mpWant, dest) << c.mpSrc << " " << c.mMax;
        // Each maximum is smaller than the buffer, so the index just past it exists and still
        // holds the filler.
        EXPECT_EQ('x', dest[c.mMax]) << "wrote past maxsize";
    }
    u16 wide[4];
    const u16 src[] = {'w', 'x', 'y', 'z', 0};
    zkStrNCpy(wide, src, 4);
    EXPECT_EQ(3u, zkStrLen(wide));
}

TEST(zkStrNCat, JoinsCutsAndTerminates)
{
    // The maximum covers the joined text and its terminator. With 4, "ab" and "cd" give "abc";
    // with 3, "ab" already fills the room and nothing of "c" fits.
    const struct {
        const char* mpA;
        const char* mpB;
        u32 mMax;
        const char* mpWant;
    } cases[] = {
        {"ab", "cd", 4, "abc"}, {"ab", "", 8, "ab"}, {"ab", "cd", 8, "abcd"},
        {"abcdef", "gh", 4, "abc"}, {"", "", 1, ""}, {"ab", "c", 3, "ab"},
    };
    for (const auto& c : cases) {
        char dest[10];
        std::memset(dest, 'x', sizeof(dest));
        zkStrNCat(dest, c.mpA, c.mpB, c.mMax);
        EXPECT_STREQ(c.mpWant, dest) << c.mpA << "+" << c.mpB << " " << c.mMax;
        EXPECT_EQ('x', dest[c.mMax]) << "wrote past maxsize";
    }
    char same[8] = "ab";
    zkStrNCat(same, same, "cd", 8);  // the destination may be the first text
    EXPECT_STREQ("abcd", same);
}

TEST(zkStrCmp, ComparesSignedCharacters)
{
    EXPECT_EQ(0, zkStrCmp("abc", "abc"));
    // The result is the difference of the first unequal characters, here the terminator against
    // 'b': 0 - 0x62.
    EXPECT_EQ(-0x62, zkStrCmp("a", "ab"));
    EXPECT_LT(zkStrCmp("\x80", "A"), 0);  // a byte 0x80 orders below ASCII
    EXPECT_GT(zkStrICmp("a_", "aa"), 0);  // folding is to upper case: 0x5F against 0x41
    EXPECT_EQ(0, zkStrICmp("HeLLo", "hello"));
    EXPECT_EQ(0, zkStrNCmp("abcX", "abcY", 3));
    EXPECT_EQ('X' - 'Y', zkStrNCmp("abcX", "abcY", 4));
    // The comparison ends at the common terminator although the limit of 8 lies beyond both texts.
    EXPECT_EQ(0, zkStrNCmp("ab", "ab", 8));
    EXPECT_EQ(0, zkStrNICmp("ABcX", "abcY", 3));
    EXPECT_EQ('X' - 'Y', zkStrNICmp("abcx", "ABCY", 4));
}

TEST(zkStrChr, FindsFirstAndNeverTheTerminator)
{
    const char* text = "abcb";
    EXPECT_EQ(text + 1, zkStrChr(text, 'b'));
    EXPECT_EQ(nullptr, zkStrChr(text, 'z'));
    // Unlike the standard strchr, a search for the terminator finds nothing.
    EXPECT_EQ(nullptr, zkStrChr(text, '\0'));
    // The character type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(0u, zkStrLen<char>(nullptr));
    EXPECT_EQ(4u, zkStrLen(text));
}

TEST(zkToLower, ChangesOnlyAsciiLetters)
{
    // '@' and '[' are the direct neighbours of 'A' and 'Z' in ASCII, so a range that is off by one
    // would change them. The text is a writable array because it is folded in place.
    char text[] = "AbZ[@\xC9z";
    EXPECT_STREQ("abz[@\xC9z", zkToLower(text));
    EXPECT_EQ('A', zkToUpper('a'));
    EXPECT_EQ('{', zkToUpper('{'));
    EXPECT_EQ(static_cast<unsigned char>(0xC9), zkToLower(static_cast<unsigned char>(0xC9)));
}
