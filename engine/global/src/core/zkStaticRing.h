// A ring over storage its owner provides: the owner sets the storage and capacity and appends by writing at
// mEnd; the ring neither allocates nor frees.
#pragma once

#include "engine/global/src/core/zkTypes.h"

template <typename T>
struct StaticRing {
    T* mStorage = nullptr;
    s32 mCapacity = 0;
    s32 mSize = 0; // entries held, at most mCapacity
    s32 mEnd = 0;  // where the next entry goes
};
