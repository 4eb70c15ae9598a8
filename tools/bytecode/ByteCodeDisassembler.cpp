// The byte-code disassembler: image to the assembler's text form, for inspection.
#include "tools/bytecode/ByteCodeAssembler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using namespace ByteCode;

namespace {

// Built byte by byte, so the result depends neither on the host's byte order nor on the alignment
// of p, which can fall anywhere in the image.
u32 ReadBE32(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

void Append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* fmt, ...)
{
    // vsnprintf cuts the text at 255 characters, so this takes only short, bounded pieces; text of
    // unknown length is added to `out` directly.
    char line[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    out += line;
}

// The part of a segment of `want` bytes at `start` that the image holds.
u64 Available(u64 start, u64 want, size_t size)
{
    // Tested first because the unsigned size - start below would wrap. With size 100 and start 90,
    // a want of 20 gives 10, and a start of 100 or more gives 0.
    if (start >= size)
        return 0;
    return want < size - start ? want : size - start;
}

// Splits the segment at its zero bytes and names each text after its byte offset, the number a
// pushs operand holds. Two zeros in a row give an empty text, which is listed too, so the later
// offsets still match on reassembly.
void Strings(std::string& out, const u8* p, u64 count)
{
    u64 start = 0;
    while (start < count) {
        u64 end = start;
        while (end < count && p[end] != 0)
            ++end;
        // The last run has no zero byte. It is noted as a comment and not as a string directive,
        // because the assembler would add a terminator that the image does not have.
        if (end == count) {
            Append(out, "; %llu bytes at string offset %llu have no terminator\n",
                   static_cast<unsigned long long>(end - start), static_cast<unsigned long long>(start));
            return;
        }
        std::string text;
        for (u64 i = start; i < end; ++i) {
            const u8 c = p[i];
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                text += static_cast<char>(c);
            } else {
                // Two hex digits in every case, so a newline byte comes out as \x0A. Four
                // characters and the terminator fit the buffer.
                char esc[8];
                std::snprintf(esc, sizeof(esc), "\\x%02X", c);
                text += esc;
            }
        }
        // Appended whole: a long string is never cut to a line buffer.
        Append(out, "string s%llu \"", static_cast<unsigned long long>(start));
        out += text;
        out += "\"\n";
        start = end + 1;
    }
}

// Decodes in two steps: the class bits pick the three forms with a wide operand, and any other
// word is an operation with a one-byte argument. No newline is written, since the caller still
// adds the code offset to the line.
void Instruction(std::string& out, u16 word)
{
    static const char* const names[OP_COUNT] = {"enter",  "leave",  "return",  "pushslot", "popslot", "popret",
                                                "pushret", "storeret", "loadret", "pushbyte", "call"};
    const u32 operand = word & OPERAND_MASK;
    const u32 arg = word & 0xFF;
    switch (word & CLASS_MASK) {
    case CLASS_PUSH_DATA:
        Append(out, "pushd %u", operand);
        return;
    case CLASS_PUSH_STRING:
        Append(out, "pushs %u", operand);
        return;
    case CLASS_CALL_NATIVE:
        Append(out, "native %u", operand);
        return;
    default:
        break;
    }
    const u32 op = OperationOf(word);
    // Must come before names[op] is read, as op would index past the table. The word directive
    // keeps the exact bits, so the line still assembles to the same instruction.
    if (op >= OP_COUNT) {
        Append(out, "word 0x%04X  ; invalid operation %u", word, op);
        return;
    }
    // These four take a signed slot: an argument byte of 0xFE prints as -2, while for the other
    // operations it prints as 254.
    const bool signedSlot = op == OP_PUSH_SLOT || op == OP_POP_SLOT || op == OP_STORE_RETURN || op == OP_LOAD_RETURN;
    if ((op == OP_POP_RETURN || op == OP_PUSH_RETURN) && arg == 0)
        Append(out, "%s", names[op]);
    else if (signedSlot)
        Append(out, "%s %d", names[op], static_cast<s8>(arg));
    else
        Append(out, "%s %u", names[op], arg);
}

}  // namespace

std::string DisassembleByteCode(const u8* pData, size_t size)
{
    std::string out;
    // The header fields are read without further checks below, so anything shorter than a full
    // header stops here.
    if (pData == nullptr || size < HEADER_SIZE) {
        Append(out, "; not a byte code image: %zu bytes\n", pData == nullptr ? size_t(0) : size);
        return out;
    }
    const u32 numFunctions = ReadBE32(pData + HEADER_NUM_FUNCTIONS);
    const u32 dataSize = ReadBE32(pData + HEADER_DATA_SIZE);
    const u32 codeSize = ReadBE32(pData + HEADER_CODE_SIZE);
    const u32 stringSize = ReadBE32(pData + HEADER_STRING_SIZE);
    Append(out, "; byte code image of %zu bytes: %u functions, %u bytes of data, %u of code, %u of strings\n", size,
           numFunctions, dataSize, codeSize, stringSize);
    Append(out, "signature 0x%08X\n", ReadBE32(pData + HEADER_SIGNATURE));

    const u64 tableStart = HEADER_SIZE;
    // Segment starts are summed in 64 bits: the counts come from the image, and a huge one would
    // wrap in 32 bits and make a bad start look valid.
    const u64 dataStart = tableStart + u64(numFunctions) * ENTRY_SIZE;
    const u64 codeStart = dataStart + dataSize;
    const u64 stringStart = codeStart + codeSize;
    const u64 end = stringStart + stringSize;
    if (end > size)
        Append(out, "; truncated: the header asks for %llu bytes\n", static_cast<unsigned long long>(end));

    // The division drops an entry that is cut off at the end of the image, so each read in the
    // loop stays inside the buffer.
    const u64 entries = Available(tableStart, u64(numFunctions) * ENTRY_SIZE, size) / ENTRY_SIZE;
    for (u64 i = 0; i < entries; ++i) {
        const u8* pEntry = pData + tableStart + i * ENTRY_SIZE;
        Append(out, "entry 0x%08X 0x%X  ; %llu\n", ReadBE32(pEntry + ENTRY_HASH), ReadBE32(pEntry + ENTRY_OFFSET),
               static_cast<unsigned long long>(i));
    }

    const u64 dataWords = Available(dataStart, dataSize, size) / DATA_WORD_SIZE;
    for (u64 i = 0; i < dataWords; ++i) {
        const u32 word = ReadBE32(pData + dataStart + i * DATA_WORD_SIZE);
        // Copies the bits without converting the number: 0x3F000000 shows as 0.5. Only the hex
        // value is assembled; the integer and float readings sit in the comment.
        f32 f;
        std::memcpy(&f, &word, sizeof(f));
        Append(out, "data d%llu 0x%08X  ; %d, %g\n", static_cast<unsigned long long>(i), word, static_cast<s32>(word),
               static_cast<double>(f));
    }

    // The start is clamped to size so that the pointer never goes beyond one past the end, even
    // when the header places the segment outside the image.
    Strings(out, pData + (stringStart < size ? stringStart : size), Available(stringStart, stringSize, size));

    // Function starts by code offset (entries in table order where they share one), so the listing is one pass.
    std::vector<std::pair<u64, u64>> starts; // {offset, entry}
    starts.reserve(entries);
    // The lowest bit is cleared so that an odd offset still meets a 16-bit instruction: 0x11 is
    // marked at 0x10. The entry lines above keep the raw value.
    for (u64 e = 0; e < entries; ++e)
        starts.emplace_back(ReadBE32(pData + tableStart + e * ENTRY_SIZE + ENTRY_OFFSET) & ~1u, e);
    // Pairs compare by offset and then by entry number, which gives the table order among
    // functions sharing a start.
    std::sort(starts.begin(), starts.end());
    size_t next = 0;

    const u64 codeWords = Available(codeStart, codeSize, size) / INSTRUCTION_SIZE;
    for (u64 i = 0; i < codeWords; ++i) {
        const u64 offset = i * INSTRUCTION_SIZE;
        while (next < starts.size() && starts[next].first < offset)
            ++next;
        for (; next < starts.size() && starts[next].first == offset; ++next)
            Append(out, "; function %llu\n", static_cast<unsigned long long>(starts[next].second));
        const u8* pWord = pData + codeStart + offset;
        out += "    ";
        Instruction(out, static_cast<u16>((pWord[0] << 8) | pWord[1]));
        Append(out, "  ; 0x%04llX\n", static_cast<unsigned long long>(offset));
    }
    // `end` can exceed size in a truncated image, so the test also keeps the subtraction from
    // wrapping.
    if (end < size)
        Append(out, "; %llu bytes follow the string segment\n", static_cast<unsigned long long>(size - end));
    return out;
}
