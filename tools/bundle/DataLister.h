// Text listings of a bundle archive's directory and of a chunk file's tree, for the zklist tool and the tests.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>

// Appends printf-formatted text (a line of a listing: at most 511 characters) to `out`.
void AppendF(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// One line for the header, then one line per entry: index, hash, sector, byte position and size. Entries that
// lie outside the file are marked. A file too short for its header or directory gives an "Error: " line.
std::string ListBundle(const u8* pData, size_t size);

// One line per chunk, indented by nesting depth: offset, type, alignment exponent, data offset and size.
// Containers are listed with their children. A damaged chunk ends its range with an "Error: " line.
std::string ListChunks(const u8* pData, size_t size);
