// The writer of string tables (".loc") from their readable source, and their listing. Table layout (big-endian):
// "ZKOC", version 1, the language id, the entry count, flags 0; then per entry {hash, offset in 16-bit units into
// the string area}, sorted by unsigned hash; then the string area, UTF-16 texts each ended by 0.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <utility>
#include <vector>

// Source: UTF-8 lines "KEY = text"; blank lines and lines starting "#" are skipped. A key starting "LOC_" is
// stored under the hash of the rest; a key "0x" and eight hex digits is the hash itself; any other key is
// hashed with zkStringLowerHash. The text is kept as written (escapes included). `language` is the language's
// file name (the source's stem, "English"); its lower hash is the table's language id. False with the reason in
// *pError on a bad line, bad UTF-8 or two keys of one hash.
bool BuildStringTable(const std::string& source, const std::string& language, std::vector<u8>* pTable,
                      std::string* pError);
// The texts of a source by key hash, in hash order; the same checks as above.
bool ReadStringTexts(const std::string& source, std::vector<std::pair<u32, std::u16string>>* pTexts,
                     std::string* pError);

// One line for the header, then per entry its hash, offset and text (non-ASCII as \uXXXX). A damaged table ends
// the listing with an "Error: " line.
std::string ListStringTable(const u8* pData, size_t size);
