// The listing of a camera animation file (".cam"), as zklist prints it: the key count, then every key's fields.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstddef>
#include <string>

// The file's keys, one line a field of a key, or an "Error: " line where it is damaged.
std::string ListCamFile(const u8* pData, size_t size);
