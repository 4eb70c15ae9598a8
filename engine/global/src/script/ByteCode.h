// The ".byte_code" image: header layout, instruction encoding and the limits that the interpreter, the assembler
// and the disassembler share. Every multi-byte field of an image is big-endian.
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace ByteCode {

// Written by the assembler and checked when an image is attached.
constexpr u32 SIGNATURE = 0x5A4B4243u;  // "ZKBC"

// Header: five 32-bit fields, then four reserved words that stay zero in every file (the interpreter keeps the
// segment positions itself and never writes into the image).
constexpr u32 HEADER_SIZE = 36;
constexpr u32 HEADER_SIGNATURE = 0;
constexpr u32 HEADER_NUM_FUNCTIONS = 4;
constexpr u32 HEADER_DATA_SIZE = 8;
constexpr u32 HEADER_CODE_SIZE = 12;
constexpr u32 HEADER_STRING_SIZE = 16;

// Function table entry: {hash, offset}, sorted by hash (unsigned, ascending). Bit 0 of offset is ignored by the
// call instruction only.
constexpr u32 ENTRY_SIZE = 8;
constexpr u32 ENTRY_HASH = 0;
constexpr u32 ENTRY_OFFSET = 4;

constexpr u32 DATA_WORD_SIZE = 4;
constexpr u32 INSTRUCTION_SIZE = 2;

// Instruction word: bits 15-14 select the class, bits 13-0 are the operand.
constexpr u16 CLASS_MASK = 0xC000;
constexpr u16 OPERAND_MASK = 0x3FFF;
constexpr u16 CLASS_PUSH_DATA = 0x0000;    // push data word number operand
constexpr u16 CLASS_PUSH_STRING = 0x4000;  // push the string at byte offset operand
constexpr u16 CLASS_CALL_NATIVE = 0x8000;  // run native number operand
constexpr u16 CLASS_OPERATION = 0xC000;    // bits 13-8 operation, bits 7-0 its argument

enum eOperation : u8 {
    OP_ENTER = 0,          // count of locals
    OP_LEAVE = 1,          // count of locals
    OP_RETURN = 2,         // count of argument words
    OP_PUSH_SLOT = 3,      // signed slot
    OP_POP_SLOT = 4,       // signed slot
    OP_POP_RETURN = 5,     // argument ignored
    OP_PUSH_RETURN = 6,    // argument ignored
    OP_STORE_RETURN = 7,   // signed slot
    OP_LOAD_RETURN = 8,    // signed slot
    OP_PUSH_BYTE = 9,      // unsigned value
    OP_CALL_FUNCTION = 10, // function-table index (so only the first 256 entries are reachable)
    OP_COUNT = 11          // 11 to 63 are invalid
};

constexpr u16 MakeOperation(eOperation op, u8 arg)
{
    return static_cast<u16>(CLASS_OPERATION | (static_cast<u16>(op) << 8) | arg);
}
constexpr u32 OperationOf(u16 word)
{
    return (word >> 8) & 0x3Fu;
}

}  // namespace ByteCode
