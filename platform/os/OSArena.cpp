// Arenas from the C heap, allocated once and never returned.
#include "platform/os/OSArena.h"

#include "platform/os/OS.h"

#include <cstdlib>

namespace {

OSArena TakeArena(u32 size, const char* name)
{
    void* lo = std::aligned_alloc(32, size);
    if (lo == nullptr) {
        OSReport("Error: cannot reserve the %s arena of %u bytes\n", name, size);
        std::abort();
    }
    return OSArena{lo, size};
}

} // namespace

OSArena OSGetMainArena()
{
    static const OSArena arena = TakeArena(OS_MAIN_ARENA_SIZE, "main");
    return arena;
}

OSArena OSGetVirtualArena()
{
    static const OSArena arena = TakeArena(OS_VIRTUAL_ARENA_SIZE, "virtual memory");
    return arena;
}
