// The destination table: match-only events, events for the match and the stadium and audio groups, events for
// everyone but the match; every other id reaches every handler.
#include "global/src/gevent/GameEventDestinations.h"

#include "engine/global/src/eventman/zkEventManager.h"

namespace {
struct DestinationRange {
    u32 first;
    u32 last;
    u32 mask;
};

constexpr DestinationRange kDestinations[] = {
    {11, 12, 0x01}, {17, 17, 0x01}, {31, 33, 0x01}, {35, 38, 0x01}, {40, 41, 0x01}, {44, 44, 0x01},
    {48, 53, 0x01}, {13, 13, 0x17}, {26, 30, 0x17}, {39, 39, 0x17}, {14, 16, 0x16}, {72, 89, 0x16},
};
} // namespace

void SetupGameEventDestinations(EventManager& manager)
{
    manager.AllocateDestArray(kNumGameEvents, kGameEventMaskAll);
    for (const DestinationRange& range : kDestinations)
        for (u32 id = range.first; id <= range.last; ++id)
            manager.SetDestinationMask(id, range.mask);
}
