// The writer of ".byte_code" images.
#include "tools/bytecode/ByteCodeWriter.h"

#include <algorithm>

namespace {

// Shifts put the highest byte first on any host, matching how the disassembler reads it back.
void PutBE32(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value >> 24));
    out.push_back(static_cast<u8>(value >> 16));
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}

void PutBE16(std::vector<u8>& out, u16 value)
{
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}

}  // namespace

void SortByteCodeFunctions(ByteCodeImage& image)
{
    // A plain std::sort could swap entries with equal hashes and so change which of them a lookup
    // finds.
    std::stable_sort(image.m_Functions.begin(), image.m_Functions.end(),
                     [](const ByteCodeFunction& a, const ByteCodeFunction& b) { return a.m_Hash < b.m_Hash; });
}

// The order of the writes is the file layout. No segment position is stored, so a reader adds up
// the sizes before a segment to find its start.
std::vector<u8> WriteByteCode(const ByteCodeImage& image)
{
    std::vector<u8> out;
    out.reserve(ByteCode::HEADER_SIZE + image.m_Functions.size() * ByteCode::ENTRY_SIZE + image.m_Data.size() * 4 +
                image.m_Code.size() * 2 + image.m_Strings.size());
    PutBE32(out, image.m_Signature);
    PutBE32(out, static_cast<u32>(image.m_Functions.size()));
    // The first size is a count of entries, but this one and the next two are in bytes: three data
    // words are stored as 12.
    PutBE32(out, static_cast<u32>(image.m_Data.size() * ByteCode::DATA_WORD_SIZE));
    PutBE32(out, static_cast<u32>(image.m_Code.size() * ByteCode::INSTRUCTION_SIZE));
    PutBE32(out, static_cast<u32>(image.m_Strings.size()));
    // The zeros still have to be written: five words and these four make a 36-byte header, after
    // which the function table starts.
    for (int i = 0; i < 4; ++i)
        PutBE32(out, 0);  // segment positions: filled by nobody, the interpreter keeps its own
    for (const ByteCodeFunction& f : image.m_Functions) {
        PutBE32(out, f.m_Hash);
        PutBE32(out, f.m_Offset);
    }
    for (u32 word : image.m_Data)
        PutBE32(out, word);
    for (u16 word : image.m_Code)
        PutBE16(out, word);
    out.insert(out.end(), image.m_Strings.begin(), image.m_Strings.end());
    return out;
}
