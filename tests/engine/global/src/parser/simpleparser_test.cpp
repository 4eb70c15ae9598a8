// SimpleParser over character buffers and Tokenizer over strings.
#include "engine/global/src/parser/simpleparser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
using String = BasicString<char, Detail::TempStringAllocator>;

// Every token NextToken gives, in order.
std::vector<std::string> AllTokens(const std::string& text, bool spaces, bool lower)
{
    // Comes back empty both when parsing cannot start and when there are no tokens, so an empty
    // expectation does not tell the two apart.
    std::vector<std::string> out;
    SimpleParser parser;
    if (!parser.StartParsing(text.data(), static_cast<s32>(text.size()), spaces))
        return out;
    // Each token is copied into a std::string at once, because the parser hands out pointers into
    // a few buffers that it reuses after five tokens.
    while (const char* token = parser.NextToken(lower))
        out.push_back(token);
    return out;
}

std::vector<std::string> Split(const char* text, const char* seperators)
{
    std::vector<std::string> out;
    // The tokenizer is a named local because the iterators below are used while it must still be
    // alive.
    const Tokenizer<String> tokenizer{String(text), String(seperators)};
    for (auto it = tokenizer.begin(); it != tokenizer.end(); ++it)
        out.push_back(it->c_str());
    return out;
}

using Tokens = std::vector<std::string>;
}  // namespace

TEST(SimpleParser, SkipsCommentLinesAndEndsLines)
{
    const std::string text = "alpha beta\n# a comment line\ngamma\n";
    SimpleParser parser;
    ASSERT_TRUE(parser.StartParsing(text.data(), static_cast<s32>(text.size()), true));
    EXPECT_STREQ("alpha", parser.NextToken(false));
    EXPECT_STREQ("beta", parser.NextToken(false));
    // NextTokenOnLine stops at the line end, while the NextToken call after it moves on by itself,
    // past the comment line to "gamma".
    EXPECT_EQ(nullptr, parser.NextTokenOnLine(false));
    EXPECT_STREQ("gamma", parser.NextToken(false));
    for (int i = 0; i < 3; ++i) {  // used up, and stays so
        EXPECT_EQ(nullptr, parser.NextToken(false));
        EXPECT_FALSE(parser.AdvanceLine());
    }
}

// A '#' makes a comment only at the start of a line; later in a line it is an ordinary token, as
// in "AI # note". With mbSpaces false a space belongs to the token and a tab still splits, so "Two
// Words\tTab" gives two tokens. Blank lines and "\r\n" endings yield no tokens of their own.
TEST(SimpleParser, TokensOfTexts)
{
    const struct {
        const char* mpText;
        bool mbSpaces;
        bool mbLower;
        Tokens mWant;
    } cases[] = {
        {"alpha beta\n# c\ngamma", true, false, {"alpha", "beta", "gamma"}},
        {"one two\r\nthree\r\n\r\nfour\r\n", true, false, {"one", "two", "three", "four"}},
        {"AI # note\n", true, true, {"ai", "#", "note"}},
        {"Two Words\tTab\nNext Line", false, false, {"Two Words", "Tab", "Next Line"}},
        {"  \t\n\n  x y  \n", true, false, {"x", "y"}},
        {"#only\n#comments", true, false, {}},
        {"# comment without end", true, false, {}},
        {"last", true, false, {"last"}},
        {"MiXeD\n", true, true, {"mixed"}},
        {"ab\nx", true, false, {"ab", "x"}},  // a one-character last line
        {"ab\n  y", true, false, {"ab", "y"}},
        {"ab\n\nZ", true, true, {"ab", "z"}},
        {"ab c", true, false, {"ab", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, AllTokens(c.mpText, c.mbSpaces, c.mbLower)) << c.mpText;
}

// A text holding only blanks or only comment lines has no line to start on. A lone "x" is refused
// as well, although a one-character last line after another line is read. After a failed start the
// parser can still be asked and answers null.
TEST(SimpleParser, StartFailsWithoutALine)
{
    const char* texts[] = {"", "x", "   \n\t", "#a\n#b\n"};
    for (const char* text : texts) {
        SimpleParser parser;
        EXPECT_FALSE(parser.StartParsing(text, static_cast<s32>(std::strlen(text)), true)) << text;
        EXPECT_EQ(nullptr, parser.NextToken(false));
    }
    SimpleParser unused;  // asked before any text: answers nothing
    EXPECT_EQ(nullptr, unused.NextToken(false));
    EXPECT_FALSE(unused.AdvanceLine());
}

TEST(SimpleParser, AdvanceLineSkipsRestOfLine)
{
    const std::string text = "a b c\n\n# skip\nd e\n";
    SimpleParser parser;
    ASSERT_TRUE(parser.StartParsing(text.data(), static_cast<s32>(text.size()), true));
    EXPECT_STREQ("a", parser.NextTokenOnLine(false));
    // Drops the unread "b c" and passes both the blank line and the comment, so the next token is
    // "d".
    ASSERT_TRUE(parser.AdvanceLine());
    EXPECT_STREQ("d", parser.NextTokenOnLine(false));
    EXPECT_STREQ("e", parser.NextTokenOnLine(false));
    // Running out of tokens on the line does not move the parser; the AdvanceLine below is what
    // finds that no line is left.
    EXPECT_EQ(nullptr, parser.NextTokenOnLine(false));
    EXPECT_FALSE(parser.AdvanceLine());
}

// Token pointers stay valid only until five more tokens have been read. A caller that needs one
// for longer has to copy it.
TEST(SimpleParser, SixthTokenReusesFirstBuffer)
{
    const std::string text = "t0 t1 t2 t3 t4 t5\n";
    SimpleParser parser;
    ASSERT_TRUE(parser.StartParsing(text.data(), static_cast<s32>(text.size()), true));
    const char* held[5];
    // Only the pointers are kept here, not copies, so the loop below would notice if a later token
    // had overwritten an earlier one.
    for (const char*& token : held)
        token = parser.NextToken(false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::string("t") + char('0' + i), held[i]);  // five tokens can be held at once
    const char* sixth = parser.NextToken(false);
    // The same address comes back, so held[0] now reads "t5" and the text "t0" is gone.
    EXPECT_EQ(held[0], sixth);
    EXPECT_STREQ("t5", held[0]);
}

TEST(SimpleParser, LongTokenIsCutNotOverrun)
{
    // Of the 300 characters the first 255 are returned. The other 45 are dropped and do not come
    // back as a second token, so the following call gives "next".
    const std::string text = std::string(300, 'k') + " next\n";
    SimpleParser parser;
    ASSERT_TRUE(parser.StartParsing(text.data(), static_cast<s32>(text.size()), true));
    const char* token = parser.NextToken(false);
    EXPECT_EQ(std::string(255, 'k'), token);
    EXPECT_STREQ("next", parser.NextToken(false));  // the rest of the long token is skipped
}

// Every character of the separator text splits on its own, and empty pieces between, before or
// after separators are dropped: "a,,b," gives two tokens. Blanks are not trimmed unless they are
// separators, so "key = value" split at '=' keeps the blank in "key " and in " value".
TEST(Tokenizer, SplitsAtSeperators)
{
    const struct {
        const char* mpText;
        const char* mpSeperators;
        Tokens mWant;
    } cases[] = {
        {"a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {",key = value", "=,", {"key ", " value"}},
        {"line1\r\nline2\n", "\r\n", {"line1", "line2"}},
        {"whole", "", {"whole"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mWant, Split(c.mpText, c.mpSeperators)) << c.mpText;

    const Tokenizer<String> none{String(), String(",")};
    EXPECT_TRUE(none.begin() == none.end());
}

TEST(Tokenizer, LeavesItsTextShared)
{
    const String text("x y");
    {
        const Tokenizer<String> tokenizer{text, String(" ")};
        auto it = tokenizer.begin();
        EXPECT_STREQ("x", (*it).c_str());
        // One reference is held by text and one more while the tokenizer and its iterator are
        // alive. Reading a token must neither detach the shared text nor leave a reference behind,
        // so the count is back at 1 after the block.
        EXPECT_EQ(2, text.RefCount());
    }
    EXPECT_EQ(1, text.RefCount());
}
