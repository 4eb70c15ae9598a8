// BasicString: sharing and unsharing, exact growth, appending to itself, erase and trim, 16-bit text.
#include "engine/global/src/core/zkBasicString.h"

#include <gtest/gtest.h>

namespace {
using String = BasicString<char, Detail::TempStringAllocator>;
using WString = BasicString<u16, Detail::TempStringAllocator>;
}  // namespace

TEST(BasicString, NullStringIsEmpty)
{
    // Without any text there is no buffer: begin() is null and the count is 0, yet c_str() must
    // still give readable empty text.
    const String s;
    EXPECT_EQ(0, s.length());
    ASSERT_NE(nullptr, s.c_str());
    EXPECT_STREQ("", s.c_str());
    EXPECT_TRUE(s == "");
    EXPECT_FALSE(s == "a");
    EXPECT_EQ(nullptr, s.begin());
    EXPECT_EQ(0, s.RefCount());
}

TEST(BasicString, EqualsTextExactly)
{
    const String s("abc");
    const struct {
        const char* mpText;
        bool mbWant;
    } cases[] = {{"abc", true}, {"ab", false}, {"abcd", false}, {"abd", false}, {"", false}};
    // A prefix, a longer text and one differing in its last character must each fail, so both
    // length and content count.
    for (const auto& c : cases)
        EXPECT_EQ(c.mbWant, s == c.mpText) << c.mpText;
}

TEST(BasicString, CopyThenAppendLeavesOriginalAndCount)
{
    String a("abc");
    EXPECT_EQ(1, a.RefCount());
    const char* before = a.c_str();
    {
        String b(a);
        EXPECT_EQ(2, a.RefCount());
        EXPECT_EQ(before, b.c_str());  // shared, not copied
        // b still shares its buffer with a, so it must move to one of its own before writing. That
        // drops the count of the old buffer to 1 and leaves a's address unchanged.
        b.AppendInPlace("def");
        EXPECT_STREQ("abcdef", b.c_str());
        EXPECT_EQ(1, b.RefCount());
    }
    EXPECT_STREQ("abc", a.c_str());
    EXPECT_EQ(before, a.c_str());
    EXPECT_EQ(1, a.RefCount());

    // Append builds a new string and leaves its source alone, unlike AppendInPlace.
    const String c = a.Append("!");
    EXPECT_STREQ("abc!", c.c_str());
    EXPECT_STREQ("abc", a.c_str());
    EXPECT_EQ(1, a.RefCount());
}

TEST(BasicString, AssignmentSharesAndSelfAssignmentIsSafe)
{
    String a("xy");
    String b;
    b = a;
    EXPECT_EQ(2, a.RefCount());
    const String& same = b;  // b = b, through a reference
    // The buffer is given up and taken at once here, so the count must end at 2 as before.
    b = same;
    EXPECT_EQ(2, a.RefCount());
    EXPECT_STREQ("xy", b.c_str());
    // b lets go of the shared buffer, which leaves a as its only holder.
    b = String("z");
    EXPECT_EQ(1, a.RefCount());
    EXPECT_STREQ("z", b.c_str());
}

TEST(BasicString, GrowsToExactCapacity)
{
    String s("abc");
    // The capacity includes the terminator: three characters and one zero make 4.
    EXPECT_EQ(4, s.Capacity());
    s.AppendInPlace("def");
    EXPECT_EQ(7, s.Capacity());
    EXPECT_STREQ("abcdef", s.c_str());
    // Removes the half-open range from index 1 to 3, which is b and c, and closes the gap.
    s.erase(s.begin() + 1, s.begin() + 3);
    EXPECT_STREQ("adef", s.c_str());
    EXPECT_EQ(4, s.length());
    EXPECT_EQ(7, s.Capacity());  // erase never shrinks

    String n;
    n.AppendInPlace("hi");  // appending to a null string holds exactly the text
    EXPECT_STREQ("hi", n.c_str());
    EXPECT_EQ(3, n.Capacity());
}

TEST(BasicString, AppendsAndInsertsItself)
{
    String s("abc");
    // The source lies in the buffer that growth replaces, so its text must be copied before that
    // buffer goes.
    s.AppendInPlace(s);
    EXPECT_STREQ("abcabc", s.c_str());
    // Now the source starts in the middle of the buffer: from index 4 of abcabc the text is bc.
    s.AppendInPlace(s.c_str() + 4);
    EXPECT_STREQ("abcabcbc", s.c_str());
    // Inserts the string's own first three characters after its first one. They must be read as
    // they were before the tail moves: a, then abc, then bcabcbc.
    s.insert(s.begin() + 1, s.begin(), s.begin() + 3);
    EXPECT_STREQ("aabcbcabcbc", s.c_str());

    String shared("xy");
    String copy(shared);
    // Two string objects on one buffer: the append must give shared its own text and leave copy at
    // xy.
    shared.AppendInPlace(copy);
    shared.AppendInPlace(shared);
    EXPECT_STREQ("xyxyxyxy", shared.c_str());
    EXPECT_STREQ("xy", copy.c_str());
}

TEST(BasicString, IndexingUnsharesOnlyWhenWriting)
{
    String a("cat");
    String b(a);
    // The const reference selects the reading operator, which leaves the buffer shared; the plain
    // one may be written through and unshares first.
    const String& cb = b;
    EXPECT_EQ('a', cb[1]);
    EXPECT_EQ(2, a.RefCount());
    b[0] = 'b';
    EXPECT_STREQ("bat", b.c_str());
    EXPECT_STREQ("cat", a.c_str());
    EXPECT_EQ(1, a.RefCount());
}

TEST(BasicString, TrimsBothEnds)
{
    const struct {
        const char* mpText;
        const char* mpWant;
    } cases[] = {{"  key \t", "key"}, {"\"a b\"", "a b"}, {"   ", ""}, {"", ""}, {"x", "x"}};
    // Characters of the set go from both ends only, so the blank inside a b stays, and a text made
    // up of them alone becomes empty.
    for (const auto& c : cases) {
        const String s(c.mpText);
        const String t = s.Trim(" \t\"");
        EXPECT_STREQ(c.mpWant, t.c_str()) << c.mpText;
        EXPECT_STREQ(c.mpText, s.c_str());
    }
    String shared(" v ");
    String copy(shared);
    shared.TrimInPlace(" ");
    EXPECT_STREQ("v", shared.c_str());
    EXPECT_STREQ(" v ", copy.c_str());
}

TEST(BasicString, WideStringAppendsAndCopies)
{
    // 0xFFE9 does not fit a byte, so copying or counting in bytes would spoil it.
    const u16 ab[] = {'a', 0xFFE9, 0};
    const u16 cd[] = {'c', 'd', 0};
    WString a(ab);
    const WString c(cd);
    const WString joined = a.Append(c);
    EXPECT_EQ(4, joined.length());
    EXPECT_EQ(0xFFE9u, joined[1]);
    EXPECT_EQ(u16('d'), joined[3]);
    // The index equal to the length reads the terminator.
    EXPECT_EQ(0u, joined[4]);
    EXPECT_EQ(2, a.length());
    a.AppendInPlace(a);
    EXPECT_EQ(4, a.length());
    // Appending a to itself repeats its two characters, so index 3 holds the second one again.
    EXPECT_EQ(0xFFE9u, a[3]);
}
