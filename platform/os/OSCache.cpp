// Cache maintenance, the progressive-scan setting and virtual-memory statistics: calls the engine makes that
// need no work on the host.
#include "platform/os/OS.h"

namespace {

u32 s_progressive = 0;
VMLogStatsCallback s_vmStats = nullptr;

} // namespace

void DCFlushRange(void*, u32) {}

void DCFlushRangeNoSync(void*, u32) {}

void DCStoreRange(void*, u32) {}

void DCStoreRangeNoSync(void*, u32) {}

void PPCSync() {}

void OSSetProgressiveMode(u32 mode)
{
    s_progressive = mode != 0 ? 1u : 0u;
}

u32 OSGetProgressiveMode()
{
    return s_progressive;
}

void VMSetLogStatsCallback(VMLogStatsCallback cb)
{
    s_vmStats = cb;
    (void)s_vmStats;
}
