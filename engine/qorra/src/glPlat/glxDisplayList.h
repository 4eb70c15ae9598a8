// Display lists as packets hold them: a tagged record behind the handle stored where a packet keeps its index
// data. (Stand-in: the record and its lookup only, until the display-list compiler lands.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct DisplayList {
    static constexpr u32 kMagic = 0xBA7EF00Du;
    u32 magic = kMagic;
    u8* list = nullptr;      // the GX command stream, big-endian
    u32 size = 0;            // bytes
    u16* indices = nullptr;  // the index array the list was compiled from
};

// The record behind a display-list handle, or null when the value is not one (a plain index array or null).
DisplayList* dlGetStruct(void* handle);
