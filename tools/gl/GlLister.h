// Text listings of texture bundles and model files, for zklist and the tests.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>

// The header, then one line per directory entry: hash, offset, size, and the record's format, size, levels
// and palette entries. Entries or records that do not fit the file give "Error: " lines.
std::string ListTextureBundle(const u8* pData, size_t size);
// The chunk tree (as ListChunks), then one line per model of every bundle: its id and packet count.
std::string ListModelFile(const u8* pData, size_t size);
