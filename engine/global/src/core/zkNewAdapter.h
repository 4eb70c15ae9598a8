// The heap policy of the engine's containers: entries from the bottom of the main heap, alignment 8.
#pragma once

#include "engine/global/src/core/zkMemory.h"

// Raw storage for one entry; the container constructs and destroys the entry in it.
template <typename Entry>
class NewAdapter {
public:
    Entry* New() { return static_cast<Entry*>(zkMalloc(sizeof(Entry), 8, false)); }
    void Delete(Entry* ptr) { zkFree(ptr); }
};
