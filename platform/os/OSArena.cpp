// Arenas from the C heap, allocated once and never returned.
#include "platform/os/OSArena.h"

#include "platform/os/OS.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {

OSArena TakeArena(u32 size, const char* name)
{
    void* lo = std::aligned_alloc(32, size);
    if (lo == nullptr) {
        OSReport("Error: cannot reserve the %s arena of %u bytes\n", name, size);
        std::abort();
    }
    // Huge pages where the system gives them on request: the heaps touch their arenas from both ends, and a 4 KB
    // page fault for each page touched was a fifth of the start-up's time.
    constexpr std::uintptr_t kHuge = 2u * 1024u * 1024u;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(lo) + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(lo) + size) & ~(kHuge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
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
