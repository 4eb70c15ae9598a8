// The byte-code assembler and disassembler: a readable text form of ".byte_code" images.
//
// One statement a line; ';' starts a comment outside quotes. Directives (in any order; data words, strings and
// instructions are laid out in the order they appear):
//   signature <number>             the header's signature (default ByteCode::SIGNATURE)
//   data <name> <value>            a data word: integer (decimal or 0x hex, may be negative), float (written with
//                                  a '.', e.g. 0.5 or -2.0, stored as its bit pattern) or hash:<Name>
//   string <name> "<text>"         a text, terminator added; escapes \\ \" \n \t \xHH
//   function <Name>                a function-table entry {zkStringHash(Name), this code offset}; Name is also a
//                                  label and can be called by name
//   entry <hash> <offset>          a raw table entry; hash a number or hash:<Name>, offset a number or a label
//   <label>:                       names this code offset
// Instructions, one word each:
//   pushd <index|data name>        pushs <offset|string name>      native <number>
//   enter <0..255>   leave <0..255>   return <0..255>   pushbyte <0..255>
//   pushslot <-128..127>   popslot <s>   storeret <s>   loadret <s>
//   popret [n]   pushret [n]       call <index|function name>      word <number> (any word, as is)
// The function table is sorted by hash, equal hashes keeping their order.
#pragma once

#include "tools/bytecode/ByteCodeWriter.h"

#include <string>

// Assembles `source` into `image`. Returns false with "line N: what" in `error` on the first mistake.
bool AssembleByteCode(const std::string& source, ByteCodeImage& image, std::string& error);

// A listing of the image in the assembler's form (numbers for every operand), which assembles back to the same
// bytes when the image is well formed. Never fails: short or inconsistent images are listed as far as their bytes
// go, with the problems noted in comments.
std::string DisassembleByteCode(const u8* pData, size_t size);
