// Placeholder formatting over 8-bit and 16-bit strings.
#include "engine/global/src/core/zkFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using String = BasicString<char, Detail::TempStringAllocator>;
using WString = BasicString<u16, Detail::TempStringAllocator>;

std::vector<u16> Wide(const char* text)
{
    std::vector<u16> out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<u16>(*text));
    out.push_back(0);
    return out;
}
}  // namespace

TEST(Format, ReplacesPlaceholders)
{
    const char* a = "a";
    const char* b = "b";
    const char* x = "x";
    const char* empty = "";
    const struct {
        String mGot;
        const char* mpWant;
    } cases[] = {
        {Format(String("{0}_pad_monkey_{1}/"), 0, 3), "0_pad_monkey_3/"},
        {Format(String("{1}-{0}"), a, b), "b-a"},
        {Format(String("{0}{0}"), x), "xx"},
        {Format(String("{0}{0}"), empty), "{0}"},  // an empty value passes over the character behind it
        {Format(String("a{0}"), 1, 2), "a1"},
        {Format(String("{1}"), 1), "{1}"},
        {Format(String("{10}"), x, x), "{10}"},
        {Format(String("{{0}}"), x), "{x}"},
        {Format(String("{0}"), "{1}", "y"), "y"},  // text inserted for one value is searched for the next
        {Format(String("{0}"), 1.5f), "1.500000"},
        {Format(String("{0}"), -7), "-7"},
        {Format(String("{0}"), 4000000000u), "4000000000"},
        {Format(String("{0}{1}"), 'c', 9u), "c9"},
        {Format(String("({0},{1},{2})"), 1.0f, 2.0f, 3.0f), "(1.000000,2.000000,3.000000)"},
        {Format(String("{0}{1}{2}{3}{4}{5}{6}{7}"), 0, 1, 2, 3, 4, 5, 6, 7), "01234567"},
        {Format(String("{0}"), "a{0}"), "a{0}"},        // contains its own placeholder: inserted once, then done
        {Format(String("{0}|{0}"), "{0}{0}"), "{0}{0}|{0}{0}"},
        {Format(String(), 1), ""},
        {Format<String>("x{0}", 2), "x2"},  // a text pattern converts to the named string type
        {Format(String("{"), 1), "{"},
        {Format(String("}{0"), 1), "}{0"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.mpWant, c.mGot.c_str());
}

TEST(Format, LeavesPatternAndItsCount)
{
    const String pattern("{0}-{0}");
    char name[64] = "cam";
    const String result = Format(pattern, name, 4);
    EXPECT_STREQ("cam-cam", result.c_str());
    EXPECT_STREQ("{0}-{0}", pattern.c_str());
    EXPECT_EQ(1, pattern.RefCount());

    // A pattern with nothing to replace still yields the same text.
    const String plain("no placeholders");
    EXPECT_STREQ("no placeholders", Format(plain, 1).c_str());
    EXPECT_EQ(1, plain.RefCount());
}

TEST(Format, WideFormReplacesTextArrayPointerAndString)
{
    const std::vector<u16> pattern = Wide("<{0}|{1}|{2}>");
    u16 array[8] = {'a', 'r', 0};
    const std::vector<u16> pointerText = Wide("p");
    const u16* pointer = pointerText.data();
    const WString string(Wide("s").data());
    const WString got = Format(WString(pattern.data()), array, pointer, string);
    EXPECT_TRUE(got == Wide("<ar|p|s>").data());
    EXPECT_EQ(1, string.RefCount());
}
