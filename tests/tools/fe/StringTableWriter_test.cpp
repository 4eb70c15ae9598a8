// The string-table writer: the layout it writes, and the sources it refuses.
#include "tools/fe/StringTableWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

#include <cstring>

// Sources are given as strings and the finished table is checked byte by byte: a 20-byte header,
// then 8-byte entries of hash and text offset, then the zero-ended UTF-16 texts, all big-endian.
// The refusal test compares whole messages, so line numbers and wording are part of what is kept.
TEST(BuildStringTable, WritesSortedEntriesAndUtf16Texts)
{
    std::vector<u8> t;
    std::string error;
    // "\xF0\x9F\x98\x80" is U+1F600: a surrogate pair.
    ASSERT_TRUE(BuildStringTable("continue = Go\naccept = \xF0\x9F\x98\x80\n", "English", &t, &error)) << error;
    ASSERT_EQ(20u + 16u + 2u * (3 + 3), t.size());
    EXPECT_EQ(0, std::memcmp(t.data(), "ZKOC", 4));
    EXPECT_EQ(1u, ReadBE32(&t[4]));
    EXPECT_EQ(0x7A947B29u, ReadBE32(&t[8]));
    EXPECT_EQ(2u, ReadBE32(&t[12]));
    EXPECT_EQ(0x527F4084u, ReadBE32(&t[20])); // continue, the smaller hash, first
    EXPECT_EQ(0u, ReadBE32(&t[24]));
    EXPECT_EQ(0x9C81A82Fu, ReadBE32(&t[28]));
    // Offsets count 16-bit units from the start of the texts, not bytes: "Go" and its zero take 3
    // units, so the second text starts at byte 36 + 2 * 3 = 42.
    EXPECT_EQ(3u, ReadBE32(&t[32]));
    EXPECT_EQ(u'G', ReadBE16(&t[36]));
    EXPECT_EQ(0xD83Du, ReadBE16(&t[42]));
    EXPECT_EQ(0xDE00u, ReadBE16(&t[44]));
    EXPECT_EQ(0u, ReadBE16(&t[46]));
    EXPECT_NE(std::string::npos, ListStringTable(t.data(), t.size()).find("0x527F4084      0 Go"));
}

TEST(BuildStringTable, RefusesBadLinesUtf8AndDuplicateHashes)
{
    // The three UTF-8 cases are a lead byte with nothing after it, an overlong form and an encoded
    // surrogate. The last case collides because LOC_ and letter case do not count in a key's hash.
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"no equals sign\n", "line 1: expected \"KEY = text\""},
        {"# c\n = text\n", "line 2: expected \"KEY = text\""},
        {"LOC_ = x\n", "line 1: expected \"KEY = text\""},
        {"a = \xC3\n", "line 1: the text is not valid UTF-8"},
        {"a = \xC0\xAF\n", "line 1: the text is not valid UTF-8"},
        {"a = \xED\xA0\x80\n", "line 1: the text is not valid UTF-8"},
        {"a = one\nLOC_A = two\n", "lines 1 and 2: two keys of the hash 0x00000040"},
    };
    for (const auto& c : cases) {
        std::vector<u8> t;
        std::string error;
        EXPECT_FALSE(BuildStringTable(c.source, "English", &t, &error)) << c.source;
        EXPECT_EQ(c.error, error) << c.source;
    }
}
