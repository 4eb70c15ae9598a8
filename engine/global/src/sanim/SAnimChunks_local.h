// Helpers the skeleton, clip and retarget binders share: the children of a container taken by position, the
// checks of a chunk's size against a count, and names terminated inside their chunk.
#pragma once

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/loader/zkChunk.h"

#include <cstring>

namespace sanim_local {

// True when `count` elements of `elementSize` bytes fit in the chunk's data (count must not be negative).
inline bool Holds(const zkChunk& chunk, s64 count, u32 elementSize)
{
    return count >= 0 && count * static_cast<s64>(elementSize) <= static_cast<s64>(chunk.DataSize());
}

// The chunk's data as a NUL-terminated text, or null when no terminator lies inside the chunk.
inline const char* TerminatedName(const zkChunk& chunk)
{
    if (chunk.DataSize() == 0 || std::memchr(chunk.mpData, 0, chunk.DataSize()) == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(chunk.mpData);
}

// Reports a rejected item of `what` ("skeleton", "clip", ...) and gives null.
template <typename T>
T* Reject(const char* what, const char* why)
{
    zkPrintf("Error: %s rejected: %s\n", what, why);
    return nullptr;
}

} // namespace sanim_local
