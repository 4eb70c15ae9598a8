// The byte-code tools: exact image bytes from the assembler, its error reports, and the disassembler's listing
// assembling back to the same image.
#include "tools/bytecode/ByteCodeAssembler.h"

#include "engine/global/src/core/zkString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Assembles short sources and checks the image by offset, then lists images and assembles the
// listings again. An image is a 36-byte header, 8 bytes per function (hash, code offset), the data
// values, the 16-bit code words and the strings, with numbers in big-endian order. BE32 and BE16
// index without a bounds check, so the image must reach past the bytes they read. Names are stored
// as hashes, so round trips compare bytes, not source text.
u32 BE32(const std::vector<u8>& b, size_t at)
{
    return (u32(b[at]) << 24) | (u32(b[at + 1]) << 16) | (u32(b[at + 2]) << 8) | u32(b[at + 3]);
}

u16 BE16(const std::vector<u8>& b, size_t at)
{
    return static_cast<u16>((b[at] << 8) | b[at + 1]);
}

// A failed assembly is recorded but does not stop the test, which goes on with the bytes of the
// image as left.
std::vector<u8> AssembleOrFail(const std::string& source)
{
    ByteCodeImage image;
    std::string error;
    EXPECT_TRUE(AssembleByteCode(source, image, error)) << error;
    return WriteByteCode(image);
}

TEST(AssembleByteCode, WritesTheBigEndianLayout)
{
    const std::vector<u8> b = AssembleOrFail(R"(
; two functions, declared out of hash order
data minus -2
data half 0.5        ; a float's bit pattern
data name hash:Main
string a "hi"
string b "q\"\x01"
function Main
    enter 2
    pushd half
    pushs b
    native 300
    call Main
    call Zed
    pushslot -1
    pushbyte 255
    popret
    pushret 7
    leave 2
    return 1
function Zed
    word 0xC2FF
)");
    f32 half = 0.5f;
    u32 halfBits;
    std::memcpy(&halfBits, &half, 4);
    const u32 hashMain = zkStringHash("Main");
    const u32 hashZed = zkStringHash("Zed");
    // The table order and the call operands expected below hold only while Zed has the smaller
    // hash, so the test stops here otherwise.
    ASSERT_LT(hashZed, hashMain);

    ASSERT_EQ(36u + 2 * 8 + 3 * 4 + 13 * 2 + 7, b.size());
    EXPECT_EQ(ByteCode::SIGNATURE, BE32(b, 0));
    EXPECT_EQ(2u, BE32(b, 4));
    // Segment sizes are stored in bytes, not counts: 12 is three data values and 26 is thirteen
    // code words.
    EXPECT_EQ(12u, BE32(b, 8));
    EXPECT_EQ(26u, BE32(b, 12));
    EXPECT_EQ(7u, BE32(b, 16));
    for (size_t at = 20; at < 36; at += 4)
        EXPECT_EQ(0u, BE32(b, at));
    // Sorted by hash: Zed (at the last word) first.
    EXPECT_EQ(hashZed, BE32(b, 36));
    EXPECT_EQ(24u, BE32(b, 40));
    EXPECT_EQ(hashMain, BE32(b, 44));
    EXPECT_EQ(0u, BE32(b, 48));
    EXPECT_EQ(0xFFFFFFFEu, BE32(b, 52));
    EXPECT_EQ(halfBits, BE32(b, 56));
    EXPECT_EQ(hashMain, BE32(b, 60));
    // The operand sits in the low bits: pushd holds data index 1, pushs the byte offset 3 just
    // past "hi" and its zero, and native is 0x8000 + 300 = 0x812C. A call holds an index into the
    // sorted function table, so Main is 1 and Zed is 0.
    const u16 code[] = {0xC002, 0x0001, 0x4003, 0x812C, 0xCA01, 0xCA00, 0xC3FF,
                        0xC9FF, 0xC500, 0xC607, 0xC102, 0xC201, 0xC2FF};
    for (size_t i = 0; i < std::size(code); ++i)
        EXPECT_EQ(code[i], BE16(b, 64 + 2 * i)) << i;
    const u8 strings[] = {'h', 'i', 0, 'q', '"', 1, 0};
    EXPECT_EQ(0, std::memcmp(strings, b.data() + 90, sizeof(strings)));
}

TEST(AssembleByteCode, EqualHashesKeepTheirOrder)
{
    // The label follows one 2-byte instruction, so the second entry with F's hash starts at 2.
    // Sorting must keep equal hashes in source order for 0 to come before 2.
    const std::vector<u8> b = AssembleOrFail("function F\n    return 0\nlater:\n    return 0\nentry hash:F later\n");
    ASSERT_EQ(2u, BE32(b, 4));
    EXPECT_EQ(0u, BE32(b, 40));
    EXPECT_EQ(2u, BE32(b, 48));
}

TEST(AssembleByteCode, ReportsTheFirstMistakeWithItsLine)
{
    std::string many;
    // 257 functions take table indexes 0 to 256, one more than a byte operand reaches. Which call
    // fails depends on the hashes, so this case expects no line number.
    for (int i = 0; i < 257; ++i)
        many += "function f" + std::to_string(i) + "\n";
    for (int i = 0; i < 257; ++i)
        many += "    call f" + std::to_string(i) + "\n";  // one of them sorts past index 255
    const struct {
        std::string m_Source;
        const char* mpWant;
    } cases[] = {
        {"    jump 4", "line 1: unknown instruction"},
        {"\n    pushd nowhere", "line 2: 'nowhere' is not defined"},
        {"    pushbyte 256", "line 1: pushbyte takes a number from 0 to 255"},
        {"    pushslot -129", "line 1: pushslot takes a number from -128 to 127"},
        {"    native 16384", "line 1: native takes a number from 0 to 16383"},
        {"    call 256", "line 1: call takes a number from 0 to 255 or a name"},
        {"    word 0x10000", "line 1: word takes"},
        {"data x 1\ndata x 2", "line 2: 'x' is already defined"},
        {"data x 1.5.5", "line 1: data takes"},
        {"string s \"open", "line 1: unterminated text"},
        {"string s \"\\q\"", "line 1: bad escape"},
        {"entry 1 missing", "line 1: 'missing' is not defined"},
        {"function", "line 1: function takes a name"},
        {many, "out of the instruction's reach of 255"},
    };
    for (const auto& c : cases) {
        ByteCodeImage image;
        std::string error;
        EXPECT_FALSE(AssembleByteCode(c.m_Source, image, error)) << c.m_Source;
        EXPECT_NE(std::string::npos, error.find(c.mpWant)) << error;
    }
}

TEST(DisassembleByteCode, ListingAssemblesBackToTheSameBytes)
{
    const std::vector<u8> original = AssembleOrFail(R"(
signature 0x01020304
data i 123456
data f -2.25
data h hash:Crowd
string e ""
string s "tab\there \\ \"quoted\" \xFF"
function Crowd
    enter 1
    pushd f
    pushs s
    native 16383
    call Helper
    storeret 0
    loadret -128
    popslot 127
    pushret
    popret 3
    pushbyte 0
    word 0xCB05
    word 0xFFFF
    leave 1
    return 0
function Helper
    return 4
entry 0xFFFFFFFF 1
)");
    const std::string listing = DisassembleByteCode(original.data(), original.size());
    ByteCodeImage again;
    std::string error;
    ASSERT_TRUE(AssembleByteCode(listing, again, error)) << error << "\n" << listing;
    EXPECT_EQ(original, WriteByteCode(again)) << listing;
    // The high byte of 0xCB05 gives operation 0xCB - 0xC0 = 11, one past call at 10. It must be
    // flagged and still assemble back.
    EXPECT_NE(std::string::npos, listing.find("invalid operation 11")) << listing;
}

TEST(DisassembleByteCode, ListsBrokenImagesAsFarAsTheirBytesGo)
{
    // 56 bytes: header 36, one function 8, one data value 4, two code words 4, and "abc" with its
    // zero 4.
    std::vector<u8> good = AssembleOrFail("data d 7\nstring s \"abc\"\nfunction F\n    pushd d\n    return 0\n");
    std::vector<u8> huge = good;
    huge[12] = 0x7F;  // a code segment far past the end
    std::vector<u8> unterminated = good;
    unterminated.back() = 'x';
    std::vector<u8> padded = good;
    padded.resize(padded.size() + 3);
    // 35 bytes is one short of a header, and cutting 5 removes the strings and one code byte. In
    // 64 bytes of 0xFF each size reads 0xFFFFFFFF, so a sum kept in 32 bits would wrap round and
    // could seem to fit.
    const struct {
        std::vector<u8> m_Bytes;
        const char* mpWant;
    } cases[] = {
        {{}, "not a byte code image: 0 bytes"},
        {std::vector<u8>(good.begin(), good.begin() + 35), "not a byte code image: 35 bytes"},
        {std::vector<u8>(good.begin(), good.end() - 5), "truncated"},
        {huge, "truncated"},
        {unterminated, "have no terminator"},
        {padded, "3 bytes follow"},
        {std::vector<u8>(64, 0xFF), "truncated"},
    };
    for (const auto& c : cases) {
        const std::string listing = DisassembleByteCode(c.m_Bytes.data(), c.m_Bytes.size());
        EXPECT_NE(std::string::npos, listing.find(c.mpWant)) << listing;
    }
    // A null pointer counts as an empty image, whatever size comes with it.
    EXPECT_NE(std::string::npos, DisassembleByteCode(nullptr, 99).find("0 bytes"));
}

}  // namespace

// Large images: a string longer than any line buffer and many functions, some sharing a start, still list in
// full and assemble back to the same bytes.
TEST(DisassembleByteCode, LargeImagesListInFull)
{
    std::string source = "signature 1\nstring long \"" + std::string(5000, 'x') + "\"\n";
    // With the two extra entries the table holds 302, past a call's reach of 255; that is allowed
    // because nothing here calls.
    for (int f = 0; f < 300; ++f)
        source += "function F" + std::to_string(f) + "\n    pushs long\n    return 0\n";
    source += "entry 0xABCD 0\nentry 0x1234 4\n"; // two more starts at offsets the functions use
    const std::vector<u8> original = AssembleOrFail(source);
    const std::string listing = DisassembleByteCode(original.data(), original.size());
    EXPECT_NE(std::string::npos, listing.find(std::string(5000, 'x') + "\""));
    ByteCodeImage again;
    std::string error;
    ASSERT_TRUE(AssembleByteCode(listing, again, error)) << error;
    EXPECT_EQ(original, WriteByteCode(again));
}
