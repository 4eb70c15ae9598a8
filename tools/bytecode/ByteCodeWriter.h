// The writer of ".byte_code" images, shared by the assembler, the tests and the data build.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/script/ByteCode.h"

#include <vector>

struct ByteCodeFunction {
    u32 m_Hash = 0;    // zkStringHash of the name
    u32 m_Offset = 0;  // byte offset of the first instruction in the code segment
};

// An image as plain parts. WriteByteCode lays them out exactly as given: the function table is written in the
// order of m_Functions (SortByteCodeFunctions makes it searchable), so tests can also build broken images.
struct ByteCodeImage {
    u32 m_Signature = ByteCode::SIGNATURE;
    std::vector<ByteCodeFunction> m_Functions;
    std::vector<u32> m_Data;   // data words
    std::vector<u16> m_Code;   // instruction words
    std::vector<u8> m_Strings; // zero-terminated texts, addressed by byte offset
};

// Sorts the function table by hash, ascending and unsigned, keeping the order of equal hashes (the interpreter
// finds the last of them).
void SortByteCodeFunctions(ByteCodeImage& image);

// The big-endian file bytes: header (reserved words zero), function table, data, code, strings.
std::vector<u8> WriteByteCode(const ByteCodeImage& image);
